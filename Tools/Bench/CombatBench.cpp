#include "Engine/Platform/Os.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySystems.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace Yarv
{

namespace
{

constexpr int SHIPS_PER_SIDE = 100;
constexpr int ROWS = 10;
constexpr float SPACING = 300.0f;
// The two formations' fronts stand this far apart: in reach of every gun of the front rows.
constexpr float GAP = 1200.0f;
constexpr int TICKS_PER_BATTLE = 1000;
// The unit AI's battle: 300 ships whose fronts stand out of every gun's reach, so that each ship's
// own order AI has to find a target, close in and turn its guns to bear.
constexpr int UNIT_AI_SHIPS_PER_SIDE = 150;
constexpr float UNIT_AI_GAP = 4000.0f;

// The galaxy's own steps, timed: the unit AI updates (where units choose targets and fire), the
// damage step (where hits pay out and the dead are updated) and all the rest.
class TimedSystems : public GalaxySystems
{
public:
    void RunUpdateStep(Galaxy& galaxy, GalaxyUpdateStep step, const GalaxyStepTime& time) override
    {
        const int64_t start = Platform::GetNanoseconds();
        GalaxySystems::RunUpdateStep(galaxy, step, time);
        const int64_t spent = Platform::GetNanoseconds() - start;
        if (step == GalaxyUpdateStep::AI_UPDATES)
        {
            m_AIUpdates += spent;
        }
        else if (step == GalaxyUpdateStep::DAMAGE || step == GalaxyUpdateStep::DEAD_ENTITIES_LEAVE)
        {
            m_Damage += spent;
        }
    }

    int64_t m_AIUpdates = 0;
    int64_t m_Damage = 0;
};

// Ships of two players at the yellow star of the shipped data, in two blocks ten wide facing each
// other with their fronts the gap apart: Halden battleships, heavy and light frigates against Sorr ones.
class Battle
{
public:
    Battle(int shipsPerSide, float gap)
    {
        m_pHarness = std::make_unique<Determinism::Harness>(Determinism::Harness::Options());
        m_pGame = std::make_unique<Game>();
        m_pGame->Setup();
        m_pGame->CreateGame();
        m_pGame->StartSimulation(4711);
        Determinism::Harness::PlaceShippedData(*m_pGame);
        Galaxy& galaxy = m_pGame->GetGalaxy();
        Entity& star = **galaxy.GetEntityListOfType(EntityType::Star).Begin();
        Determinism::Harness::PrepareWellForBattle(*m_pGame, star);
        const wchar_t* const kinds[2][3] = {
            {L"CapitalShip_Halden_Battleship", L"Frigate_Halden_Heavy", L"Frigate_Halden_Light"},
            {L"CapitalShip_Sorr_Battleship", L"Frigate_Sorr_Heavy", L"Frigate_Sorr_Light"},
        };
        for (int side = 0; side < 2; ++side)
        {
            const float direction = side == 0 ? -1.0f : 1.0f;
            for (int i = 0; i < shipsPerSide; ++i)
            {
                const int row = i / ROWS;
                const int column = i % ROWS;
                // A battleship in every tenth place, heavy and light frigates between.
                const wchar_t* kind = kinds[side][i % 10 == 0 ? 0 : 1 + i % 2];
                const Vector3 offset(direction * (gap * 0.5f + static_cast<float>(row) * SPACING), 0.0f,
                                     (static_cast<float>(column) - ROWS * 0.5f) * SPACING);
                Determinism::Harness::PlaceShip(*m_pGame, star, kind, side, offset, Vector3(-direction, 0.0f, 0.0f));
            }
        }
        galaxy.FlushCreatedEntities();
        galaxy.SetSystems(&m_Systems);
    }

    ~Battle()
    {
        m_pGame->GetGalaxy().SetSystems(nullptr);
        m_pGame->ReleaseGame(false);
        m_pGame->Shutdown();
        m_pGame.reset();
        m_pHarness.reset();
    }

    void Tick()
    {
        m_pGame->GetGalaxy().Update();
        g_TimeSystem.Tick();
    }

    int CountLiving() const
    {
        int living = 0;
        const Galaxy& galaxy = m_pGame->GetGalaxy();
        for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate})
        {
            const EntityList& ships = galaxy.GetEntityListOfType(type);
            for (auto it = ships.Begin(); it != ships.End(); ++it)
            {
                living += IDamage::IsEntityDead(*it) ? 0 : 1;
            }
        }
        return living;
    }

    TimedSystems& GetSystems() { return m_Systems; }

private:
    Bench::ScratchFolder m_Folder{"calvorin-combat-bench"};
    std::unique_ptr<Determinism::Harness> m_pHarness;
    std::unique_ptr<Game> m_pGame;
    TimedSystems m_Systems;
};

// Runs the battle's first ten seconds once per iteration: galaxy ticks per second of the machine and
// how many times faster than real time (100 ticks a second) that is, the shares of the tick spent in
// the unit AI updates (target choice, firing, the automatic decisions and the order routines) and in
// the damage steps, and how many of the ships were still alive at the end.
void RunBattles(benchmark::State& state, int shipsPerSide, float gap)
{
    int64_t total = 0;
    int64_t aiUpdates = 0;
    int64_t damage = 0;
    int64_t ticks = 0;
    int living = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pBattle = std::make_unique<Battle>(shipsPerSide, gap);
        state.ResumeTiming();
        const int64_t start = Platform::GetNanoseconds();
        for (int i = 0; i < TICKS_PER_BATTLE; ++i)
        {
            pBattle->Tick();
        }
        total += Platform::GetNanoseconds() - start;
        ticks += TICKS_PER_BATTLE;
        state.PauseTiming();
        aiUpdates += pBattle->GetSystems().m_AIUpdates;
        damage += pBattle->GetSystems().m_Damage;
        living = pBattle->CountLiving();
        pBattle.reset();
        state.ResumeTiming();
    }
    const double seconds = static_cast<double>(total) * 1e-9;
    state.counters["ticks_per_s"] = static_cast<double>(ticks) / seconds;
    state.counters["x_real_time"] = static_cast<double>(ticks) / seconds / 100.0;
    state.counters["ai_share"] = static_cast<double>(aiUpdates) / static_cast<double>(total);
    state.counters["damage_share"] = static_cast<double>(damage) / static_cast<double>(total);
    state.counters["ships_left"] = living;
    state.SetItemsProcessed(ticks);
}

// 200 ships in reach of each other from the first tick.
void BM_CombatBattleTicks(benchmark::State& state)
{
    RunBattles(state, SHIPS_PER_SIDE, GAP);
}
BENCHMARK(BM_CombatBattleTicks)->Unit(benchmark::kMillisecond)->Iterations(3);

// 300 ships under automatic behaviour only, out of reach at first.
void BM_UnitAIBattleTicks(benchmark::State& state)
{
    RunBattles(state, UNIT_AI_SHIPS_PER_SIDE, UNIT_AI_GAP);
}
BENCHMARK(BM_UnitAIBattleTicks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace Yarv
