#include "Engine/Debug/Profiler.h"
#include "Kt/AI/PlayerAIProfile.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace Yarv
{

namespace
{

constexpr int GAME_TICKS = 30 * 60 * 100;

// The first 30 game minutes of the shipped large random map with ten computer seats and no human,
// at the game's own checksum settings: ticks per second, game time per second of the machine's time
// (the target is 100), and the share of the machine's time the computer players' strategic updates
// (PlayerAI::Update: sensors, mission creators, missions) take.
void BM_TenComputerPlayersFirstHalfHour(benchmark::State& state)
{
    const Bench::ScratchFolder folder("calvorin-computer-players-bench");
    Determinism::Harness::Options options{4711, 1, Determinism::Harness::GalaxyKind::Generated};
    options.mapName = L"Random-Large";
    options.mapLocation = GalaxyScenarioFileLocation::BuiltInLarge;
    options.seatCount = 10;
    options.humanName = nullptr;
    options.isCommanding = false;
    options.isSummedEveryTick = false;
    Determinism::Harness harness(options);
    int64_t ticks = 0;
    int64_t aiTicks = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const int64_t aiBefore = PlayerAIProfile::GetUpdateTicks();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(harness.RunNewGame(GAME_TICKS));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        aiTicks += PlayerAIProfile::GetUpdateTicks() - aiBefore;
        ticks += GAME_TICKS;
    }
    state.counters["ticksPerSecond"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["timesRealTime"] =
        benchmark::Counter(static_cast<double>(ticks) / 100.0, benchmark::Counter::kIsRate);
    const double aiSeconds = static_cast<double>(Profiler::TicksToMilliseconds(aiTicks)) / 1000.0;
    state.counters["aiSharePercent"] = seconds > 0.0 ? 100.0 * aiSeconds / seconds : 0.0;
}
BENCHMARK(BM_TenComputerPlayersFirstHalfHour)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

} // namespace Yarv
