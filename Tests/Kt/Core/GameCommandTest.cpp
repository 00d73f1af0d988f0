/*
 * Runs a single-player game tick by tick and checks when two sent commands execute, and that
 * releasing the game clears what they left behind. Both commands are sent before tick k is run,
 * and the sync error flag is read after each update. The clock is global, so the test sets it back
 * to zero at the end.
 */
#include "Engine/Core/Core.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Command/Types/SyncErrorDetectedCommand.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Galaxy/Galaxy.h"

#include <gtest/gtest.h>

namespace Yarv
{

// A single-player game run by its own updates: a command sent while tick k is the next to run
// executes in tick k + 2, through the same bytes a peer would get.
TEST(GameCommandTest, ASinglePlayerCommandExecutesInTheSecondTickAfterTheNextOne)
{
    Game game;
    game.CreateGame();
    game.StartSimulation(12345);
    game.Update(Core::UPDATE_STEP);
    game.Update(Core::UPDATE_STEP);
    const int k = g_TimeSystem.GetTick();

    SyncErrorDetectedCommand syncError;
    syncError.info.isDetected = true;
    syncError.info.tick = 0;
    game.GetCommandSystem().SendCommand(syncError);
    SetCapitalShipsStopCommand stop;
    game.GetCommandSystem().SendCommand(stop);
    EXPECT_EQ(syncError.GetSenderPlayerIndex(), 0) << "stamped with the local player";

    // Ticks k and k + 1 must leave the flag unset, k + 2 must set it, and k + 3 shows that it
    // stays set.
    for (int tick = k; tick <= k + 3; ++tick)
    {
        ASSERT_EQ(g_TimeSystem.GetTick(), tick);
        game.Update(Core::UPDATE_STEP);
        EXPECT_EQ(game.GetCheckSumSystem().GetSyncErrorInfo().isDetected, tick >= k + 2) << "after tick " << tick;
    }
    CommandSystem& commands = game.GetCommandSystem();
    // Both commands were sent in the same tick, so they share one clump.
    ASSERT_EQ(commands.GetClumpCount(), 1);
    EXPECT_EQ(commands.GetClump(0).executeTick, k + 2);
    EXPECT_EQ(commands.GetExecutedCount(CommandID::SYNC_ERROR_DETECTED), 1);
    EXPECT_EQ(commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_STOP), 1);

    game.ReleaseGame(false);
    EXPECT_EQ(commands.GetClumpCount(), 0);
    EXPECT_FALSE(game.GetCheckSumSystem().GetSyncErrorInfo().isDetected);
    g_TimeSystem.SetGameTime(0, 0.0);
}

} // namespace Yarv
