#include "Kt/Core/ServerUpdateState.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

// A client runs nothing without released ticks, one per update while it keeps close behind the
// host, and two to catch up once more than a hundred are queued.
TEST(ServerUpdateStateTest, ClientsRunZeroOneOrTwoTicksPerUpdate)
{
    const struct
    {
        int queued;
        int ticks;
    } cases[] = {{0, 0}, {1, 1}, {5, 1}, {100, 1}, {101, 2}, {400, 2}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ServerUpdateState::GetClientTicksPerUpdate(c.queued), c.ticks) << c.queued << " queued";
    }
}

// The host keeps five ticks ahead, plus room for the connected human furthest behind, as many
// ticks as half its round trip covers at its own tick time.
TEST(ServerUpdateStateTest, TheTurnTargetGrowsWithTheLatencyOfThePlayerFurthestBehind)
{
    const struct
    {
        const char* name;
        int behind;
        float latency;
        float tickTime;
        bool isConnectedHuman;
        int target;
    } cases[] = {
        {"nobody behind", 0, 0.5f, 0.01f, true, 5},
        {"latency covers more than the lag", 20, 0.4f, 0.01f, true, 25},
        {"lag covers more than the latency", 50, 0.2f, 0.01f, true, 15},
        {"a slow machine: fewer ticks in its latency", 50, 0.2f, 0.02f, true, 10},
        {"a tick time under 10 ms counts as 10 ms", 50, 0.2f, 0.001f, true, 15},
        {"a computer player's seat does not count", 50, 0.2f, 0.01f, false, 5},
    };
    for (const auto& c : cases)
    {
        ServerUpdateState::Players players;
        ServerUpdateState::Seats seats;
        seats[0].isConnectedHuman = true;
        seats[4].isConnectedHuman = c.isConnectedHuman;
        seats[4].latency = c.latency;
        players[4].ticksBehind = c.behind;
        players[4].simulationUpdateTime = c.tickTime;
        EXPECT_EQ(ServerUpdateState::GetHostTurnTickTarget(players, seats), c.target) << c.name;
    }

    // Of two players equally far behind, the first seat's latency counts.
    ServerUpdateState::Players players;
    ServerUpdateState::Seats seats;
    for (int seat : {2, 7})
    {
        seats[seat].isConnectedHuman = true;
        players[seat].ticksBehind = 40;
        players[seat].simulationUpdateTime = 0.01f;
    }
    seats[2].latency = 0.1f;
    seats[7].latency = 0.6f;
    EXPECT_EQ(ServerUpdateState::GetHostTurnTickTarget(players, seats), 10);
}

// With the default tolerance a player 500 ticks behind the host is not lagging and one 501 behind
// is; once somebody lags, anybody behind at all lags, until nobody is.
TEST(ServerUpdateStateTest, TheLagTestDropsItsToleranceWhileAnybodyLags)
{
    ServerUpdateState::Players players;
    ServerUpdateState::Seats seats;
    for (int seat : {0, 1, 2})
    {
        seats[seat].isConnectedHuman = true;
    }
    players[0].lastKnownTick = 2000;
    players[1].lastKnownTick = 1500;
    players[2].lastKnownTick = 1900;
    players[5].lastKnownTick = 0; // a computer player's seat
    bool isLagging = ServerUpdateState::RunLagTest(players, seats, 0, 500, false);
    EXPECT_FALSE(isLagging);

    players[1].lastKnownTick = 1499;
    isLagging = ServerUpdateState::RunLagTest(players, seats, 0, 500, isLagging);
    EXPECT_TRUE(isLagging);
    EXPECT_TRUE(players[1].isLagging);
    EXPECT_FALSE(players[2].isLagging);

    isLagging = ServerUpdateState::RunLagTest(players, seats, 0, 500, isLagging);
    EXPECT_TRUE(players[1].isLagging);
    EXPECT_TRUE(players[2].isLagging) << "behind by 100 ticks while somebody lags";
    EXPECT_FALSE(players[5].isLagging);

    players[1].lastKnownTick = 2000;
    players[2].lastKnownTick = 2000;
    isLagging = ServerUpdateState::RunLagTest(players, seats, 0, 500, isLagging);
    EXPECT_FALSE(isLagging);
    players[1].lastKnownTick = 1600;
    EXPECT_FALSE(ServerUpdateState::RunLagTest(players, seats, 0, 500, isLagging)) << "the tolerance is back";
}

// Ticks behind never go below zero; a report no newer than the last is reported and taken over.
TEST(ServerUpdateStateTest, TickReportsMeasureHowFarBehindAPlayerIs)
{
    PlayerSimulation player;
    player.ReportTick(1000, 900, 0.004f);
    EXPECT_EQ(player.lastKnownTick, 900);
    EXPECT_EQ(player.ticksBehind, 100);
    EXPECT_EQ(player.simulationUpdateTime, 0.004f);
    player.ReportTick(1000, 1100, 0.005f);
    EXPECT_EQ(player.ticksBehind, 0);

    Testing::ExpectedReports reports;
    player.ReportTick(1200, 1000, 0.006f);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"lastKnownTick < _lastKnownTick"}));
    EXPECT_EQ(player.lastKnownTick, 1000);
    EXPECT_EQ(player.ticksBehind, 200);
}

TEST(ServerUpdateStateTest, TheTickTimeAverageKeepsTheLastHundredTicks)
{
    TickTimeHistory history;
    EXPECT_EQ(history.GetAverage(), 0.0f);
    history.Add(0.5f);
    for (int i = 0; i < TickTimeHistory::SIZE; ++i)
    {
        history.Add(0.25f);
    }
    EXPECT_EQ(history.GetAverage(), 0.25f) << "the oldest tick has left the history";
}

} // namespace Yarv
