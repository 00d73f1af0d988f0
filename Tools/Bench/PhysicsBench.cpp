#include "Engine/Core/Settings.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"
#include "Tools/Bench/BenchTickMeter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace Yarv
{

namespace
{

const EntityDefName SHIP(L"Frigate_Halden_Light");

// A game on the shipped data (its players and its four planets), its planets set 400,000
// apart on a ring of phase lanes, with the game's own checksum rhythm (a galaxy checksum every 50 ticks) rather than
// the harness's every tick: what is measured is the simulation's tick.
class PhysicsBenchGame
{
public:
    PhysicsBenchGame()
    {
        m_pHarness = std::make_unique<Determinism::Harness>(Determinism::Harness::Options());
        Settings::SetInt(SettingIndex::CalculateCheckSumTickFrequency, 50);
        Settings::SetInt(SettingIndex::CalculateCheckSumDetail, 2);
        m_pGame = std::make_unique<Game>();
        m_pGame->Setup();
        m_pGame->CreateGame();
        m_pGame->StartSimulation(4711);
        Determinism::Harness::PlaceShippedData(*m_pGame);
        const EntityList& planets = GetGalaxy().GetEntityListOfType(EntityType::Planet);
        float x = 0.0f;
        for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
        {
            (*i)->GetISpatialModificationPtr()->GetBasis().position = GalaxyPosition() + Vector3(x, 0.0f, 0.0f);
            x += 150000.0f;
            m_Wells.push_back(*i);
        }
        // A ring of phase lanes through the planets, every well explored by every player: routes exist.
        for (size_t i = 0; i < m_Wells.size(); ++i)
        {
            Entity* const pA = m_Wells[i];
            Entity* const pB = m_Wells[(i + 1) % m_Wells.size()];
            Entity* const pLane = GetGalaxy().CreateEntity(EntityDefName(L"PhaseLane"));
            pLane->GetIPlanetConnectionPtr()->SetUp(PlanetConnectionType::PhaseLane, pA, pB);
            pA->GetIOrbitBodyPtr()->AddConnection(pLane);
            pB->GetIOrbitBodyPtr()->AddConnection(pLane);
        }
        for (EntityType::Enum type : {EntityType::Planet, EntityType::Star})
        {
            const EntityList& wells = GetGalaxy().GetEntityListOfType(type);
            for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
            {
                (*i)->GetIOrbitBodyPtr()->SetUpPlayerInfo();
                for (int player = 0; player < PlayerSystem::NORMAL_PLAYER_COUNT; ++player)
                {
                    if (PlayerOrbitBodyInfo* const pInfo = (*i)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player))
                    {
                        pInfo->MarkDetected();
                        pInfo->SetExplored(true);
                    }
                }
            }
        }
    }

    ~PhysicsBenchGame()
    {
        m_pGame->ReleaseGame(false);
        m_pGame->Shutdown();
        m_pGame.reset();
        m_pHarness.reset();
    }

    Game& GetGame() { return *m_pGame; }
    Galaxy& GetGalaxy() { return m_pGame->GetGalaxy(); }
    const std::vector<Entity*>& GetWells() const { return m_Wells; }

    // The ship of that id, or null once it is destroyed and released.
    Entity* GetShip(int entityID)
    {
        Entity* const pEntity = GetGalaxy().GetEntityByID(entityID);
        return pEntity != nullptr && pEntity->GetIOrderPtr() != nullptr ? pEntity : nullptr;
    }

    // A frigate of the player in the well at the offset from it.
    Entity* AddShip(int playerIndex, Entity* pWell, const Vector3& offset)
    {
        Entity* const pShip = GetGalaxy().CreateEntity(SHIP);
        pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(playerIndex, true);
        pShip->GetIChildPtr()->SetParent(pWell);
        pShip->GetISpatialModificationPtr()->GetBasis().position = ISpatial::GetEntityPosition(pWell) + offset;
        return pShip;
    }

    // The ticks of the simulation, tickCount of them in the benchmark's one iteration, each measured on
    // the thread's processor time. Before each tick, what the benchmark keeps going (not measured);
    // after it, whether it is one of the ticks the benchmark times (a battle's ticks in which ships
    // fight, say).
    void Run(benchmark::State& state, int tickCount, const std::function<void(int tick)>& beforeTick,
             const std::function<bool(int tick)>& isTimed = nullptr)
    {
        GetGalaxy().FlushCreatedEntities();
        int32_t checkSum = 0;
        Bench::TickMeter meter;
        // With CALVORIN_BENCH_CHECKSUMS naming a file, every tick's full galaxy checksum goes there,
        // one a line, outside the measured ticks: two builds that must compute the same game compare
        // the files whole, not two figures.
        const char* const pCheckSumPath = std::getenv("CALVORIN_BENCH_CHECKSUMS");
        std::ofstream checkSums;
        if (pCheckSumPath != nullptr && pCheckSumPath[0] != '\0')
        {
            checkSums.open(pCheckSumPath, std::ios::binary | std::ios::trunc);
        }
        for (auto _ : state)
        {
            for (int tick = 0; tick < tickCount; ++tick)
            {
                beforeTick(tick);
                const Bench::TickSample sample = meter.Sample([this] { m_pGame->UpdateSimulation(); });
                if (!isTimed || isTimed(tick))
                {
                    meter.Add(sample, 1);
                }
                else
                {
                    meter.Skip(1);
                }
                if (tick + 1 == CHECKSUM_TICK)
                {
                    checkSum = GetGalaxy().GetCheckSum(true);
                }
                if (checkSums.is_open())
                {
                    checkSums << tick + 1 << ' ' << GetGalaxy().GetCheckSum(true) << '\n';
                }
            }
            state.SetIterationTime(meter.GetSeconds());
        }
        meter.Report(state);
        // The galaxy's full checksum at a fixed tick, whatever the run's length: a change that makes
        // the tick faster must leave it as it was.
        if (tickCount >= CHECKSUM_TICK)
        {
            state.counters["checkSumAtTick2000"] = static_cast<double>(checkSum);
        }
        // And at the run's last tick.
        state.counters["checkSumAtEnd"] = static_cast<double>(GetGalaxy().GetCheckSum(true));
    }

    // The latest time any ship was hit: it moves on in every tick in which ships fight.
    float GetLastTimeAnyShipWasDamaged()
    {
        float latest = 0.0f;
        for (const EntityType::Enum type : {EntityType::Frigate, EntityType::CapitalShip})
        {
            const EntityList& ships = GetGalaxy().GetEntityListOfType(type);
            for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
            {
                if (const IDamage* const pDamage = (*i)->GetIDamagePtr())
                {
                    latest = std::max(latest, pDamage->GetLastTimeDamaged());
                }
            }
        }
        return latest;
    }

private:
    static constexpr int CHECKSUM_TICK = 2000;

    // First, so that it goes last: the game and harness write into it until they go.
    Bench::ScratchFolder m_Folder{"calvorin-physics-bench"};
    std::unique_ptr<Determinism::Harness> m_pHarness;
    std::unique_ptr<Game> m_pGame;
    std::vector<Entity*> m_Wells;
};

// 500 frigates on a ring of radius 20,000 about one planet, sent across to the far side of the ring
// and, every 60 seconds, back again: they fly through one another's paths past the planet, overlapping,
// pushing and detouring. Timed over a fixed count of ticks (the first crossing), so that two builds
// are timed on the same work. Target: at least 5,000 ticks a second (50 times real time) on one core.
void BM_ShipsMovingAndCollidingInOneWell(benchmark::State& state)
{
    PhysicsBenchGame bench;
    const int count = static_cast<int>(state.range(0));
    Entity* const pWell = bench.GetWells().front();
    // By id: frigates of the two players fight as they pass, and the ones destroyed are released.
    std::vector<int> ships;
    std::vector<Vector3> ring;
    for (int i = 0; i < count; ++i)
    {
        const float angle = MathConst::TwoPi() * static_cast<float>(i) / static_cast<float>(count);
        ring.push_back(Vector3(20000.0f * Math::Cos(angle), 0.0f, 20000.0f * Math::Sin(angle)));
        ships.push_back(bench.AddShip(i % 2, pWell, ring.back())->GetEntityID());
    }
    bench.Run(state, 6000,
              [&](int tick)
              {
                  if (tick % 6000 != 0)
                  {
                      return;
                  }
                  const float side = (tick / 6000) % 2 == 0 ? -1.0f : 1.0f;
                  for (size_t i = 0; i < ships.size(); ++i)
                  {
                      if (Entity* const pShip = bench.GetShip(ships[i]))
                      {
                          pShip->GetIOrderPtr()->PushMoveArbitraryOrder(ring[i] * side, pWell, IOrder::Clear);
                      }
                  }
              });
}
BENCHMARK(BM_ShipsMovingAndCollidingInOneWell)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// 2,000 frigates of one player spread over the four planets' wells; every HYPERSPACE_ROUND_TICKS
// half of them jump on to the next planet, 150,000 away: charging, in transit, arriving, and the
// next round setting out. Nothing fights. The ships that reached the next planet are counted as they
// arrive, within the run: proof that the jumps happen. Target: at least 5,000 ticks a second (50
// times real time) on one core.
constexpr int HYPERSPACE_ROUND_TICKS = 3000;
constexpr int HYPERSPACE_RUN_TICKS = 6000;
// Arrivals are looked for this often, outside the measured ticks.
constexpr int ARRIVAL_CHECK_PERIOD = 50;

void BM_GalaxyWithShipsInHyperspace(benchmark::State& state)
{
    PhysicsBenchGame bench;
    const int count = static_cast<int>(state.range(0));
    const std::vector<Entity*>& wells = bench.GetWells();
    std::vector<int> jumpers;
    std::vector<const Entity*> lastWells;
    int arrivals = 0;
    int ordered = 0;
    for (int i = 0; i < count; ++i)
    {
        Entity* const pHome = wells[static_cast<size_t>(i) % wells.size()];
        const float angle = MathConst::TwoPi() * static_cast<float>(i) / static_cast<float>(count);
        Entity* const pShip =
            bench.AddShip(0, pHome, Vector3(20000.0f * Math::Cos(angle), 0.0f, 16000.0f * Math::Sin(angle)));
        if (i % 2 == 0)
        {
            jumpers.push_back(pShip->GetEntityID());
            lastWells.push_back(pHome);
        }
    }
    bench.Run(state, HYPERSPACE_RUN_TICKS,
              [&](int tick)
              {
                  if (tick % ARRIVAL_CHECK_PERIOD == 0)
                  {
                      for (size_t j = 0; j < jumpers.size(); ++j)
                      {
                          Entity* const pShip = bench.GetShip(jumpers[j]);
                          const Entity* const pWell = pShip != nullptr ? IChild::GetEntityOrbitBody(pShip) : nullptr;
                          if (pWell != nullptr && pWell != lastWells[j])
                          {
                              ++arrivals;
                              lastWells[j] = pWell;
                          }
                      }
                  }
                  if (tick % HYPERSPACE_ROUND_TICKS != 0)
                  {
                      return;
                  }
                  for (size_t j = 0; j < jumpers.size(); ++j)
                  {
                      Entity* const pShip = bench.GetShip(jumpers[j]);
                      Entity* const pWell = pShip != nullptr ? IChild::GetEntityOrbitBody(pShip) : nullptr;
                      if (pWell == nullptr || IHyperspace::GetHyperspaceState(pShip) != IHyperspace::STATE_NONE)
                      {
                          continue;
                      }
                      size_t next = 0;
                      while (next < wells.size() && wells[next] != pWell)
                      {
                          ++next;
                      }
                      Entity* const pNext = wells[(next + 1) % wells.size()];
                      pShip->GetIOrderPtr()->PushMoveToleranceOrder(pNext, IMove::GetReachDistance(pShip, pNext),
                                                                    IOrder::Clear);
                      ++ordered;
                  }
              });
    state.counters["jumpsOrdered"] = static_cast<double>(ordered);
    state.counters["arrivals"] = static_cast<double>(arrivals);
}
BENCHMARK(BM_GalaxyWithShipsInHyperspace)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Ships of ten players placed about the four planets, the players taking turns around each ring, so
// that every ship has enemies beside it. Ring after ring at a fixed spacing, each ring filled at a
// fixed spacing along it: however many ships there are, each has as many neighbours as another.
void PlaceFightingShips(PhysicsBenchGame& bench, int count)
{
    constexpr float FIRST_RING_RADIUS = 10000.0f;
    constexpr float RING_SPACING = 400.0f;
    constexpr float SHIP_SPACING = 400.0f;
    const std::vector<Entity*>& wells = bench.GetWells();
    const int perWell = (count + static_cast<int>(wells.size()) - 1) / static_cast<int>(wells.size());
    int placed = 0;
    for (size_t well = 0; well < wells.size() && placed < count; ++well)
    {
        float radius = FIRST_RING_RADIUS;
        int inWell = 0;
        while (inWell < perWell && placed < count)
        {
            const int onRing = std::min(perWell - inWell, static_cast<int>(MathConst::TwoPi() * radius / SHIP_SPACING));
            for (int i = 0; i < onRing && placed < count; ++i, ++inWell, ++placed)
            {
                const float angle = MathConst::TwoPi() * static_cast<float>(i) / static_cast<float>(onRing);
                bench.AddShip(placed % PlayerSystem::NORMAL_PLAYER_COUNT, wells[well],
                              Vector3(radius * Math::Cos(angle), 0.0f, radius * Math::Sin(angle)));
            }
            radius += RING_SPACING;
        }
    }
}

// Runs the fighting galaxy, timing only the ticks in which some ship was hit.
void RunFightingShips(benchmark::State& state, PhysicsBenchGame& bench, int tickCount)
{
    float lastHit = bench.GetLastTimeAnyShipWasDamaged();
    int fightingTicks = 0;
    bench.Run(
        state, tickCount, [](int) {},
        [&](int)
        {
            const float hit = bench.GetLastTimeAnyShipWasDamaged();
            const bool isFighting = hit > lastHit;
            lastHit = hit;
            fightingTicks += isFighting ? 1 : 0;
            return isFighting;
        });
    state.counters["fightingTicks"] = static_cast<double>(fightingTicks);
}

// Ten players, 2,000 frigates fighting in four wells: target acquisition, firing, damage, collisions
// and the ships' own steering, with every ship in reach of enemies. Only the ticks in which ships are
// hit are timed. Target: at most 0.93 M instructions a tick.
// CALVORIN_BENCH_BATTLE_TICKS=<n> (1 to 6,000) runs only the battle's first n ticks: under callgrind
// the whole battle takes the better part of an hour, and a change is measured on its first ticks.
constexpr int BATTLE_TICKS = 6000;

int GetBattleTicks()
{
    const char* const pTicks = std::getenv("CALVORIN_BENCH_BATTLE_TICKS");
    const int ticks = pTicks != nullptr ? std::atoi(pTicks) : 0;
    return ticks > 0 && ticks < BATTLE_TICKS ? ticks : BATTLE_TICKS;
}

void BM_TenPlayersFightingInFourWells(benchmark::State& state)
{
    PhysicsBenchGame bench;
    PlaceFightingShips(bench, static_cast<int>(state.range(0)));
    RunFightingShips(state, bench, GetBattleTicks());
}
BENCHMARK(BM_TenPlayersFightingInFourWells)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The same fight from 1,000 to 8,000 ships at the same density (more rings, not closer ships): the
// cost of a ship's tick should not grow with the galaxy. shipTicksPerReference is the ship-ticks
// done in the time of one reference run, the measure to compare between rows (it falls as the cost
// per ship grows); processorNanosecondsPerShipTick and instructionsPerShipTick say the same on this
// machine. Target: at most 5 % more cost per ship for each doubling.
constexpr int SCALING_TICKS = 1000;

void BM_CostPerShipAtConstantDensity(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    PhysicsBenchGame bench;
    PlaceFightingShips(bench, count);
    RunFightingShips(state, bench, SCALING_TICKS);
    const double ticks = state.counters["ticks"];
    if (ticks > 0.0)
    {
        const double shipTicks = ticks * static_cast<double>(count);
        state.counters["processorNanosecondsPerShipTick"] = 1e9 * ticks / state.counters["ticksPerSecond"] / shipTicks;
        if (state.counters.count("instructionsPerTick") != 0)
        {
            state.counters["instructionsPerShipTick"] = state.counters["instructionsPerTick"] / count;
        }
        if (state.counters.count("ticksPerReference") != 0)
        {
            state.counters["shipTicksPerReference"] = state.counters["ticksPerReference"] * count;
        }
    }
}
BENCHMARK(BM_CostPerShipAtConstantDensity)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->ArgName("ships")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

} // namespace

} // namespace Yarv
