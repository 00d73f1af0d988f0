#include "Tests/Kt/Determinism/ScriptedGame.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;
using Determinism::ScriptedGame;

// Saved along the way, between the steps' commands (none is sent on a multiple of 50).
constexpr int SCRIPTED_SAVE_TICKS[] = {4000, 9500, 16000};

std::wstring GetSaveName(int tick)
{
    return L"Scripted-" + std::to_wstring(tick);
}

// The scripted game played whole by its commands: every step's command executes and changes what it
// acts on, and the same galaxy left without the commands plays another game. Two runs agree on
// every tick, the game saved at several ticks goes on as the uninterrupted one, and its record
// plays back with no mismatch.
TEST(ScriptedGameTest, TheGamePlayedByCommandsActsAndPlaysAlikeAcrossSavesAndItsRecord)
{
    CheckSums first;
    {
        ScriptedGame script;
        Harness::Options options = script.MakeOptions(true);
        const auto play = options.script;
        options.script = [&play](Game& game, int tick)
        {
            for (const int saveTick : SCRIPTED_SAVE_TICKS)
            {
                if (tick == saveTick)
                {
                    game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, GetSaveName(tick).c_str(),
                                              game.GetGalaxy(), false);
                }
            }
            play(game, tick);
        };
        Harness harness(options);
        first = harness.RunNewGame(ScriptedGame::TICK_COUNT, -1, nullptr, L"Scripted");
        ASSERT_EQ(first.size(), static_cast<size_t>(ScriptedGame::TICK_COUNT));
        for (const ScriptedGame::StepOutcome& outcome : script.GetOutcomes())
        {
            SCOPED_TRACE(testing::Message()
                         << "step " << testing::PrintToString(outcome.name) << " at tick " << outcome.tick);
            if (outcome.name == L"dock squads" || outcome.name == L"launch squads" || outcome.name == L"ability level")
            {
                // Only where a carrier of the human's holds squads, or its flagship has earned a point.
                EXPECT_TRUE(!outcome.isSent || outcome.HasActed());
                continue;
            }
            EXPECT_TRUE(outcome.HasActed())
                << "sent " << outcome.isSent << ", measured " << outcome.before << " then " << outcome.after;
        }
        script.ClearOutcomes();

        const CheckSums second = harness.RunNewGame(ScriptedGame::TICK_COUNT);
        EXPECT_EQ(FirstDifference(first, second), -1);

        for (const int saveTick : SCRIPTED_SAVE_TICKS)
        {
            SCOPED_TRACE(saveTick);
            const CheckSums continued =
                harness.ContinueSavedGame(GetSaveName(saveTick).c_str(), ScriptedGame::TICK_COUNT);
            ASSERT_EQ(continued.size(), static_cast<size_t>(ScriptedGame::TICK_COUNT - saveTick));
            EXPECT_EQ(FirstDifference(CheckSums(first.begin() + saveTick, first.end()), continued), -1);
        }

        int mismatches = -1;
        const CheckSums played = harness.PlayBackRecord(L"Scripted", mismatches);
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(FirstDifference(first, played), -1);
    }

    // One harness at a time: each holds the program's settings.
    ScriptedGame idle;
    Harness alone(idle.MakeOptions(false));
    const CheckSums uncommanded = alone.RunNewGame(ScriptedGame::TICK_COUNT);
    const int parted = FirstDifference(first, uncommanded);
    EXPECT_NE(parted, -1);
    // The first commands part them at once.
    EXPECT_LT(parted, 200);
}

} // namespace
} // namespace Yarv
