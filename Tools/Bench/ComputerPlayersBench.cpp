#include "Engine/Debug/Profiler.h"
#include "Engine/Platform/ProcessorCounters.h"
#include "Kt/AI/PlayerAIProfile.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"
#include "Tools/Bench/BenchTickMeter.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace Yarv
{

namespace
{

constexpr int GAME_TICKS = 30 * 60 * 100;
// The second half hour starts from the save at its start, so that only it is measured.
constexpr const wchar_t* HALF_HOUR_SAVE = L"TenComputerPlayersHalfHour";
constexpr int SEAT_COUNT = 10;

// With CALVORIN_BENCH_GAME_MINUTES set, each measured stretch lasts that many game minutes instead
// of 30 (the second half hour still starts at minute 30): a shorter run to profile or count
// instructions on (scripts/bench --callgrind), whose figures are those of that stretch only.
int GetMeasuredTicks()
{
    const char* const pMinutes = std::getenv("CALVORIN_BENCH_GAME_MINUTES");
    const int minutes = pMinutes != nullptr ? std::atoi(pMinutes) : 0;
    return minutes > 0 && minutes < 30 ? minutes * 60 * 100 : GAME_TICKS;
}

// With CALVORIN_BENCH_CHECKSUMS naming a file, the whole galaxy is summed on every tick and every
// tick's sum goes to the file, one a line: two builds that must play the same game compare the
// files whole. The sums cost time of their own, so such a run's speed is not the game's.
const char* GetCheckSumPath()
{
    const char* const pPath = std::getenv("CALVORIN_BENCH_CHECKSUMS");
    return pPath != nullptr && pPath[0] != '\0' ? pPath : nullptr;
}

void SetUpCheckSums(Determinism::Harness::Options& options)
{
    options.isSummedEveryTick = GetCheckSumPath() != nullptr;
    options.checkSumDetail = 3;
}

void WriteCheckSums(const Determinism::CheckSums& checkSums, int firstTick)
{
    const char* const pPath = GetCheckSumPath();
    if (pPath == nullptr)
    {
        return;
    }
    std::ofstream file(pPath, std::ios::binary | std::ios::trunc);
    for (size_t i = 0; i < checkSums.size(); ++i)
    {
        file << firstTick + static_cast<int>(i) + 1 << ' ' << checkSums[i] << '\n';
    }
}

// The seats' owned planets, and the star bases and mines of the seats in the galaxy.
struct Holdings
{
    std::vector<int> planets = std::vector<int>(SEAT_COUNT, 0);
    int starBases = 0;
    int mines = 0;
};

Holdings CountHoldings(Game& game)
{
    Holdings holdings;
    Galaxy& galaxy = game.GetGalaxy();
    for (int i = 0; i < SEAT_COUNT; ++i)
    {
        if (const Entity* const pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(i))
        {
            holdings.planets[static_cast<size_t>(i)] = pPlayer->GetIPlayerPtr()->GetOwnedPlanets().Size();
        }
    }
    const auto countSeated = [&galaxy](EntityType::Enum type)
    {
        int count = 0;
        const EntityList& entities = galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator it = entities.ConstBegin(); it != entities.ConstEnd(); ++it)
        {
            const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(*it);
            count += owner >= 0 && owner < SEAT_COUNT ? 1 : 0;
        }
        return count;
    };
    holdings.starBases = countSeated(EntityType::StarBase);
    holdings.mines = countSeated(EntityType::SpaceMine);
    return holdings;
}

// The first 30 game minutes of the shipped large random map with ten computer seats and no human,
// at the game's own checksum settings. Bench::TickMeter measures each whole game on the thread's
// processor time: ticks a second, game time a second of the machine's time ("timesRealTime", the
// target is 100), instructions a tick where the processor counts them (scripts/bench --callgrind
// counts them elsewhere) and the reference ratio. The galaxy's generation is measured with the ticks;
// "setUpPercent" says how much of the time it took. Beside them: the share of the time the computer
// players' strategic updates take (PlayerAI::Update: sensors, mission creators, missions,
// build planners), how many seats own more planets than they started with, and the seats' star
// bases and mines at the end.
void BM_TenComputerPlayersFirstHalfHour(benchmark::State& state)
{
    const Bench::ScratchFolder folder("calvorin-computer-players-bench");
    Determinism::Harness::Options options{4711, 1, Determinism::Harness::GalaxyKind::Generated};
    options.mapName = L"Random-Large";
    options.mapLocation = GalaxyScenarioFileLocation::BuiltInLarge;
    options.seatCount = SEAT_COUNT;
    Holdings atStart;
    Holdings atEnd;
    int64_t runStart = 0;
    int64_t setUpNanoseconds = 0;
    // Read before the first tick runs, from the script rather than the set-up: a set-up makes the
    // harness start the game's record over, a second save of the whole galaxy that a game started
    // from the lobby never makes.
    bool isStartCounted = false;
    options.script = [&](Game& game, int)
    {
        if (isStartCounted)
        {
            return;
        }
        isStartCounted = true;
        atStart = CountHoldings(game);
        setUpNanoseconds += Platform::GetThreadProcessorNanoseconds() - runStart;
    };
    int32_t checkSumAtEnd = 0;
    options.inspectAtEnd = [&atEnd, &checkSumAtEnd](Game& game)
    {
        atEnd = CountHoldings(game);
        checkSumAtEnd = game.GetGalaxy().GetCheckSum(true);
    };
    options.humanName = nullptr;
    options.isCommanding = false;
    SetUpCheckSums(options);
    Determinism::Harness harness(options);
    Bench::TickMeter meter;
    int64_t aiTicks = 0;
    int64_t wallTicks = 0;
    const int ticks = GetMeasuredTicks();
    for (auto _ : state)
    {
        const int64_t aiBefore = PlayerAIProfile::GetUpdateTicks();
        const int64_t wallBefore = Profiler::GetTicks();
        isStartCounted = false;
        runStart = Platform::GetThreadProcessorNanoseconds();
        Determinism::CheckSums checkSums;
        const Bench::TickSample sample =
            meter.Sample([&harness, &checkSums, ticks] { checkSums = harness.RunNewGame(ticks); });
        meter.Add(sample, ticks);
        WriteCheckSums(checkSums, 0);
        wallTicks += Profiler::GetTicks() - wallBefore;
        aiTicks += PlayerAIProfile::GetUpdateTicks() - aiBefore;
    }
    meter.Report(state);
    const double seconds = meter.GetSeconds();
    // The player AI's time is measured on the profiler's clock, the machine's time: its share is
    // taken of the runs' time on the same clock.
    state.counters["aiSharePercent"] =
        wallTicks > 0 ? 100.0 * static_cast<double>(aiTicks) / static_cast<double>(wallTicks) : 0.0;
    state.counters["setUpPercent"] =
        seconds > 0.0 ? 100.0 * static_cast<double>(setUpNanoseconds) * 1e-9 / seconds : 0.0;
    int expandedSeats = 0;
    for (int i = 0; i < SEAT_COUNT; ++i)
    {
        expandedSeats += atEnd.planets[static_cast<size_t>(i)] > atStart.planets[static_cast<size_t>(i)] ? 1 : 0;
    }
    state.counters["seatsExpanded"] = expandedSeats;
    state.counters["starBases"] = atEnd.starBases;
    state.counters["mines"] = atEnd.mines;
    // The whole galaxy's checksum at the end: a change meant to make the game faster and nothing
    // else leaves it as it was.
    state.counters["checkSumAtEnd"] = static_cast<double>(checkSumAtEnd);
}
BENCHMARK(BM_TenComputerPlayersFirstHalfHour)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same game's second half hour, game minutes 30 to 60, when the seats have met and their attack
// fleets fight (the target is 50 times real time). The first half hour is played unmeasured and
// saved; the measured part loads that save and plays on (Bench::TickMeter: ticks a processor
// second, instructions a tick where the processor counts them, else under scripts/bench
// --callgrind, and the reference ratio), with the computer players' share of the time beside it.
void BM_TenComputerPlayersSecondHalfHour(benchmark::State& state)
{
    const Bench::ScratchFolder folder("calvorin-computer-players-hour-bench");
    Determinism::Harness::Options options{4711, 1, Determinism::Harness::GalaxyKind::Generated};
    options.mapName = L"Random-Large";
    options.mapLocation = GalaxyScenarioFileLocation::BuiltInLarge;
    options.seatCount = SEAT_COUNT;
    options.humanName = nullptr;
    options.isCommanding = false;
    SetUpCheckSums(options);
    int32_t checkSumAtEnd = 0;
    options.inspectAtEnd = [&checkSumAtEnd](Game& game) { checkSumAtEnd = game.GetGalaxy().GetCheckSum(true); };
    Determinism::Harness harness(options);
    Bench::TickMeter meter;
    int64_t aiTicks = 0;
    double wallSeconds = 0.0;
    const int ticks = GetMeasuredTicks();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(harness.RunNewGame(GAME_TICKS, GAME_TICKS, HALF_HOUR_SAVE));
        const int64_t aiBefore = PlayerAIProfile::GetUpdateTicks();
        const auto start = std::chrono::steady_clock::now();
        Determinism::CheckSums checkSums;
        meter.Measure(ticks, [&harness, &checkSums, ticks]
                      { checkSums = harness.ContinueSavedGame(HALF_HOUR_SAVE, GAME_TICKS + ticks); });
        WriteCheckSums(checkSums, GAME_TICKS);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        aiTicks += PlayerAIProfile::GetUpdateTicks() - aiBefore;
        state.SetIterationTime(meter.GetSeconds());
    }
    meter.Report(state);
    const double aiSeconds = static_cast<double>(Profiler::TicksToMilliseconds(aiTicks)) / 1000.0;
    // The profiler's clock runs on the machine's time, so the share is taken of that.
    state.counters["aiSharePercent"] = wallSeconds > 0.0 ? 100.0 * aiSeconds / wallSeconds : 0.0;
    state.counters["checkSumAtEnd"] = static_cast<double>(checkSumAtEnd);
}
BENCHMARK(BM_TenComputerPlayersSecondHalfHour)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

} // namespace Yarv
