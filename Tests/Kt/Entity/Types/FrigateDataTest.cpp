/*
 * Checks the shipped frigate definitions against their own files and against the player
 * definitions that refer to them. The first test writes each loaded frigate back as text, compares
 * it with the file on disk and then pins a few values. The second follows the names a race lists
 * for a role back to a frigate definition, whose own data must claim that role.
 */
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Types/Frigate.h"
#include "Kt/Entity/Types/Player.h"
#include "Tests/Kt/Entity/Types/ShippedEntityDataFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>

namespace Yarv
{
namespace
{

// The shipped frigates: every block of a definition is read, and each race builds frigates of
// every role.
class FrigateDataTest : public Testing::ShippedEntityDataTest
{
protected:
    // The downcast is unchecked, so the name must be that of a frigate definition.
    const FrigateDef& Frigate(const wchar_t* name) const
    {
        const EntityDef* pDef = m_EntitySystem.GetEntityDef(EntityDefName(name));
        EXPECT_NE(pDef, nullptr) << Testing::ToNarrow(name);
        return static_cast<const FrigateDef&>(*pDef);
    }
};

// A definition read and written back gives its file line for line: no block is skipped on the way
// in or left out on the way out.
TEST_F(FrigateDataTest, EveryShippedFrigateWritesBackAsItsFile)
{
    int frigateCount = 0;
    for (int i = 0; i < m_EntitySystem.GetNumEntries(); ++i)
    {
        const EntityDef* pDef = m_EntitySystem.GetEntryDef(i);
        if (pDef->GetEntityType() != EntityType::Frigate)
        {
            continue;
        }
        ++frigateCount;
        // The file is found by the definition's name: Frigate_Sorr_Envoy is compared with
        // Frigate_Sorr_Envoy.entity.
        const std::string fileName = Testing::ToNarrow(pDef->GetName().GetText()) + ".entity";
        ExpectSameLines(Written(*pDef, L"Frigate"), ReadWholeFile(m_GameInfo / fileName), fileName);
    }
    // Without this the test would pass with no frigate loaded, as the loop would compare nothing.
    EXPECT_GT(frigateCount, 0);

    // Values from several blocks are checked by hand, because a value read into the wrong member
    // and written back from there would still give the same file.
    const FrigateDef& envoy = Frigate(L"Frigate_Sorr_Envoy");
    EXPECT_FLOAT_EQ(envoy.envoyDef.allegianceDecreasePerRoundtrip, -0.04f);
    EXPECT_FLOAT_EQ(envoy.userInterfaceDef.minZoomDistanceMult, 1.5f);
    EXPECT_STREQ(envoy.hudDef.hudIcon.GetText(), L"HUDIcon_Frigate_Envoy");
    EXPECT_STREQ(envoy.unitSoundDef.GetSounds(UnitSoundType::ONSELECTED)[0].GetText(),
                 L"Sound_Sorr_FrigateEnvoy_Onselected");
    EXPECT_STREQ(envoy.explosionName.groupName.GetText(), L"Explosion_Frigate");
    EXPECT_FLOAT_EQ(Frigate(L"Frigate_Halden_Light").renderDef.maxShadow, 1.0f);
}

TEST_F(FrigateDataTest, EachPlayableRaceBuildsAFrigateOfEveryRole)
{
    for (const wchar_t* raceName : {L"Player_Halden", L"Player_Sorr"})
    {
        const PlayerDefEntities& race =
            static_cast<const PlayerDef*>(m_EntitySystem.GetEntityDef(EntityDefName(raceName)))
                ->GetIPlayerDef()
                .entities;
        for (int role = 0; role < FrigateRoleType::Count; ++role)
        {
            const auto roleType = static_cast<FrigateRoleType::Enum>(role);
            SCOPED_TRACE(Testing::ToNarrow(raceName) + " " + Testing::ToNarrow(FrigateRoleType::ToString(roleType)));
            const GroupedEntityDefNames& frigates = race.GetFrigatesOfRole(roleType);
            // Fatal, because the next line reads the first entry; only that entry of each list is
            // checked.
            ASSERT_GT(frigates.Size(), 0);
            EXPECT_TRUE(IFrigate::HasFrigateRole(Frigate(frigates[0].GetText()).frigateDef, roleType));
        }
    }
}

} // namespace
} // namespace Yarv
