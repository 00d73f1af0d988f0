#include "Tests/Kt/Determinism/ScriptedGame.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Galaxy/EntityNamesIndexCheck.h"

#include <algorithm>
#include <cstdio>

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

// Saved along the way, between the steps' commands (none is sent on a multiple of 50): before the
// force meets the raiders, in the middle of the fight and after it.
constexpr int SCRIPTED_SAVE_TICKS[] = {4000, 10000, 16000};
constexpr int MID_FIGHT_SAVE_TICK = 10000;
constexpr int NAMES_CHECK_PERIOD = 10;

std::wstring GetSaveName(int tick)
{
    return L"Scripted-" + std::to_wstring(tick);
}

// The scripted game played whole by its commands: every step's command executes and changes what it
// acts on (the voyage arrives, the attack destroys the raiders), and the same galaxy left without the
// commands plays another game. The force fights: ships are hit, and the two raiders are destroyed
// after the save taken in the middle of the fight. A second run agrees on every tick up to the first
// save, the game saved at several ticks goes on as the uninterrupted one, and its record plays back
// with no mismatch.
TEST(ScriptedGameTest, TheGamePlayedByCommandsActsAndPlaysAlikeAcrossSavesAndItsRecord)
{
    CheckSums first;
    {
        ScriptedGame script;
        Harness::Options options = script.MakeOptions(true);
        const auto play = options.script;
        // Every few ticks, in the new game and in each continued one, the indexes that tell holders
        // of a released entity are held against a walk of every holder.
        Testing::EntityNamesTally seen;
        int damagedAtSave = -1;
        int killsAtSave = -1;
        options.script = [&play, &seen, &script, &damagedAtSave, &killsAtSave](Game& game, int tick)
        {
            if (tick % NAMES_CHECK_PERIOD == 0)
            {
                const Testing::EntityNamesTally tally = Testing::CheckEntityNamesIndexes(game.GetGalaxy());
                seen.abilitiesWithTarget = std::max(seen.abilitiesWithTarget, tally.abilitiesWithTarget);
                seen.unitsNamingEntities = std::max(seen.unitsNamingEntities, tally.unitsNamingEntities);
                seen.attackerTargets = std::max(seen.attackerTargets, tally.attackerTargets);
                seen.moverNames = std::max(seen.moverNames, tally.moverNames);
                seen.buffNames = std::max(seen.buffNames, tally.buffNames);
                seen.entitiesWithDamageAppliers =
                    std::max(seen.entitiesWithDamageAppliers, tally.entitiesWithDamageAppliers);
                for (const std::string& fault : tally.faults)
                {
                    if (seen.faults.size() < 20)
                    {
                        seen.faults.push_back("tick " + std::to_string(tick) + ": " + fault);
                    }
                }
            }
            for (const int saveTick : SCRIPTED_SAVE_TICKS)
            {
                if (tick == saveTick)
                {
                    game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, GetSaveName(tick).c_str(),
                                              game.GetGalaxy(), false);
                }
            }
            play(game, tick);
            if (tick == MID_FIGHT_SAVE_TICK)
            {
                damagedAtSave = script.GetDamagedCount();
                killsAtSave = script.GetKillCount();
            }
        };
        Harness harness(options);
        first = harness.RunNewGame(ScriptedGame::TICK_COUNT, -1, nullptr, L"Scripted");
        ASSERT_EQ(first.size(), static_cast<size_t>(ScriptedGame::TICK_COUNT));
        for (const ScriptedGame::StepOutcome& outcome : script.GetOutcomes())
        {
            SCOPED_TRACE(testing::Message()
                         << "step " << testing::PrintToString(outcome.name) << " at tick " << outcome.tick);
            if (outcome.name == L"dock squads" || outcome.name == L"launch squads")
            {
                // Only where a carrier of the human's holds squads.
                EXPECT_TRUE(!outcome.isSent || outcome.HasActed());
                continue;
            }
            EXPECT_TRUE(outcome.HasActed())
                << "sent " << outcome.isSent << ", measured " << outcome.before << " then " << outcome.after;
        }
        EXPECT_GT(damagedAtSave, 0) << "the fight has begun by the save in its middle";
        EXPECT_LT(killsAtSave, 2) << "and a raider still fights";
        EXPECT_GT(script.GetDamagedCount(), 0);
        EXPECT_GE(script.GetKillCount(), 2) << "both raiders are destroyed";
        EXPECT_GT(script.GetFirstCombatTick(), 0);
        EXPECT_LT(script.GetFirstCombatTick(), MID_FIGHT_SAVE_TICK);
        script.ClearOutcomes();

        // A second game from the seed, as far as the first save: the games continued from the saves
        // and the record's playback below play every later tick again against the first run's.
        const CheckSums second = harness.RunNewGame(SCRIPTED_SAVE_TICKS[0]);
        EXPECT_EQ(FirstDifference(CheckSums(first.begin(), first.begin() + SCRIPTED_SAVE_TICKS[0]), second), -1);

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

        EXPECT_EQ(seen.faults, std::vector<std::string>());
        std::printf("names seen at most at once: %d abilities with a target, %d units naming entities, %d targets "
                    "held, %d names in move segments, %d buff names, %d entities with queued hits\n",
                    seen.abilitiesWithTarget, seen.unitsNamingEntities, seen.attackerTargets, seen.moverNames,
                    seen.buffNames, seen.entitiesWithDamageAppliers);
        EXPECT_GT(seen.abilitiesWithTarget, 0);
        EXPECT_GT(seen.unitsNamingEntities, 0);
        EXPECT_GT(seen.moverNames, 0);
        EXPECT_GT(seen.buffNames, 0);
    }

    // One harness at a time: each holds the program's settings. The first commands part the games at
    // once, so the uncommanded game is played only as far as they must have parted: the rest of it
    // would prove nothing more.
    constexpr int PARTED_BY_TICK = 200;
    ScriptedGame idle;
    Harness alone(idle.MakeOptions(false));
    const CheckSums uncommanded = alone.RunNewGame(PARTED_BY_TICK);
    const int parted = FirstDifference(CheckSums(first.begin(), first.begin() + PARTED_BY_TICK), uncommanded);
    EXPECT_NE(parted, -1);
    EXPECT_LT(parted, PARTED_BY_TICK);
}

} // namespace
} // namespace Yarv
