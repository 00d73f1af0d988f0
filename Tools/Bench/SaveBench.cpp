#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/Os.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

constexpr int ENTITY_COUNT = 50000;
constexpr int BENCH_SEATS = 10;

// The kinds of ship that fill the large galaxy, of each player's race: warships, builders and
// carriers, each with the weapons, abilities and squads that it carries.
const wchar_t* const BENCH_SHIP_ROLES[] = {
    L"Frigate_%s_Light",   L"Frigate_%s_Heavy",       L"Frigate_%s_LongRange",     L"Frigate_%s_Carrier",
    L"Frigate_%s_Support", L"Frigate_%s_Constructor", L"CapitalShip_%s_Battleship"};

std::wstring GetBenchRace(const Entity& player)
{
    const std::wstring name = player.GetEntityDef()->GetName().GetText();
    const size_t separator = name.find(L'_');
    return separator == std::wstring::npos ? name : name.substr(separator + 1);
}

std::wstring GetBenchShipName(const wchar_t* role, const std::wstring& race)
{
    std::wstring name = role;
    name.replace(name.find(L"%s"), 2, race);
    return name;
}

// A game on the shipped data whose galaxy holds 50,000 entities, as a long game of ten players
// comes to: the generated "Random-Large" map with every seat taken, then each player's ships of
// every role around its home planet, with what they carry, up to the count. Files go to a
// scratch folder.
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

    ~BenchGame() { Release(); }

    void Release()
    {
        if (m_pGame == nullptr)
        {
            return;
        }
        m_pGame->ReleaseGame(false);
        m_pGame->Shutdown();
        m_pGame.reset();
        m_pHarness.reset();
    }

    void Start()
    {
        m_pGame->CreateGame();
        Determinism::Harness::GenerateGalaxy(*m_pGame, L"Random-Large", GalaxyScenarioFileLocation::BuiltInLarge,
                                             BENCH_SEATS, 4711);
        Galaxy& galaxy = m_pGame->GetGalaxy();
        std::vector<Entity*> homes;
        std::vector<std::wstring> races;
        for (int i = 0; i < BENCH_SEATS; ++i)
        {
            Entity* const pPlayer = galaxy.GetPlayerSystem().GetNormalPlayer(i);
            Entity* const pHome = pPlayer != nullptr ? pPlayer->GetIPlayerPtr()->GetHomePlanet() : nullptr;
            if (pHome != nullptr)
            {
                homes.push_back(pHome);
                races.push_back(GetBenchRace(*pPlayer));
            }
        }
        const Vector3 forward(0.0f, 0.0f, 1.0f);
        for (int ship = 0; galaxy.GetNextEntityID() < ENTITY_COUNT && !homes.empty(); ++ship)
        {
            const int seat = ship % static_cast<int>(homes.size());
            const int place = ship / static_cast<int>(homes.size());
            const int roleCount = static_cast<int>(std::size(BENCH_SHIP_ROLES));
            std::wstring name;
            for (int role = 0; role < roleCount && EntityDefName(name.c_str()).GetIndex() == -1; ++role)
            {
                name = GetBenchShipName(BENCH_SHIP_ROLES[(place + role) % roleCount], races[seat]);
            }
            // In rows well clear of the planet, 400 apart.
            const Vector3 offset(400.0f * static_cast<float>(place % 40 - 20), 0.0f,
                                 12000.0f + 400.0f * static_cast<float>(place / 40));
            Determinism::Harness::PlaceShip(*m_pGame, *homes[seat], name.c_str(), seat, offset, forward);
            galaxy.FlushCreatedEntities();
        }
        m_EntityCount = galaxy.GetNextEntityID();
    }

    Game& GetGame() { return *m_pGame; }
    int GetEntityCount() const { return m_EntityCount; }

private:
    // First, so that it goes last: the game and harness write into it until they go.
    Bench::ScratchFolder m_Folder{"calvorin-save-bench"};
    std::unique_ptr<Determinism::Harness> m_pHarness;
    std::unique_ptr<Game> m_pGame;
    int m_EntityCount = 0;
};

// Building the large galaxy entity by entity and releasing it whole: every addition and removal
// tells the systems and the other entities that hold it, so a cost that grows with the galaxy's
// size per entity shows here first.
void BM_BuildAndReleaseGalaxy(benchmark::State& state)
{
    double buildSeconds = 0.0;
    double releaseSeconds = 0.0;
    int entityCount = 0;
    for (auto _ : state)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        BenchGame bench;
        const Clock::time_point built = Clock::now();
        entityCount = bench.GetEntityCount();
        bench.Release();
        const Clock::time_point released = Clock::now();
        buildSeconds += std::chrono::duration<double>(built - start).count();
        releaseSeconds += std::chrono::duration<double>(released - built).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["entities"] = entityCount;
    state.counters["buildSeconds"] = buildSeconds / iterations;
    state.counters["releaseSeconds"] = releaseSeconds / iterations;
}
BENCHMARK(BM_BuildAndReleaseGalaxy)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    state.SetItemsProcessed(state.iterations() * bench.GetEntityCount());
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
    state.SetItemsProcessed(state.iterations() * bench.GetEntityCount());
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
    state.SetItemsProcessed(state.iterations() * bench.GetEntityCount());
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
