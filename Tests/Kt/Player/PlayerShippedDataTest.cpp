/*
 * Loads the shipped data files and checks that the race definitions in them agree with the theme
 * groups, picture groups and planet modules they name. Each test sets up the global file search
 * anew, then loads a local EntitySystem and walks its list of races. The first test follows a
 * race's group names into the theme and picture definitions, then pins the derived lists of one
 * race. The second follows module names to their reference entities and compares what those
 * declare. No galaxy or player is started.
 */
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Player/PlayerPicturesDef.h"
#include "Kt/Player/PlayerThemesDef.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// The races the game ships: each finds its theme and picture groups among the shipped ones, names
// its computer players, flies at a speed, sorts its modules by role and lists its carriers' squads.
TEST(PlayerShippedDataTest, EveryRaceFindsItsGroupsNamesModuleRolesAndSquads)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    // The data file system belongs to the global g_Core and outlives a test, so Clear drops what
    // an earlier test set up. Setup has to come before the Load calls, which find their files
    // through it.
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    EntitySystem entitySystem;
    entitySystem.Load();
    PlayerThemesDef themes;
    themes.Load();
    PlayerPicturesDef pictures;
    pictures.Load();
    // An index of -1 stands for a group that was not found.
    EXPECT_NE(themes.GetDefaultGroupIndex(), -1);
    EXPECT_NE(themes.GetSpecialGroupIndex(), -1);
    EXPECT_NE(pictures.GetDefaultGroupIndex(), -1);

    const EntityDefNameDynamicVector& races = entitySystem.GetPlayerEntityDefNames();
    // With an empty list the loop below would check nothing and pass, so the count is asserted
    // first.
    ASSERT_GE(races.Size(), 2);
    for (int i = 0; i < races.Size(); ++i)
    {
        SCOPED_TRACE(Testing::ToNarrow(races[i].GetText()));
        // The static_cast checks nothing at run time; it holds because the names come from the
        // list of player definitions.
        const IPlayerDef& race = static_cast<const PlayerDef*>(entitySystem.GetEntityDef(races[i]))->GetIPlayerDef();
        const PlayerThemeGroup* pThemes = themes.FindGroup(race.playerThemeGroupName.c_str());
        const PlayerPictureGroup* pPictures = pictures.FindGroup(race.playerPictureGroupName.c_str());
        ASSERT_NE(pThemes, nullptr);
        ASSERT_NE(pPictures, nullptr);
        EXPECT_GT(pThemes->GetThemeCount(), 0);
        EXPECT_GT(pPictures->GetPictureCount(), 0);
        EXPECT_GT(race.data.hyperspaceData.baseHyperspaceSpeed, 0.0f);
        // A race that cannot be selected may go without computer player names, but still has to
        // pass the checks above.
        if (race.isSelectable)
        {
            EXPECT_GT(race.data.aiNameData.names.Size(), 0);
        }
    }

    const IPlayerDef& halden =
        static_cast<const PlayerDef*>(entitySystem.GetEntityDef(EntityDefName(L"Player_Halden")))->GetIPlayerDef();
    // These counts, names and positions repeat the race's data, so a change to its modules or
    // squads has to be made here too.
    EXPECT_EQ(halden.entities.GetPlanetModuleInfo().Size(), 10);
    EXPECT_STREQ(halden.entities.GetPlanetModuleInfo()[0].GetText(), L"PlanetModule_Halden_FrigateFactory");
    ASSERT_EQ(halden.entities.GetPlanetModulesOfRole(PlanetModuleRoleType::REFINERY).Size(), 1);
    EXPECT_STREQ(halden.entities.GetPlanetModulesOfRole(PlanetModuleRoleType::REFINERY)[0].GetText(),
                 L"PlanetModule_Halden_Refinery");
    EXPECT_EQ(halden.entities.GetPlanetModulesOfRole(PlanetModuleRoleType::TRADEPORT).Size(), 1);
    // Every carrier of the race holds the same three squads: each is listed once, as are their fighters.
    const wchar_t* const squads[] = {L"Squad_Halden_Interceptor", L"Squad_Halden_Bomber", L"Squad_Halden_MineLayer"};
    // Compared by position: fighters[i] is the fighter of squads[i], so both tables keep the same
    // order.
    const wchar_t* const fighters[] = {L"Fighter_Halden_Interceptor", L"Fighter_Halden_Bomber",
                                       L"Fighter_Halden_MineLayer"};
    // A list that kept repeats would be longer: two carriers of three squads each would give 6.
    // The assertion also keeps the indexes of the loop below in range.
    ASSERT_EQ(halden.entities.GetSquadTypes().Size(), 3);
    ASSERT_EQ(halden.entities.GetFighterTypes().Size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(halden.entities.GetSquadTypes()[i].GetText(), squads[i]);
        EXPECT_STREQ(halden.entities.GetFighterTypes()[i].GetText(), fighters[i]);
    }

    pictures.Unload();
    themes.Unload();
    entitySystem.Unload();
    dataFileSystem.Clear();
}

// Every race that can be played builds both extractors: the first module of each extractor role, which
// a resource asteroid offers its planet's owner, is the extractor of that resource. The civilian
// page holds the civilian works, extractors among them, and the tactical page the defences alone.
TEST(PlayerShippedDataTest, EveryPlayableRaceBuildsBothExtractorsFromItsCivilianPage)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    EntitySystem entitySystem;
    entitySystem.Load();

    // EXPECT_STREQ below is case-sensitive, so the module names must be spelled in capitals
    // exactly as GetText returns them.
    const struct
    {
        PlanetModuleRoleType::Enum role;
        const wchar_t* module;
        ResourceType::Enum resource;
    } extractors[] = {
        {PlanetModuleRoleType::METALEXTRACTOR, L"PLANETMODULE_TECHORBITALMETALEXTRACTOR", ResourceType::Metal},
        {PlanetModuleRoleType::CRYSTALEXTRACTOR, L"PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR", ResourceType::Crystal},
    };
    // Indexed by page number: page 0 is the civilian page and page 1 the tactical one.
    const PlanetUpgradeModuleSlotType::Enum pageSlotTypes[] = {PlanetUpgradeModuleSlotType::Civilian,
                                                               PlanetUpgradeModuleSlotType::Tactical};
    const EntityDefNameDynamicVector& races = entitySystem.GetPlayerEntityDefNames();
    int playableRaces = 0;
    for (int i = 0; i < races.Size(); ++i)
    {
        SCOPED_TRACE(Testing::ToNarrow(races[i].GetText()));
        const IPlayerDef& race = static_cast<const PlayerDef*>(entitySystem.GetEntityDef(races[i]))->GetIPlayerDef();
        if (!race.isSelectable)
        {
            continue;
        }
        ++playableRaces;
        for (int page = 0; page < 2; ++page)
        {
            // An empty page passes this loop unnoticed. For page 0 the extractor search below
            // still demands entries.
            const GroupedEntityDefNames& names = race.entities.GetPlanetModulePage(page);
            for (int n = 0; n < names.Size(); ++n)
            {
                SCOPED_TRACE(Testing::ToNarrow(names[n].GetText()));
                const Entity* const pReference = entitySystem.GetEntityRef(names[n]);
                ASSERT_NE(pReference, nullptr);
                ASSERT_NE(pReference->GetIPlanetModulePtr(), nullptr);
                EXPECT_EQ(pReference->GetIPlanetModulePtr()->GetDefinition().planetUpgradeSlotType,
                          pageSlotTypes[page]);
            }
        }
        for (const auto& extractor : extractors)
        {
            SCOPED_TRACE(Testing::ToNarrow(extractor.module));
            const GroupedEntityDefNames& group = race.entities.GetPlanetModulesOfRole(extractor.role);
            // More modules may share the role, but only the first one is compared.
            ASSERT_GE(group.Size(), 1);
            EXPECT_STREQ(group[0].GetText(), extractor.module);
            const IPlanetModuleDefinition& definition =
                entitySystem.GetEntityRef(group[0])->GetIPlanetModulePtr()->GetDefinition();
            EXPECT_EQ(definition.resourceExtractionType, extractor.resource);
            const GroupedEntityDefNames& civilian = race.entities.GetPlanetModulePage(0);
            bool isOnCivilianPage = false;
            for (int n = 0; n < civilian.Size(); ++n)
            {
                isOnCivilianPage = isOnCivilianPage || civilian[n] == group[0];
            }
            EXPECT_TRUE(isOnCivilianPage);
        }
    }
    // Counts only the races that were not skipped, so the test cannot pass by finding none that is
    // selectable.
    EXPECT_GE(playableRaces, 2);

    entitySystem.Unload();
}

} // namespace
} // namespace Yarv
