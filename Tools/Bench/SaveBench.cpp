#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Yarv
{

namespace
{

constexpr int ENTITY_COUNT = 50000;

// A game on the shipped data whose galaxy holds 50,000 entities: the harness's players, stars and
// planets, then debris up to the count. Files go to a scratch folder.
class BenchGame
{
public:
    BenchGame()
    {
        m_pHarness = std::make_unique<Determinism::Harness>(Determinism::Harness::Options());
        m_pGame = std::make_unique<Game>();
        m_pGame->Setup();
        Start();
    }

    ~BenchGame()
    {
        m_pGame->ReleaseGame(false);
        m_pGame->Shutdown();
        m_pGame.reset();
        m_pHarness.reset();
    }

    void Start()
    {
        m_pGame->CreateGame();
        m_pGame->StartSimulation(4711);
        Determinism::Harness::PlaceShippedData(*m_pGame);
        Galaxy& galaxy = m_pGame->GetGalaxy();
        const EntityDefName debris(L"Debris");
        while (galaxy.GetNextEntityID() < ENTITY_COUNT)
        {
            galaxy.CreateEntity(debris);
        }
        galaxy.FlushCreatedEntities();
    }

    Game& GetGame() { return *m_pGame; }

private:
    // First, so that it goes last: the game and harness write into it until they go.
    Bench::ScratchFolder m_Folder{"calvorin-save-bench"};
    std::unique_ptr<Determinism::Harness> m_pHarness;
    std::unique_ptr<Game> m_pGame;
};

void BM_SaveGame(benchmark::State& state)
{
    BenchGame bench;
    Settings::SetInt(SettingIndex::SavedGameFileFormat, static_cast<int>(state.range(0)));
    Game& game = bench.GetGame();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, L"Bench", game.GetGalaxy(), false));
    }
    state.SetItemsProcessed(state.iterations() * ENTITY_COUNT);
}
BENCHMARK(BM_SaveGame)->Arg(1)->Arg(0)->ArgName("text0binary1")->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state)
{
    BenchGame bench;
    Settings::SetInt(SettingIndex::SavedGameFileFormat, static_cast<int>(state.range(0)));
    Game& game = bench.GetGame();
    game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, L"Bench", game.GetGalaxy(), false);
    for (auto _ : state)
    {
        state.PauseTiming();
        game.ReleaseGame(false);
        game.CreateGame();
        state.ResumeTiming();
        benchmark::DoNotOptimize(game.StartSimulationFromSave(GameSaveType::SavedSinglePlayer, L"Bench"));
    }
    state.SetItemsProcessed(state.iterations() * ENTITY_COUNT);
}
BENCHMARK(BM_LoadGame)->Arg(1)->Arg(0)->ArgName("text0binary1")->Unit(benchmark::kMillisecond);

void BM_FullGalaxyCheckSum(benchmark::State& state)
{
    BenchGame bench;
    const Galaxy& galaxy = bench.GetGame().GetGalaxy();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(galaxy.GetCheckSum(true));
    }
    state.SetItemsProcessed(state.iterations() * ENTITY_COUNT);
}
BENCHMARK(BM_FullGalaxyCheckSum)->Unit(benchmark::kMicrosecond);

// Verifying a record: playing it back with the per-tick check, as game seconds verified per
// second of the machine's time.
void BM_VerifyRecord(benchmark::State& state)
{
    const int tickCount = static_cast<int>(state.range(0));
    const Bench::ScratchFolder folder("calvorin-record-bench");
    double gameSeconds = 0.0;
    {
        Determinism::Harness harness({4711, 1});
        harness.RunNewGame(tickCount, -1, nullptr, L"Bench");
        for (auto _ : state)
        {
            int mismatches = 0;
            benchmark::DoNotOptimize(harness.PlayBackRecord(L"Bench", mismatches));
            gameSeconds += tickCount * 0.01;
        }
    }
    state.counters["gameTimeRatio"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyRecord)->Arg(360000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

} // namespace Yarv
