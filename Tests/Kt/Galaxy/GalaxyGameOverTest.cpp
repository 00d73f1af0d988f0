/*
 * Checks the rules for winning and losing on states filled in by hand, with no galaxy behind them.
 * Each test sets up seats, planets, treaties and points in a State, calls Decide, which writes
 * each player's result and kind back into that State, and compares them. The last test covers
 * IsCheckTick, which tells on which ticks the game is to be judged.
 */
#include "Kt/Galaxy/GalaxyGameOver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using G = GalaxyGameOver;

struct Case
{
    const char* name;
    std::vector<int> planets;               // per seated player; -1 marks a player who has left
    std::vector<std::pair<int, int>> peace; // mutual treaties
    // A setting's value, not a head count: at 1 two allies win together, while three still play on
    // at 4 and win at 5.
    int numberOfVictors;
    // When set, a player without planets is not defeated as long as an ally still holds some, as
    // the two rows with {0, 4, 2} show.
    bool areTeamsLocked;
    std::vector<int> results; // G::UNDECIDED, G::WON, G::LOST per seated player
};

// Defeats come first, then the alliance that is left wins when the number of victors allows it.
TEST(GalaxyGameOverTest, DecidesVictoryAndDefeatByTheTable)
{
    const Case cases[] = {
        {"last player standing", {3, 0, 0}, {}, 0, false, {G::WON, G::LOST, G::LOST}},
        {"two rivals play on", {3, 2}, {}, 0, false, {G::UNDECIDED, G::UNDECIDED}},
        {"two allies, victors One", {3, 2, 0}, {{0, 1}}, 0, false, {G::UNDECIDED, G::UNDECIDED, G::LOST}},
        {"two allies, victors Two", {3, 2, 0}, {{0, 1}}, 1, false, {G::WON, G::WON, G::LOST}},
        {"two allies, victors Locked", {3, 2, 0}, {{0, 1}}, G::VICTORS_LOCKED, false, {G::WON, G::WON, G::LOST}},
        {"three allies need Six",
         {1, 1, 1},
         {{0, 1}, {0, 2}, {1, 2}},
         4,
         false,
         {G::UNDECIDED, G::UNDECIDED, G::UNDECIDED}},
        {"three allies with Six", {1, 1, 1}, {{0, 1}, {0, 2}, {1, 2}}, 5, false, {G::WON, G::WON, G::WON}},
        {"no planets, teams open", {0, 4, 2}, {{0, 1}}, 0, false, {G::LOST, G::UNDECIDED, G::UNDECIDED}},
        {"no planets, teams locked", {0, 4, 2}, {{0, 1}}, 0, true, {G::UNDECIDED, G::UNDECIDED, G::UNDECIDED}},
        {"a human who left blocks nothing", {3, -1}, {}, 0, false, {G::WON, G::UNDECIDED}},
    };
    for (const Case& c : cases)
    {
        G::State state;
        state.numberOfVictors = c.numberOfVictors;
        state.areTeamsLocked = c.areTeamsLocked;
        for (int i = 0; i < static_cast<int>(c.planets.size()); ++i)
        {
            G::Player& player = state.players[i];
            player.isSlotInUse = true;
            player.isInPlay = true;
            player.isActive = c.planets[i] >= 0;
            // A player who has left gets one planet, so that it is the inactive flag and not a
            // lack of planets that is tested. Such a player stays undecided and does not keep the
            // other from winning.
            player.ownedPlanets = c.planets[i] < 0 ? 1 : c.planets[i];
        }
        for (const auto& [a, b] : c.peace)
        {
            // Set in both directions, because a treaty counts here as mutual.
            state.isAtPeace[a][b] = true;
            state.isAtPeace[b][a] = true;
        }
        G::Decide(state);
        for (int i = 0; i < static_cast<int>(c.results.size()); ++i)
        {
            EXPECT_EQ(state.players[i].result, c.results[i]) << c.name << ", player " << i;
        }
    }
}

TEST(GalaxyGameOverTest, DiplomaticWinnerSharesWithPartnersAndTheRestLose)
{
    G::State state;
    state.isDiplomaticVictoryEnabled = true;
    for (int i = 0; i < 4; ++i)
    {
        // Filled by position: three flags, planets, diplomatic points, threshold, result and kind.
        // A new field in Player shifts these values.
        state.players[i] = G::Player{true, true, true, 2, 0, 100, G::UNDECIDED, G::KIND_NONE};
    }
    // 150 points pass the threshold of 100. Player 3 has no points and wins through the treaty
    // with player 2 alone.
    state.players[2].diplomaticPoints = 150;
    state.isAtPeace[2][3] = state.isAtPeace[3][2] = true;
    G::Decide(state);
    const int results[] = {G::LOST, G::LOST, G::WON, G::WON};
    const int kinds[] = {G::LOST_TO_DIPLOMACY, G::LOST_TO_DIPLOMACY, G::WIN_DIPLOMATIC, G::WIN_DIPLOMATIC};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(state.players[i].result, results[i]) << i;
        EXPECT_EQ(state.players[i].kind, kinds[i]) << i;
    }
    // Decided players stay decided.
    state.players[2].ownedPlanets = 0;
    // With no planets left, player 2 would now be defeated if still undecided. The second call
    // works on the same state and must leave the earlier result as it is.
    G::Decide(state);
    EXPECT_EQ(state.players[2].result, G::WON);
}

// A player wins diplomatically once its points are at least the threshold, to the fraction: with
// three seats at 2.5 points each the threshold is 7.5, and 7.2 points fall short of it.
TEST(GalaxyGameOverTest, DiplomaticPointsWinOnlyFromTheThresholdOn)
{
    // The rows around 7.5 would fail if points or threshold were cut to whole numbers: 7.2 and
    // 7.49 would then both count as 7 of 7.
    const struct
    {
        float points;
        float threshold;
        bool wins;
    } cases[] = {
        {0.0f, 20.0f, false}, {19.99f, 20.0f, false}, {20.0f, 20.0f, true}, {31.5f, 20.0f, true},
        {7.2f, 7.5f, false},  {7.49f, 7.5f, false},   {7.5f, 7.5f, true},
    };
    for (const auto& c : cases)
    {
        G::State state;
        state.isDiplomaticVictoryEnabled = true;
        for (int i = 0; i < 3; ++i)
        {
            state.players[i] = G::Player{true, true, true, 2, 0.0f, c.threshold, G::UNDECIDED, G::KIND_NONE};
        }
        state.players[0].diplomaticPoints = c.points;
        G::Decide(state);
        EXPECT_EQ(state.players[0].result, c.wins ? G::WON : G::UNDECIDED) << c.points << " of " << c.threshold;
        // No treaties are set, so one player's win means defeat for the others.
        EXPECT_EQ(state.players[1].result, c.wins ? G::LOST : G::UNDECIDED) << c.points << " of " << c.threshold;
    }
}

TEST(GalaxyGameOverTest, ChecksOnlyOnEveryHundredthTickOfARealGame)
{
    // The first call passes, and each further one changes a single argument of it, so each
    // condition is seen to block the check by itself. 250 fails because it is no multiple of 100.
    EXPECT_TRUE(G::IsCheckTick(200, false, -1, false));
    EXPECT_FALSE(G::IsCheckTick(250, false, -1, false));
    EXPECT_FALSE(G::IsCheckTick(200, true, -1, false));
    EXPECT_FALSE(G::IsCheckTick(200, false, 0, false));
    EXPECT_FALSE(G::IsCheckTick(200, false, -1, true));
}

} // namespace
} // namespace Yarv
