/*
 * Checks shipped definitions in two ways. The first test is broad: it walks the loaded definitions
 * of ten entity types and compares what each writes back with its file. The second is narrow: it
 * looks up single definitions by name and checks that chosen values arrived in the expected
 * members. The two complement each other, since a round trip compares text alone and does not show
 * which member holds a value.
 */
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Types/CannonShell.h"
#include "Kt/Entity/Types/CapitalShip.h"
#include "Kt/Entity/Types/Fighter.h"
#include "Kt/Entity/Types/SpaceMine.h"
#include "Kt/Entity/Types/Squad.h"
#include "Kt/Entity/Types/StarBase.h"
#include "Tests/Kt/Entity/Types/ShippedEntityDataFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

using ShipDefinitionDataTest = Testing::ShippedEntityDataTest;

// Def has to match the kind of entity behind the name, since the static_cast takes the caller's
// word for it.
template <typename Def>
const Def& ShipDefinitionNamed(const EntitySystem& entitySystem, const wchar_t* name)
{
    const EntityDef* pDef = entitySystem.GetEntityDef(EntityDefName(name));
    EXPECT_NE(pDef, nullptr) << Testing::ToNarrow(name);
    return static_cast<const Def&>(*pDef);
}

// Every shipped capital ship, star base, squad, fighter, mine, shell, ability, planet and standard
// or gun module reads and writes back as its file line for line: no block of the definition is skipped on the way in or
// left out on the way out.
TEST_F(ShipDefinitionDataTest, EveryShippedDefinitionWritesBackAsItsFile)
{
    // Only the types listed here are compared, so a further kind needs its own entry to be
    // covered.
    const EntityType::Enum types[] = {EntityType::CapitalShip,
                                      EntityType::StarBase,
                                      EntityType::Squad,
                                      EntityType::Fighter,
                                      EntityType::SpaceMine,
                                      EntityType::CannonShell,
                                      EntityType::Ability,
                                      EntityType::Planet,
                                      EntityType::PlanetModuleStandard,
                                      EntityType::PlanetModuleWeaponDefense};
    for (EntityType::Enum type : types)
    {
        int count = 0;
        // The full entry list is walked again for each type, which allows a separate count per
        // type.
        for (int i = 0; i < m_EntitySystem.GetNumEntries(); ++i)
        {
            const EntityDef* pDef = m_EntitySystem.GetEntryDef(i);
            if (pDef->GetEntityType() != type)
            {
                continue;
            }
            ++count;
            // The file name is derived from the definition's name, so StarBase_Sorr is compared
            // with StarBase_Sorr.entity; the two names must match.
            const std::string fileName = Testing::ToNarrow(pDef->GetName().GetText()) + ".entity";
            ExpectSameLines(Written(*pDef, EntityType::ToString(type)), Shipped(fileName.c_str()), fileName);
        }
        // Without this check, a type with no loaded definitions would pass unnoticed, as the
        // comparison above would never run.
        EXPECT_GT(count, 0) << Testing::ToNarrow(EntityType::ToString(type));
    }
}

// The presentation blocks land where each kind keeps them, and a kind's own closest zoom stands
// where the file leaves it out.
TEST_F(ShipDefinitionDataTest, PresentationBlocksReachTheirDefinitions)
{
    const auto& battleship = ShipDefinitionNamed<CapitalShipDef>(m_EntitySystem, L"CapitalShip_Halden_Battleship");
    EXPECT_STREQ(battleship.hudDef.hudIcon.GetText(), L"HUDIcon_CapitalShip_Battleship");
    EXPECT_FLOAT_EQ(battleship.userInterfaceDef.minZoomDistanceMult, 1.25f);
    // The sound lists are kept per event, and the first entry of the selection list must be this
    // ship's own.
    EXPECT_STREQ(battleship.unitSoundDef.GetSounds(UnitSoundType::ONSELECTED)[0].GetText(),
                 L"Sound_Halden_CapitalShipBattleship_Onselected");
    EXPECT_FLOAT_EQ(battleship.renderDef.maxShadow, 1.0f);

    const auto& starBase = ShipDefinitionNamed<StarBaseDef>(m_EntitySystem, L"StarBase_Sorr");
    EXPECT_STREQ(starBase.hudDef.smallHudIcon.GetText(), L"HUDIcon_StarBase_SorrSmall");
    // An event may have no sounds, which gives an empty list. The next line shows that the same
    // definition still filled another event.
    EXPECT_EQ(starBase.unitSoundDef.GetSounds(UnitSoundType::ONSTARTPHASEJUMP).Size(), 0);
    EXPECT_EQ(starBase.unitSoundDef.GetSounds(UnitSoundType::ONCREATION).Size(), 1);

    const auto& squad = ShipDefinitionNamed<SquadDef>(m_EntitySystem, L"Squad_Sorr_Bomber");
    EXPECT_STREQ(squad.hudDef.infoCardIcon.GetText(), L"HUDIcon_Squad_BomberInfoCard");
    // A squad and its fighter are separate definitions, so the zoom is read from the fighter and
    // the card icon above from the squad.
    EXPECT_FLOAT_EQ(
        ShipDefinitionNamed<FighterDef>(m_EntitySystem, L"Fighter_Sorr_Bomber").userInterfaceDef.minZoomDistanceMult,
        5.0f);

    const auto& mine = ShipDefinitionNamed<SpaceMineDef>(m_EntitySystem, L"SpaceMine_Halden");
    EXPECT_FLOAT_EQ(mine.userInterfaceDef.minZoomDistanceMult, 1.25f);
    // For speed and mass it is enough that a value above zero arrived, so retuning the mine does
    // not break the test.
    EXPECT_GT(mine.shipPhysicsDef.maxSpeedLinear, 0.0f);
    EXPECT_GT(mine.rigidBodyDef.m_mass, 0.0f);

    // Builds the expected value from the definition type itself, with 4.5 as the closest zoom of a
    // shell. The shell must end up with this number, not with the 1.25 or 5 seen on the kinds
    // above.
    const IUserInterfaceDef shellDefault{4.5f};
    EXPECT_FLOAT_EQ(
        ShipDefinitionNamed<CannonShellDef>(m_EntitySystem, L"CannonShell").userInterfaceDef.minZoomDistanceMult,
        shellDefault.minZoomDistanceMult);
}

} // namespace
} // namespace Yarv
