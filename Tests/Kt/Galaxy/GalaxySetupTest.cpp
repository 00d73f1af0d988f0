#include "Kt/Galaxy/GalaxySetup.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::PlayerSystemTest;

TEST(GalaxySetupTest, SavesAndLoadsEveryStoredMember)
{
    GalaxySetup setup;
    setup.isPreview = true;
    setup.useRandomScenario = true;
    setup.randomScenario.useRandomGenerator = true;
    setup.randomScenario.randomizerParams.stars.PushBackDefault()->maxPlayerCount = 3;
    setup.scenarioFileName = L"Twin Reach";
    setup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
    setup.savedGameFileName = L"Quick";
    setup.tutorialType = 2;
    setup.gameOptions.numberOfVictors = NumberOfVictors::Three;
    setup.arePlayerIndicesRandomized = false;
    setup.isChatEnabledWhenLost = true;

    BitStreamArchive stream;
    setup.Save(stream);
    stream.Rewind();
    GalaxySetup loaded;
    loaded.Load(stream);
    EXPECT_FALSE(stream.HasFailed());
    EXPECT_TRUE(loaded.isPreview);
    EXPECT_TRUE(loaded.useRandomScenario);
    EXPECT_EQ(loaded.randomScenario.GetPlayerCount(), 3);
    EXPECT_EQ(std::wstring(loaded.scenarioFileName.GetText()), L"Twin Reach");
    EXPECT_EQ(loaded.scenarioFileLocation, GalaxyScenarioFileLocation::BuiltInSmall);
    EXPECT_EQ(std::wstring(loaded.savedGameFileName.GetText()), L"Quick");
    EXPECT_EQ(loaded.tutorialType, 2);
    EXPECT_EQ(loaded.gameOptions, setup.gameOptions);
    EXPECT_FALSE(loaded.arePlayerIndicesRandomized);
    EXPECT_TRUE(loaded.isFullVisibilityEnabledWhenLost);
    EXPECT_TRUE(loaded.isChatEnabledWhenLost);
}

// The host names the map: only a bare name reaches the file system.
TEST(GalaxySetupTest, RefusesAScenarioNameThatIsNotABareName)
{
    for (const wchar_t* name : {L"../../secret", L"/etc/passwd", L"c:map", L"..", L""})
    {
        GalaxySetup setup;
        setup.scenarioFileName = name;
        setup.scenarioFileLocation = GalaxyScenarioFileLocation::UserGenerated;
        GalaxyScenario scenario;
        EXPECT_FALSE(setup.GetScenario(scenario));
    }
    GalaxySetup random;
    random.useRandomScenario = true;
    random.randomScenario.useRandomGenerator = true;
    random.randomScenario.randomizerParams.stars.PushBackDefault();
    GalaxyScenario scenario;
    EXPECT_TRUE(random.GetScenario(scenario));
    EXPECT_EQ(scenario.GetStarCount(), 1);
}

// Two allied players win together at the next check only when the lobby's number of victors
// allows two.
TEST(GalaxySetupTest, ChecksTheEndWithTheLobbysOptions)
{
    struct Case
    {
        int32_t numberOfVictors;
        int tick;
        bool isPreview;
        bool isChecked;
        int result;
    };
    const Case cases[] = {
        {NumberOfVictors::One, 300, false, true, GalaxyGameOver::UNDECIDED},
        {NumberOfVictors::Two, 300, false, true, GalaxyGameOver::WON},
        {NumberOfVictors::Locked, 300, false, true, GalaxyGameOver::WON},
        {NumberOfVictors::Two, 301, false, false, GalaxyGameOver::UNDECIDED},
        {NumberOfVictors::Two, 300, true, false, GalaxyGameOver::UNDECIDED},
    };
    for (const Case& c : cases)
    {
        GalaxySetup setup;
        setup.isPreview = c.isPreview;
        setup.gameOptions.numberOfVictors = c.numberOfVictors;
        GalaxyGameOver::State state;
        for (int i = 0; i < 2; ++i)
        {
            state.players[i].isSlotInUse = state.players[i].isInPlay = state.players[i].isActive = true;
            state.players[i].ownedPlanets = 1;
        }
        state.isAtPeace[0][1] = state.isAtPeace[1][0] = true;
        EXPECT_EQ(setup.CheckGameOver(c.tick, false, state), c.isChecked) << c.numberOfVictors;
        EXPECT_EQ(state.players[0].result, c.result) << c.numberOfVictors;
        EXPECT_EQ(state.players[1].result, c.result) << c.numberOfVictors;
    }
}

// The galaxy's own update decides the game from its players: planets owned, peace treaties and
// the setup's options, on the ticks that are multiples of 100 only. Seats 0 to 2 are taken (seat 1
// by a computer player, seat 2 by a human with a client), the rest are empty. In a networked game
// the human of seat 0, who has no client, has left: it neither blocks nor shares a victory.
TEST_F(PlayerSystemTest, GalaxyUpdateDecidesTheGameFromItsPlayers)
{
    constexpr int U = IPlayer::GAME_RESULT_UNDECIDED;
    constexpr int W = IPlayer::GAME_RESULT_WON;
    constexpr int L = IPlayer::GAME_RESULT_LOST;
    struct Case
    {
        const char* name;
        std::vector<int> planets; // seats 0 to 2
        std::vector<std::pair<int, int>> peace;
        bool areTeamsLocked;
        bool isPreview;
        bool isNetworked;
        std::vector<int> resultsBefore; // after the update of tick 150
        std::vector<int> resultsAfter;  // after the update of tick 200
    };
    const Case cases[] = {
        {"last player standing", {2, 0, 0}, {}, false, false, false, {U, U, U}, {W, L, L}},
        {"no planets loses at the next check", {1, 1, 0}, {}, false, false, false, {U, U, U}, {U, U, L}},
        {"a partner's planets keep a locked team", {1, 0, 0}, {{0, 1}}, true, false, false, {U, U, U}, {W, W, L}},
        {"a partner's planets do not count unlocked", {1, 0, 0}, {{0, 1}}, false, false, false, {U, U, U}, {W, L, L}},
        {"a preview decides nothing", {2, 0, 0}, {}, false, true, false, {U, U, U}, {U, U, U}},
        {"a human who left blocks no victory", {1, 1, 0}, {}, false, false, true, {U, U, U}, {U, W, L}},
        {"a human who left shares no victory",
         {1, 1, 1},
         {{0, 1}, {1, 2}, {0, 2}},
         false,
         false,
         true,
         {U, U, U},
         {U, W, W}},
        {"offline every human plays on", {1, 1, 0}, {}, false, false, false, {U, U, U}, {U, U, L}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Galaxy.ShutDown(false);
        StartPlayers(m_Galaxy);
        GalaxySetup& setup = m_Galaxy.GetGalaxySetup();
        setup.isPreview = c.isPreview;
        setup.gameOptions.areTeamsLocked = c.areTeamsLocked;
        setup.gameOptions.numberOfVictors = NumberOfVictors::Two;
        for (int seat = 0; seat < 3; ++seat)
        {
            for (int i = 0; i < c.planets[seat]; ++i)
            {
                CreateOwned(L"TestPlanet", seat);
            }
        }
        m_Galaxy.FlushCreatedEntities();
        for (const auto& [a, b] : c.peace)
        {
            PlayerAt(a).ChangeAlliance(b, AllianceType::PeaceTreaty, true);
            PlayerAt(b).ChangeAlliance(a, AllianceType::PeaceTreaty, true);
        }
        for (const int tick : {150, 200})
        {
            g_TimeSystem.SetGameTime(tick, tick / 100.0);
            if (c.isNetworked)
            {
                // No game is connected here: the check is told that the game is networked.
                setup.CheckGameOver(m_Galaxy, tick, false, true);
            }
            else
            {
                m_Galaxy.Update();
            }
            const std::vector<int>& expected = tick == 150 ? c.resultsBefore : c.resultsAfter;
            for (int seat = 0; seat < 3; ++seat)
            {
                EXPECT_EQ(PlayerAt(seat).GetGameResult(), expected[seat]) << "tick " << tick << ", seat " << seat;
            }
        }
        // A computer player that lost stops playing; the empty seats are never decided.
        EXPECT_EQ(PlayerAt(1).IsPlayerAIControlled(), !PlayerAt(1).HasLost());
        EXPECT_EQ(PlayerAt(3).GetGameResult(), U);
    }
}

// A live game is networked while its client is connected. A record plays back unconnected: it is
// of a networked game while a seat holds a network player (seat 2 here), so that a human who left
// counts as gone on playback too.
TEST_F(PlayerSystemTest, ARecordPlaysBackAsNetworkedAsTheGameItRecorded)
{
    PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    struct Case
    {
        bool isClientConnected;
        bool isPlayingBackRecord;
        bool isNetworkPlayerSeated;
        bool isNetworked;
    };
    const Case cases[] = {
        {true, false, true, true},   {false, false, true, false}, {false, true, true, true},
        {false, true, false, false}, {true, true, false, true},
    };
    for (const Case& c : cases)
    {
        players.GetPlayerSetup().GetSlot(2).networkPlayerID = c.isNetworkPlayerSeated ? 7 : 0;
        EXPECT_EQ(GalaxySetup::IsNetworkedGame(c.isClientConnected, c.isPlayingBackRecord, players), c.isNetworked)
            << c.isClientConnected << c.isPlayingBackRecord << c.isNetworkPlayerSeated;
    }
}

} // namespace
} // namespace Yarv
