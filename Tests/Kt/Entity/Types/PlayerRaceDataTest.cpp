/*
 * Checks the shipped player and research definitions from three sides: the research list each race
 * holds, the text a definition writes back, and the subjects that players own once a galaxy has
 * created them. The first two tests read definitions straight from the fixture's entity system.
 * The third builds a pool, a galaxy and its players, and shuts them down in the reverse order. The
 * subject totals there follow from the lists in the first test: three own subjects plus six
 * artifacts for Halden, one plus six for Marauder.
 */
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Entity/Types/ResearchSubject.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Types/ShippedEntityDataFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// The shipped races and research: every key the definitions read is there, each race researches
// its own subjects and the galaxy's artifacts, and writing a definition back gives its file.
class PlayerRaceDataTest : public Testing::ShippedEntityDataTest
{
protected:
    // The name must belong to a player definition, because the static_cast does not check the
    // kind.
    const PlayerDef& Race(const wchar_t* name)
    {
        const EntityDef* pDef = m_EntitySystem.GetEntityDef(EntityDefName(name));
        EXPECT_NE(pDef, nullptr);
        return static_cast<const PlayerDef&>(*pDef);
    }

    // Picks the type name the fixture's two-argument version needs from the definition itself.
    // Whatever is not a player is labelled ResearchSubject, so pass only these two kinds.
    std::string Written(const EntityDef& def)
    {
        return ShippedEntityDataTest::Written(def, def.GetEntityType() == EntityType::Player ? L"Player"
                                                                                             : L"ResearchSubject");
    }
};

TEST_F(PlayerRaceDataTest, RacesResearchTheirOwnSubjectsAndTheGalaxysArtifacts)
{
    struct Case
    {
        const wchar_t* race;
        // The complete list in the expected order, not just a selection.
        std::vector<std::wstring> research;
    };
    // Every race holds the galaxy's artifacts, in the manifest's order, after its own subjects.
    const std::vector<std::wstring> artifacts = {L"Research_Artifact_EchoStone",  L"Research_Artifact_ForgeCore",
                                                 L"Research_Artifact_GlassChoir", L"Research_Artifact_StillEngine",
                                                 L"Research_Artifact_AegisShard", L"Research_Artifact_SeedVault"};
    // Takes the race's own subjects by value, so the artifacts are appended to a copy: three
    // Halden subjects become a list of nine.
    const auto withArtifacts = [&artifacts](std::vector<std::wstring> own)
    {
        own.insert(own.end(), artifacts.begin(), artifacts.end());
        return own;
    };
    const Case cases[] = {
        {L"Player_Halden",
         withArtifacts({L"Research_Halden_HullPlating", L"Research_Halden_Logistics", L"Research_Halden_StarCharts"})},
        {L"Player_Sorr",
         withArtifacts({L"Research_Sorr_HullPlating", L"Research_Sorr_Logistics", L"Research_Sorr_StarCharts"})},
        {L"Player_Marauder", withArtifacts({L"Research_Marauder_StarCharts"})},
    };
    for (const Case& c : cases)
    {
        const EntityDefNameDynamicVector& research = Race(c.race).GetIPlayerDef().entities.GetResearchSubjects();
        std::vector<std::wstring> names;
        for (const EntityDefName* pName = research.ConstBegin(); pName != research.ConstEnd(); ++pName)
        {
            names.push_back(pName->GetText());
            const EntityDef* pDef = m_EntitySystem.GetEntityDef(*pName);
            // A name in the list must also lead to a loaded definition; the ASSERT ends the test
            // here before the null pointer would be used.
            ASSERT_NE(pDef, nullptr);
            EXPECT_EQ(pDef->GetEntityType(), EntityType::ResearchSubject);
        }
        // Comparing whole vectors catches a missing subject, an extra one, a duplicate and a wrong
        // order alike.
        EXPECT_EQ(names, c.research) << Testing::ToNarrow(c.race);
    }
    EXPECT_TRUE(Race(L"Player_Sorr").GetIPlayerDef().isPsi);
    // Relations: a race's own entry, else friendship to itself and mistrust to all others.
    const IPlayerDef& halden = Race(L"Player_Halden").GetIPlayerDef();
    // Halden names Sorr with a value of its own, so -0.4 stands in place of the -1 for strangers.
    // The next two lines cover the cases without such an entry: the race itself and another race.
    EXPECT_FLOAT_EQ(halden.GetRaceRelationsModifier(L"IDS_RACE_SORR"), -0.4f);
    EXPECT_FLOAT_EQ(halden.GetRaceRelationsModifier(L"IDS_RACE_HALDEN"), 1.0f);
    EXPECT_FLOAT_EQ(halden.GetRaceRelationsModifier(L"IDS_RACE_MARAUDER"), -1.0f);
    EXPECT_FLOAT_EQ(Race(L"Player_Marauder").GetIPlayerDef().GetRaceRelationsModifier(L"IDS_RACE_SORR"), -1.0f);
    EXPECT_EQ(Race(L"Player_Halden").GetIPlayerDef().entities.GetPlanetModulePage(0).Size(), 8);
}

TEST_F(PlayerRaceDataTest, WritingADefinitionBackGivesItsFile)
{
    // Covers both kinds that Written can label, and among the subjects both race research and
    // artifacts.
    const struct
    {
        const wchar_t* name;
        const char* file;
    } files[] = {
        {L"Player_Halden", "Player_Halden.entity"},
        {L"Player_Marauder", "Player_Marauder.entity"},
        {L"Research_Sorr_Logistics", "Research_Sorr_Logistics.entity"},
        {L"Research_Marauder_StarCharts", "Research_Marauder_StarCharts.entity"},
        {L"Research_Artifact_EchoStone", "Research_Artifact_EchoStone.entity"},
        {L"Research_Artifact_AegisShard", "Research_Artifact_AegisShard.entity"},
    };
    for (const auto& f : files)
    {
        const EntityDef* pDef = m_EntitySystem.GetEntityDef(EntityDefName(f.name));
        ASSERT_NE(pDef, nullptr);
        // The two texts are compared whole, so a difference in key order or number format fails as
        // much as a lost key.
        EXPECT_EQ(Written(*pDef), Shipped(f.file)) << f.file;
    }
}

TEST_F(PlayerRaceDataTest, GameStartGivesEachPlayerItsRacesResearchOnce)
{
    EntityPool pool;
    pool.StartUp();
    {
        Galaxy galaxy(pool);
        galaxy.StartUp();
        PlayerSystem& players = galaxy.GetPlayerSystem();
        PlayerSetup setup;
        // One human and one AI slot, so that the control checks below see both answers, for
        // players 0 and 1.
        setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
        players.SetPlayerSetup(setup);
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            // Even indices play Halden and odd ones Sorr, which is why players 0 and 1 below stand
            // for the two races.
            players.CreateNormalPlayer(i, EntityDefName(i % 2 == 0 ? L"Player_Halden" : L"Player_Sorr"));
        }
        players.CreateNPCPlayer(EntityDefName(L"Player_Marauder"));
        players.BuildAllPlayersArray();

        IPlayer& halden = *players.GetNormalPlayer(0)->GetIPlayerPtr();
        IPlayer& sorr = *players.GetNormalPlayer(1)->GetIPlayerPtr();
        // Three own subjects and six artifacts. They are already there although the test has not
        // called CreateResearchSubjects yet.
        EXPECT_EQ(halden.GetResearchSubjects().Size(), 9);
        EXPECT_NE(halden.FindSubjectByName(EntityDefName(L"Research_Halden_Logistics")), nullptr);
        // The other race's counterpart must be absent: a player gets its own race's list, not
        // every subject loaded.
        EXPECT_EQ(halden.FindSubjectByName(EntityDefName(L"Research_Sorr_Logistics")), nullptr);
        EXPECT_NE(sorr.FindSubjectByName(EntityDefName(L"Research_Artifact_EchoStone")), nullptr);
        // Index 10 is expected to hold the Marauder player: one own subject and six artifacts make
        // 7, where a Halden or Sorr player would have 9.
        EXPECT_EQ(players.GetAnyPlayer(10)->GetIPlayerPtr()->GetResearchSubjects().Size(), 7)
            << "the raiders' charts and the artifacts";
        EXPECT_FALSE(halden.IsPlayerAIControlled());
        EXPECT_TRUE(sorr.IsPlayerAIControlled());
        // A repeated call must add nothing: the count stays at 9 instead of growing to 18.
        halden.CreateResearchSubjects();
        EXPECT_EQ(halden.GetResearchSubjects().Size(), 9);
        // The player answers with the same modifier as its race's definition in the first test.
        EXPECT_FLOAT_EQ(halden.GetRaceRelationsModifier(L"IDS_RACE_SORR"), -0.4f);
        galaxy.ShutDown(false);
    }
    pool.ShutDown();
}

} // namespace
} // namespace Yarv
