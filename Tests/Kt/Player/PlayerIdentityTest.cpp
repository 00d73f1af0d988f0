/*
 * Exercises what gives a player its identity and what the lobby decides before a game: names,
 * themes, pictures, race, detection and statistics, then the drawing of looks and the seating of
 * new, hosted and saved games. The two derived fixtures run the base SetUp first, write further
 * data files, set up the search path again and load their own strings or themes, which they
 * release before the base TearDown. Random choices draw from streams with fixed seeds, so a
 * failure can be repeated. Where a call is meant to raise reports, an ExpectedReports object in
 * scope collects them.
 */
#include "Engine/Math/RandomStream.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerThemesDef.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;
using Testing::PlayerSystemTest;

// Setup is given indexes and finds the group names through the race, while SetupWithGroups is
// handed the names as well. The second way also makes the theme self coloured, which the first
// does not.
TEST_F(PlayerSystemTest, APlayerTakesItsRacesGroupsAndAFactionTheGroupsItIsGiven)
{
    IPlayer& player = PlayerAt(3);
    player.Setup(L"Ona", L"East", 7, 2);
    EXPECT_EQ(player.GetName(), L"Ona");
    EXPECT_EQ(player.GetScenarioName(), L"East");
    EXPECT_STREQ(player.GetThemeRef().GetGroupName(), L"TestThemes");
    EXPECT_EQ(player.GetThemeRef().GetThemeIndex(), 7);
    EXPECT_STREQ(player.GetPictureRef().GetGroupName(), L"TestPictures");
    EXPECT_EQ(player.GetPictureRef().GetPictureIndex(), 2);
    EXPECT_FALSE(player.IsThemeSelfColored());

    IPlayer& faction = PlayerAt(10);
    faction.SetupWithGroups(L"Raiders", L"Raid", L"RaiderThemes", 1, L"RaiderFaces", 0);
    EXPECT_STREQ(faction.GetThemeRef().GetGroupName(), L"RaiderThemes");
    EXPECT_STREQ(faction.GetPictureRef().GetGroupName(), L"RaiderFaces");
    EXPECT_TRUE(faction.IsThemeSelfColored());

    // The look is part of what machines compare.
    const uint32_t before = player.GetPlayerCheckSum();
    // Nothing but this step happens between the two checksums, so their difference is due to the
    // theme index going from 7 to 8.
    player.StepThemeIndex(true);
    EXPECT_EQ(player.GetThemeRef().GetThemeIndex(), 8);
    EXPECT_NE(player.GetPlayerCheckSum(), before);
}

// The flag decides whether research is taken anew. With it, the one relic subject becomes armor
// and relic, two in all; going back to the first race without it leaves those two in place.
TEST_F(PlayerSystemTest, ChangingRaceTakesTheNewRacesDefinitionAndResearch)
{
    IPlayer& player = PlayerAt(0);
    ASSERT_EQ(player.GetResearchSubjects().Size(), 1) << "the galaxy's relic";
    EXPECT_TRUE(player.ChangeRace(EntityDefName(L"TestOtherPlayer"), true));
    // Whatever the change of race released is flushed before the subjects are counted.
    m_Galaxy.FlushReleasedEntities();
    EXPECT_STREQ(player.GetOwner()->GetEntityDef()->GetName().GetText(), L"TestOtherPlayer");
    EXPECT_EQ(player.GetDef().playerThemeGroupName, L"OtherThemes");
    EXPECT_EQ(player.GetResearchSubjects().Size(), 2);
    EXPECT_NE(player.FindSubjectByName(EntityDefName(L"TestArmor")), nullptr);
    EXPECT_NE(player.FindSubjectByName(EntityDefName(L"TestRelic")), nullptr);

    // Without the flag the research stays; a name that is no race changes nothing.
    EXPECT_TRUE(player.ChangeRace(EntityDefName(L"TestPlayer"), false));
    EXPECT_EQ(player.GetResearchSubjects().Size(), 2);
    {
        // One name is a loaded definition of another type and the other is unknown. Both are
        // refused with a report, and although the flag is set, the race and the research stay as
        // they were.
        ExpectedReports reports;
        EXPECT_FALSE(player.ChangeRace(EntityDefName(L"TestCapitalShip"), true));
        EXPECT_FALSE(player.ChangeRace(EntityDefName(L"NoSuchRace"), true));
        reports.Get();
    }
    EXPECT_STREQ(player.GetOwner()->GetEntityDef()->GetName().GetText(), L"TestPlayer");
    EXPECT_EQ(player.GetResearchSubjects().Size(), 2);
}

TEST_F(PlayerSystemTest, HyperspaceIsFasterBetweenStarsByTheRacesMultiplier)
{
    EXPECT_FLOAT_EQ(PlayerAt(0).GetHyperspaceSpeed(false, false), 1000.0f);
    // The base speed of 1000 times the race's multiplier of 2.5. The second flag adds nothing
    // below, since the player has no phase gate research.
    EXPECT_FLOAT_EQ(PlayerAt(0).GetHyperspaceSpeed(true, false), 2500.0f);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetHyperspaceSpeed(true, true), 2500.0f) << "no phase gate research";
}

// An orbit body is seen while the sensor pass lists it, and so is what stands there; a ship between
// wells is seen by its owner, and by others while the pass lists it.
TEST_F(PlayerSystemTest, DetectionFollowsTheSensorPassAndOwnShipsAreAlwaysSeen)
{
    // The owner index -1 leaves the planet without an owner, so player 0 can see it through
    // detection alone.
    Entity* pPlanet = CreateOwned(L"TestPlanet", -1);
    Entity* pOwnShip = CreateOwned(L"TestCapitalShip", 0);
    Entity* pOtherShip = CreateOwned(L"TestCapitalShip", 1);
    m_Galaxy.FlushCreatedEntities();
    IPlayer& player = PlayerAt(0);
    EXPECT_FALSE(player.IsEntityDetected(*pPlanet));
    EXPECT_TRUE(player.IsEntityDetected(*pOwnShip));
    EXPECT_FALSE(player.IsEntityDetected(*pOtherShip));

    player.AddDetectedOrbitBody(*pPlanet);
    player.AddDetectedShip(*pOtherShip);
    EXPECT_TRUE(player.IsEntityDetected(*pPlanet));
    EXPECT_TRUE(player.IsEntityDetected(*pOtherShip));
    // Once the ship stands at the planet and the lists are cleared, neither the ship nor its
    // planet is listed, so it is hidden. Listing the planet again is enough to show it, without an
    // entry for the ship itself.
    pOtherShip->GetIChildPtr()->SetParent(pPlanet);
    player.ClearDetectedEntities();
    EXPECT_FALSE(player.IsEntityDetected(*pOtherShip));
    player.AddDetectedOrbitBody(*pPlanet);
    EXPECT_TRUE(player.IsEntityDetected(*pOtherShip)) << "at a detected orbit body";

    // A released entity leaves every list it was in.
    pOtherShip->GetIChildPtr()->SetParent(nullptr);
    // The ship is between wells again, and the cleared list then holds its entry alone, so a size
    // of 0 after the release shows that this entry was removed. The pointer must not be used after
    // the flush.
    player.ClearDetectedEntities();
    player.AddDetectedShip(*pOtherShip);
    m_Galaxy.ReleaseEntity(pOtherShip);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(player.GetDetectedShips().Size(), 0);
}

TEST_F(PlayerSystemTest, MiscStatisticsGoToTheNamedPlayerOrTheOwnerAndNoneWithoutOne)
{
    Entity* pShip = CreateOwned(L"TestCapitalShip", 4);
    Entity* pUnowned = CreateOwned(L"TestFrigate", -1);
    m_Galaxy.FlushCreatedEntities();
    PlayerStats::AddToPlayerMiscStat(Players(), 2, PlayerStats::PIRATES_KILLED_STAT, 3.0f);
    // Neither -1 nor 99 names a player, and the amount is dropped without being given to someone
    // else.
    PlayerStats::AddToPlayerMiscStat(Players(), -1, PlayerStats::PIRATES_KILLED_STAT, 3.0f);
    PlayerStats::AddToPlayerMiscStat(Players(), 99, PlayerStats::PIRATES_KILLED_STAT, 3.0f);
    PlayerStats::AddToEntityOwnerMiscStat(Players(), *pShip, PlayerStats::PIRATES_KILLED_STAT, 2.0f);
    PlayerStats::AddToEntityOwnerMiscStat(Players(), *pUnowned, PlayerStats::PIRATES_KILLED_STAT, 2.0f);
    // The sum over the players shows that nothing went astray: 13 was offered in five calls, and
    // only 3 for player 2 and 2 for the owner of the ship arrive.
    float total = 0.0f;
    for (int i = 0; i < Players().GetPlayerCount(); ++i)
    {
        total += PlayerAt(i).GetPlayerStats().GetMiscStat(PlayerStats::PIRATES_KILLED_STAT);
    }
    EXPECT_EQ(PlayerAt(2).GetPlayerStats().GetMiscStat(PlayerStats::PIRATES_KILLED_STAT), 3.0f);
    EXPECT_EQ(PlayerAt(4).GetPlayerStats().GetMiscStat(PlayerStats::PIRATES_KILLED_STAT), 2.0f);
    EXPECT_EQ(total, 5.0f);

    // Without phase lanes there is no culture to share out, and no value changes.
    PlayerAt(0).GetPlayerStats().SetMiscStat(PlayerStats::OVERALL_CULTURE_STAT, 7.0f);
    // The 7 set beforehand is a marker: an update that wrote a share, even a zero, would replace
    // it.
    PlayerStats::UpdateOverallCulture(m_Galaxy);
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(PlayerStats::OVERALL_CULTURE_STAT), 7.0f);
}

// Adds a string table whose ids contain the race's name prefixes, so that random names can be
// drawn from it.
class PlayerNamesTest : public PlayerSystemTest
{
protected:
    void SetUp() override
    {
        PlayerSystemTest::SetUp();
        // Names are identified by their position in this table, counted from 0. The ship names sit
        // at 1, 2 and 4, with a title between them, so a search that assumed neighbouring entries
        // would fail; the star base name is at 5.
        WriteFile("dev/DataSource/String/English.str", "TXT\nNumStrings 6\n"
                                                       "StringInfo\n\tID \"IDS_OK\"\n\tValue \"OK\"\n"
                                                       "StringInfo\n\tID \"IDS_TEST_SHIP0\"\n\tValue \"Anvil\"\n"
                                                       "StringInfo\n\tID \"IDS_TEST_SHIP1\"\n\tValue \"Bellows\"\n"
                                                       "StringInfo\n\tID \"IDS_TITLE\"\n\tValue \"Calvorin\"\n"
                                                       "StringInfo\n\tID \"IDS_TEST_SHIP2\"\n\tValue \"Crucible\"\n"
                                                       "StringInfo\n\tID \"OLD_IDS_TEST_BASE\"\n\tValue \"Keep\"\n");
        SetupSearchPath();
        // A fatal failure in SetUp skips the test body, but TearDown still runs and shuts the
        // strings down.
        ASSERT_TRUE(m_Strings.Setup());
    }

    void TearDown() override
    {
        m_Strings.ShutDown();
        PlayerSystemTest::TearDown();
    }

    // The fixture owns the table; the test hands it to InitRandomNames.
    StringSystem m_Strings;
};

// Names run through the whole list from a random start before one comes again; an id holding the
// prefix anywhere counts.
TEST_F(PlayerNamesTest, ShipNamesCycleFromARandomStartAndARaceWithoutNamesHasNone)
{
    RandomStream stream;
    stream.Seed(11);
    PlayerAt(0).InitRandomNames(m_Strings, stream);
    std::vector<int> names;
    // Four draws from three names: the first three are all different and the fourth returns to the
    // first.
    for (int i = 0; i < 4; ++i)
    {
        names.push_back(PlayerAt(0).GetNextCapitalShipNameIndex());
    }
    EXPECT_EQ(names[3], names[0]);
    std::vector<int> firstThree(names.begin(), names.begin() + 3);
    // Sorted because the start, and with it the order, depends on the seed.
    std::sort(firstThree.begin(), firstThree.end());
    EXPECT_EQ(firstThree, (std::vector<int>{1, 2, 4}));
    // The id has the prefix in its middle and still counts. With a single name in the list, each
    // draw gives the same one.
    EXPECT_EQ(PlayerAt(0).GetNextStarBaseNameIndex(), 5);
    EXPECT_EQ(PlayerAt(0).GetNextStarBaseNameIndex(), 5);

    // A player never given names has none.
    EXPECT_EQ(PlayerAt(1).GetNextCapitalShipNameIndex(), -1);
}

// A lobby of three seats of the test race, whose theme group holds three themes.
class PlayerLobbyTest : public PlayerSystemTest
{
protected:
    void SetUp() override
    {
        PlayerSystemTest::SetUp();
        std::string group = "TXT\nthemeCount 3\n";
        // The group describes four textures with the same layout; the tests depend on its
        // themeCount of 3, not on the pictures.
        for (const char* kind : {"Icon", "IconOverlay", "Picture", "PlanetIcon"})
        {
            group += std::string(kind) +
                     "\n\ttextureName \"t.png\"\n\tleft 0\n\ttop 0\n\twidth 8\n\theight 8\n\tcolumnCount 4\n"
                     "\tstepX 8\n\tstepY 8\n";
        }
        WriteFile("dev/DataSource/Window/TestThemes.playerThemeGroup", group);
        WriteFile("dev/DataSource/playerThemes.manifest",
                  "TXT\nfileCount 1\nfileName \"TestThemes.playerThemeGroup\"\n");
        SetupSearchPath();
        m_Themes.Load();
        for (int i = 0; i < 3; ++i)
        {
            // Seats 0 to 2 are taken by people of the test race; the other seats keep what
            // PlayerSetup gives them at construction.
            m_Setup.GetSlot(i).status = PlayerSetupSlotStatus::Human;
            m_Setup.GetSlot(i).actualRace = EntityDefName(L"TestPlayer");
        }
    }

    void TearDown() override
    {
        m_Themes.Unload();
        PlayerSystemTest::TearDown();
    }

    // Loaded after its files are written and unloaded before the base fixture is torn down. The
    // tests do not pass it to PlayerSetup.
    PlayerThemesDef m_Themes;
    PlayerSetup m_Setup;
};

TEST_F(PlayerLobbyTest, TheLobbysResetShufflesColoursAndDrawsLooksAndRaces)
{
    const std::set<std::wstring> races = {L"TestPlayer", L"TestOtherPlayer"};
    // Several seeds are tried so that the ranges and the shuffle don't rest on one lucky draw.
    for (int seed = 1; seed <= 5; ++seed)
    {
        RandomStream lobby;
        lobby.Seed(seed);
        PlayerSetup setup;
        setup.Reset(lobby);
        // A set drops repeats, so its size tells how many different colours were dealt.
        std::set<int> colors;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot& slot = setup.GetSlot(i);
            colors.insert(slot.colorIndex);
            EXPECT_GE(slot.themeIndex, 0);
            EXPECT_LE(slot.themeIndex, 99);
            EXPECT_GE(slot.pictureIndex, 0);
            EXPECT_LE(slot.pictureIndex, 99);
            EXPECT_TRUE(slot.isRaceRandom);
            // A seat marked as random already holds a drawn race, which must be one of the two
            // that are loaded.
            EXPECT_EQ(races.count(slot.actualRace.GetText()), 1u) << Testing::ToNarrow(slot.actualRace.GetText());
            EXPECT_EQ(slot.teamIndex, i);
            EXPECT_EQ(slot.status, PlayerSetupSlotStatus::Available);
        }
        EXPECT_EQ(colors.size(), 10u) << "the colours are a permutation";
    }
}

TEST_F(PlayerLobbyTest, ARandomThemeIsOneNoOtherSeatShows)
{
    // Theme indexes wrap around the group's three themes: 0 stays 0 and 4 becomes 1. That leaves
    // theme 2 as the one choice for seat 2, whatever the seed.
    m_Setup.GetSlot(0).themeIndex = 0;
    m_Setup.GetSlot(1).themeIndex = 4; // theme 1 of three
    // A closed seat's theme does not count.
    m_Setup.GetSlot(5).actualRace = EntityDefName(L"TestPlayer");
    m_Setup.GetSlot(5).themeIndex = 2;
    for (int seed = 1; seed <= 8; ++seed)
    {
        RandomStream lobby;
        lobby.Seed(seed);
        EXPECT_EQ(m_Setup.PickRandomThemeIndex(2, lobby), 2);
    }

    // Every theme taken, or a race without a group: any value of the fallback.
    m_Setup.GetSlot(3).status = PlayerSetupSlotStatus::AI;
    m_Setup.GetSlot(3).actualRace = EntityDefName(L"TestPlayer");
    m_Setup.GetSlot(3).themeIndex = 2;
    RandomStream lobby;
    lobby.Seed(3);
    const int fallback = m_Setup.PickRandomThemeIndex(2, lobby);
    EXPECT_GE(fallback, 0);
    EXPECT_LE(fallback, 100);
    m_Setup.GetSlot(2).actualRace = EntityDefName(L"TestOtherPlayer");
    // Declared after the theme draw, so it holds what the picture draw alone reports: a single
    // failed lookup of the race's picture group.
    ExpectedReports reports;
    const int noGroup = m_Setup.PickRandomPictureIndex(2, lobby);
    EXPECT_GE(noGroup, 0);
    EXPECT_LE(noGroup, 100);
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"pictureGroupIndex != -1"});
}

} // namespace
} // namespace Yarv

namespace Yarv
{
namespace
{

// A map of three players on teams 1, none and 12 (out of range).
GalaxySetup ThreePlayerMap()
{
    GalaxySetup galaxySetup;
    // With the generator off, the seats come from the players listed below.
    galaxySetup.useRandomScenario = true;
    galaxySetup.randomScenario.useRandomGenerator = false;
    for (int team : {1, -1, 12})
    {
        GalaxyScenarioPlayer player;
        player.isNormalPlayer = true;
        player.teamIndex = team;
        galaxySetup.randomScenario.players.PushBack(player);
    }
    return galaxySetup;
}

// Follows one set-up from the map to the seats: the local player is placed with the chosen theme
// 6, picture 8 and colour 7, computers fill the map's other seats, and seats beyond the map are
// closed.
TEST_F(PlayerLobbyTest, ASinglePlayerGameSeatsTheLocalPlayerAndComputersOnTheMapsSeats)
{
    RandomStream lobby;
    lobby.Seed(9);
    PlayerSetup setup;
    {
        ExpectedReports reports;
        setup.SetUpSinglePlayerSkirmish(ThreePlayerMap(), L"Ona", 6, 8, 7, lobby);
        // Then each computer player's race without a picture group (and the other race without a
        // theme group) is told of as its look is drawn.
        const std::vector<std::wstring> expressions = reports.GetExpressions();
        // Stops the test here if nothing was reported, since the next line reads the first
        // element. That first report is about team 12.
        ASSERT_FALSE(expressions.empty());
        EXPECT_EQ(expressions[0], L"Scenario teamIndex is out of range. Must be between -1 and 9.\r\n");
        EXPECT_GE(expressions.size(), 3u);
    }
    EXPECT_EQ(setup.type, PlayerSetupType::SinglePlayerSkirmish);
    // Team 1 holds the most open seats: the local player takes its first.
    const PlayerSetupSlot& local = setup.GetSlot(0);
    EXPECT_EQ(local.status, PlayerSetupSlotStatus::Human);
    EXPECT_STREQ(local.name.GetText(), L"Ona");
    EXPECT_EQ(local.themeIndex, 6);
    EXPECT_EQ(local.pictureIndex, 8);
    EXPECT_EQ(local.colorIndex, 7);
    // A seat whose map team is none or out of range takes its own seat number as team: -1 on seat
    // 1 becomes 1, and 12 on seat 2 becomes 2. Seat 1 thereby shares team 1 with seat 0.
    EXPECT_EQ(setup.GetSlot(1).teamIndex, 1);
    EXPECT_EQ(setup.GetSlot(2).teamIndex, 2);
    for (int i = 1; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        EXPECT_EQ(setup.GetSlot(i).status, i < 3 ? PlayerSetupSlotStatus::AI : PlayerSetupSlotStatus::Closed) << i;
    }
    // The local player's colour 7 must not remain on another seat too, closed seats included, so
    // the colours still have to be ten different ones.
    std::set<int> colors;
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        colors.insert(setup.GetSlot(i).colorIndex);
    }
    EXPECT_EQ(colors.size(), 10u);
}

TEST_F(PlayerLobbyTest, ASavedGameKeepsItsSeatsForTheLocalPlayerOrItsHost)
{
    // Works on a copy in which the first three seats are human, so the changes of status below
    // come from the loading and not from the save.
    PlayerSetup saved = m_Setup;
    saved.GetSlot(1).name = L"Ona";
    saved.GetSlot(2).name = L"Bel";
    saved.GetSlot(2).networkPlayerID = 12;
    saved.GetSlot(2).isReadyToStart = true;

    PlayerSetup single;
    // The name decides the seat: Bel matches seat 2, which stays human, while the other two people
    // of the save become computer players.
    single.SetUpLoadSavedGame(saved, L"Bel");
    EXPECT_EQ(single.type, PlayerSetupType::SinglePlayerLoadSavedGame);
    const PlayerSetupSlotStatus::Enum expected[] = {PlayerSetupSlotStatus::AI, PlayerSetupSlotStatus::AI,
                                                    PlayerSetupSlotStatus::Human};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(single.GetSlot(i).status, expected[i]) << i;
    }
    // No seat carries this name, so the local player falls back to seat 0. The same object is used
    // again, and the result of the first call must not linger in seat 2.
    single.SetUpLoadSavedGame(saved, L"Stranger");
    EXPECT_EQ(single.GetSlot(0).status, PlayerSetupSlotStatus::Human);
    EXPECT_EQ(single.GetSlot(2).status, PlayerSetupSlotStatus::AI);

    RandomStream lobby;
    lobby.Seed(4);
    PlayerSetup hosted;
    // Hosting reopens the saved seats with the given status. The network id 12 and the ready mark
    // belong to the earlier session and are reset, but the name stays. Seat 5, which nobody held,
    // becomes plainly available.
    hosted.SetUpHostLoadSavedGame(PlayerSetupType::MultiPlayerLANHostLoadSavedGame, saved,
                                  PlayerSetupSlotStatus::AvailableForFriend, lobby);
    EXPECT_EQ(hosted.type, PlayerSetupType::MultiPlayerLANHostLoadSavedGame);
    EXPECT_EQ(hosted.GetSlot(2).status, PlayerSetupSlotStatus::AvailableForFriend);
    EXPECT_EQ(hosted.GetSlot(2).networkPlayerID, 0);
    EXPECT_FALSE(hosted.GetSlot(2).isReadyToStart);
    EXPECT_STREQ(hosted.GetSlot(2).name.GetText(), L"Bel");
    EXPECT_EQ(hosted.GetSlot(5).status, PlayerSetupSlotStatus::Available);

    PlayerSetup hostedNew;
    {
        ExpectedReports outOfRangeTeam;
        hostedNew.SetUpHostSkirmish(PlayerSetupType::MultiPlayerQelHostSkirmish, ThreePlayerMap(),
                                    PlayerSetupSlotStatus::AvailableForFriend, lobby);
        // The one report is for team 12; hosting a new game raises none for missing groups, unlike
        // the single player set-up above.
        EXPECT_EQ(outOfRangeTeam.GetCount(), 1);
    }
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        EXPECT_EQ(hostedNew.GetSlot(i).status,
                  i < 3 ? PlayerSetupSlotStatus::AvailableForFriend : PlayerSetupSlotStatus::Closed)
            << i;
        // Closed seats carry the default as well, although their present status differs from it.
        EXPECT_EQ(hostedNew.GetSlot(i).defaultAvailableStatus, PlayerSetupSlotStatus::AvailableForFriend);
    }
}

} // namespace
} // namespace Yarv
