#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Determinism/ScriptedGame.h"
#include "Tools/Bench/BenchScratchFolder.h"
#include "Tools/Bench/BenchTickMeter.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

namespace
{

// The determinism tests' scripted game, with fights: its 20,000 ticks played whole by its commands
// (commanded 1), beside the same generated galaxy left to its computer players (commanded 0), at the
// game's own checksum settings. The game is measured whole, its start included (Bench::TickMeter:
// ticks a processor second, instructions a tick, the reference ratio). damagedAtEnd counts the ships
// and planets that had been hit by the last tick, firstCombatTick when the first was seen hit and
// killedAtEnd the ships destroyed by another player's: the proof that the commanded game fights.
void BM_ScriptedGameTicks(benchmark::State& state)
{
    const Bench::ScratchFolder folder("calvorin-scripted-bench");
    const bool isCommanding = state.range(0) != 0;
    Determinism::ScriptedGame script;
    Determinism::Harness::Options options = script.MakeOptions(isCommanding);
    options.isSummedEveryTick = false;
    Determinism::Harness harness(options);
    Bench::TickMeter meter;
    for (auto _ : state)
    {
        meter.Measure(Determinism::ScriptedGame::TICK_COUNT, [&harness]
                      { benchmark::DoNotOptimize(harness.RunNewGame(Determinism::ScriptedGame::TICK_COUNT)); });
        state.SetIterationTime(meter.GetSeconds());
    }
    meter.Report(state);
    state.counters["damagedAtEnd"] = script.GetDamagedCount();
    state.counters["firstCombatTick"] = script.GetFirstCombatTick();
    state.counters["killedAtEnd"] = script.GetKillCount();
}
BENCHMARK(BM_ScriptedGameTicks)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("commanded")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

} // namespace

} // namespace Yarv
