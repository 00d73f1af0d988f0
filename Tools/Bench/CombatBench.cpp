#include "Engine/Platform/ProcessorCounters.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Support/HyperspacePresentation.h"
#include "Kt/Entity/Support/WeaponEffects.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySystems.h"
#include "Kt/Render/Effect/BuffEffectSpawner.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/FlairEffects.h"
#include "Kt/Render/Effect/HyperspaceEffect.h"
#include "Kt/Render/Effect/MeshEffectSpawner.h"
#include "Kt/Render/Effect/WeaponEffectSpawner.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/SeeingEffectView.h"
#include "Tools/Bench/BenchScratchFolder.h"
#include "Tools/Bench/BenchTickMeter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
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
// The carriers' battle: ten carriers with full hangars against a fleet of frigates in one well.
constexpr int CARRIERS = 10;
constexpr int CARRIER_ENEMY_FRIGATES = 30;
constexpr float CARRIER_GAP = 3000.0f;

// The galaxy's own steps, timed on the thread's processor time: the unit AI updates (where units choose targets and
// fire), the damage step (where hits pay out and the dead are updated) and all the rest.
class TimedSystems : public GalaxySystems
{
public:
    void RunUpdateStep(Galaxy& galaxy, GalaxyUpdateStep step, const GalaxyStepTime& time) override
    {
        const int64_t start = Platform::GetThreadProcessorNanoseconds();
        GalaxySystems::RunUpdateStep(galaxy, step, time);
        const int64_t spent = Platform::GetThreadProcessorNanoseconds() - start;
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

// The presenters of a game that draws, installed for the life of a battle: the simulation hands its
// shots, buffs and jumps to the effect system, which steps once a frame outside the timed ticks.
class BattleEffects
{
public:
    BattleEffects()
    {
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(&m_View);
        WeaponEffectPresentation::SetPresenter(&m_Weapons);
        MeshEffectPresentation::SetPresenter(&m_Meshes);
        BuffPresentation::SetPresenter(&m_Buffs);
        HyperspacePresentation::SetPresenter(&g_EffectSystem.GetHyperspaceEffects());
    }
    ~BattleEffects()
    {
        WeaponEffectPresentation::SetPresenter(nullptr);
        MeshEffectPresentation::SetPresenter(nullptr);
        BuffPresentation::SetPresenter(nullptr);
        HyperspacePresentation::SetPresenter(nullptr);
        m_Meshes.StopAll();
        m_Buffs.StopAll();
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(nullptr);
    }
    BattleEffects(const BattleEffects&) = delete;
    BattleEffects& operator=(const BattleEffects&) = delete;

    // One frame of the effects: advanced to the game's tick, started, released.
    static void Frame()
    {
        g_EffectSystem.UpdateToTick(g_TimeSystem.GetTick());
        g_EffectSystem.Render();
    }

private:
    Testing::SeeingEffectView m_View;
    WeaponEffectSpawner m_Weapons;
    MeshEffectSpawner m_Meshes;
    BuffEffectSpawner m_Buffs;
};

// Ships of two players at the yellow star of the shipped data, in two blocks ten wide facing each
// other with their fronts the gap apart: Halden battleships, heavy and light frigates against Sorr ones.
class Battle
{
public:
    Battle(int shipsPerSide, float gap)
    {
        StartGame();
        Galaxy& galaxy = m_pGame->GetGalaxy();
        Entity& star = **galaxy.GetEntityListOfType(EntityType::Star).Begin();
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

    // Carriers of the first player in a row, their hangars full and their fighters about to launch,
    // facing the second player's frigates.
    explicit Battle(int carriers)
    {
        StartGame();
        Galaxy& galaxy = m_pGame->GetGalaxy();
        Entity& star = **galaxy.GetEntityListOfType(EntityType::Star).Begin();
        for (int i = 0; i < carriers; ++i)
        {
            const Vector3 offset(-CARRIER_GAP * 0.5f, 0.0f, (static_cast<float>(i) - carriers * 0.5f) * 2.0f * SPACING);
            Determinism::Harness::PlaceShip(*m_pGame, star, L"CapitalShip_Halden_Carrier", 0, offset,
                                            Vector3(1.0f, 0.0f, 0.0f));
        }
        for (int i = 0; i < CARRIER_ENEMY_FRIGATES; ++i)
        {
            const Vector3 offset(CARRIER_GAP * 0.5f + static_cast<float>(i / ROWS) * SPACING, 0.0f,
                                 (static_cast<float>(i % ROWS) - ROWS * 0.5f) * SPACING);
            Determinism::Harness::PlaceShip(*m_pGame, star, i % 2 == 0 ? L"Frigate_Sorr_Heavy" : L"Frigate_Sorr_Light",
                                            1, offset, Vector3(-1.0f, 0.0f, 0.0f));
        }
        galaxy.FlushCreatedEntities();
        const EntityList& ships = galaxy.GetEntityListOfType(EntityType::CapitalShip);
        for (auto it = ships.Begin(); it != ships.End(); ++it)
        {
            if (ISquadOwner* const pHangar = (*it)->GetISquadOwnerPtr())
            {
                FillHangar(*pHangar);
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

    // The latest time any ship was hit: it moves on in every tick in which ships fight.
    float GetLastTimeAnyShipWasDamaged() const
    {
        float latest = 0.0f;
        const Galaxy& galaxy = m_pGame->GetGalaxy();
        for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate, EntityType::Fighter})
        {
            const EntityList& ships = galaxy.GetEntityListOfType(type);
            for (auto it = ships.Begin(); it != ships.End(); ++it)
            {
                if (const IDamage* const pDamage = (*it)->GetIDamagePtr())
                {
                    latest = std::max(latest, pDamage->GetLastTimeDamaged());
                }
            }
        }
        return latest;
    }

    int CountFightersOut() const
    {
        int out = 0;
        const EntityList& fighters = m_pGame->GetGalaxy().GetEntityListOfType(EntityType::Fighter);
        for (auto it = fighters.Begin(); it != fighters.End(); ++it)
        {
            out += IDamage::IsEntityDead(*it) || (*it)->GetIFighterPtr()->IsDocked() ? 0 : 1;
        }
        return out;
    }

    TimedSystems& GetSystems() { return m_Systems; }

private:
    void StartGame()
    {
        m_pHarness = std::make_unique<Determinism::Harness>(Determinism::Harness::Options());
        m_pGame = std::make_unique<Game>();
        m_pGame->Setup();
        m_pGame->CreateGame();
        m_pGame->StartSimulation(4711);
        Determinism::Harness::PlaceShippedData(*m_pGame);
        Entity& star = **m_pGame->GetGalaxy().GetEntityListOfType(EntityType::Star).Begin();
        Determinism::Harness::PrepareWellForBattle(*m_pGame, star);
    }

    // Every command point asked for, squad types in turn, and every squad built up to its size.
    static void FillHangar(ISquadOwner& hangar)
    {
        for (int type = 0; hangar.GetCanAddSquadRequest(type % ISquadOwner::SQUAD_TYPE_COUNT, false,
                                                        UISimulationContext::Simulation) == CanAddSquadRequest::CanAdd;
             ++type)
        {
            hangar.AddSquadRequest(type % ISquadOwner::SQUAD_TYPE_COUNT);
        }
        for (int update = 0; update < hangar.GetCommandPoints(); ++update)
        {
            hangar.Update(0.0f);
        }
        const EntityList& squads = hangar.GetAllSquads();
        for (auto it = squads.Begin(); it != squads.End(); ++it)
        {
            ISquad& squad = *(*it)->GetISquadPtr();
            while (squad.GetNumRealFighters() < squad.GetMaxNumFighters() && hangar.CreateFighter(*it) != nullptr)
            {
            }
        }
    }

    Bench::ScratchFolder m_Folder{"calvorin-combat-bench"};
    std::unique_ptr<Determinism::Harness> m_pHarness;
    std::unique_ptr<Game> m_pGame;
    TimedSystems m_Systems;
};

// Runs the battle's first ten seconds once per iteration. The ticks in which some ship is hit are
// the ones timed (Bench::TickMeter: ticks a processor second, instructions a tick, the reference
// ratio); beside them, the shares of all the ticks' processor time spent in the unit AI updates
// (target choice, firing, the automatic decisions and the order routines) and in the damage steps,
// how many of the ticks were fighting, how many ships were still alive at the end and how many
// fighters were out.
// With effects, the game's effect presenters are installed as in a game that draws and the effect
// system steps after every tick, untimed: what is timed is what showing the battle costs the
// simulation (the target: at most 10 % more than without), and "effects_made" says how much was shown.
void RunBattles(benchmark::State& state, const std::function<std::unique_ptr<Battle>()>& makeBattle,
                bool isShowingEffects = false)
{
    Bench::TickMeter meter;
    int64_t total = 0;
    int64_t iterationTotal = 0;
    int64_t aiUpdates = 0;
    int64_t damage = 0;
    int fightingTicks = 0;
    int living = 0;
    int fightersOut = 0;
    const int64_t effectsBefore = g_EffectSystem.GetCreatedCount();
    for (auto _ : state)
    {
        std::unique_ptr<BattleEffects> pEffects = isShowingEffects ? std::make_unique<BattleEffects>() : nullptr;
        auto pBattle = makeBattle();
        float lastHit = pBattle->GetLastTimeAnyShipWasDamaged();
        for (int i = 0; i < TICKS_PER_BATTLE; ++i)
        {
            const Bench::TickSample sample = meter.Sample([&pBattle] { pBattle->Tick(); });
            total += sample.nanoseconds;
            iterationTotal += sample.nanoseconds;
            const float hit = pBattle->GetLastTimeAnyShipWasDamaged();
            if (hit > lastHit)
            {
                meter.Add(sample, 1);
                ++fightingTicks;
            }
            else
            {
                meter.Skip(1);
            }
            lastHit = hit;
            if (pEffects != nullptr)
            {
                BattleEffects::Frame();
            }
        }
        aiUpdates += pBattle->GetSystems().m_AIUpdates;
        damage += pBattle->GetSystems().m_Damage;
        living = pBattle->CountLiving();
        fightersOut = pBattle->CountFightersOut();
        state.SetIterationTime(static_cast<double>(iterationTotal) * 1e-9);
        iterationTotal = 0;
        pBattle.reset();
        pEffects.reset();
    }
    meter.Report(state);
    state.counters["effects_made"] = static_cast<double>(g_EffectSystem.GetCreatedCount() - effectsBefore);
    const double all = static_cast<double>(std::max<int64_t>(total, 1));
    state.counters["fightingTicks"] = fightingTicks;
    state.counters["ai_share"] = static_cast<double>(aiUpdates) / all;
    state.counters["damage_share"] = static_cast<double>(damage) / all;
    state.counters["ships_left"] = living;
    state.counters["fighters_out"] = fightersOut;
}

// 200 ships in reach of each other from the first tick.
void BM_CombatBattleTicks(benchmark::State& state)
{
    RunBattles(state, [] { return std::make_unique<Battle>(SHIPS_PER_SIDE, GAP); });
}
BENCHMARK(BM_CombatBattleTicks)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The same battle shown: every shot, hit, buff and jump handed to the effect system as a window would.
void BM_CombatBattleTicksWithEffects(benchmark::State& state)
{
    RunBattles(
        state, [] { return std::make_unique<Battle>(SHIPS_PER_SIDE, GAP); }, true);
}
BENCHMARK(BM_CombatBattleTicksWithEffects)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// 300 ships under automatic behaviour only, out of reach at first.
void BM_UnitAIBattleTicks(benchmark::State& state)
{
    RunBattles(state, [] { return std::make_unique<Battle>(UNIT_AI_SHIPS_PER_SIDE, UNIT_AI_GAP); });
}
BENCHMARK(BM_UnitAIBattleTicks)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Ten carriers launch full hangars at thirty frigates: the fighters' flight, routines and guns.
void BM_CarrierBattleTicks(benchmark::State& state)
{
    RunBattles(state, [] { return std::make_unique<Battle>(CARRIERS); });
}
BENCHMARK(BM_CarrierBattleTicks)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

} // namespace Yarv
