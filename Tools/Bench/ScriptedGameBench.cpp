#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Determinism/ScriptedGame.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

namespace
{

// The determinism tests' scripted game, its 20,000 ticks played whole by its commands (commanded 1), beside the same
// generated galaxy left to its computer players (commanded 0), at the game's own checksum settings: ticks per second,
// and game time per second of the machine's time (100 ticks are a game second).
void BM_ScriptedGameTicks(benchmark::State& state)
{
    const Bench::ScratchFolder folder("calvorin-scripted-bench");
    const bool isCommanding = state.range(0) != 0;
    Determinism::ScriptedGame script;
    Determinism::Harness::Options options = script.MakeOptions(isCommanding);
    options.isSummedEveryTick = false;
    Determinism::Harness harness(options);
    int64_t ticks = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(harness.RunNewGame(Determinism::ScriptedGame::TICK_COUNT));
        ticks += Determinism::ScriptedGame::TICK_COUNT;
    }
    state.counters["ticksPerSecond"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["timesRealTime"] =
        benchmark::Counter(static_cast<double>(ticks) / 100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptedGameTicks)->Arg(1)->Arg(0)->ArgName("commanded")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

} // namespace Yarv
