#include "Engine/Core/Settings.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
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

#include <benchmark/benchmark.h>
#include <cstdint>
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

    // The ticks of the simulation, one per iteration; before each, what the benchmark keeps going.
    void Run(benchmark::State& state, const std::function<void(int tick)>& beforeTick)
    {
        GetGalaxy().FlushCreatedEntities();
        int tick = 0;
        int32_t checkSum = 0;
        for (auto _ : state)
        {
            beforeTick(tick++);
            m_pGame->UpdateSimulation();
            if (tick == CHECKSUM_TICK)
            {
                checkSum = GetGalaxy().GetCheckSum(true);
            }
        }
        state.counters["ticksPerSecond"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        // The galaxy's full checksum at a fixed tick, whatever the run's length: a change that makes
        // the tick faster must leave it as it was.
        if (tick >= CHECKSUM_TICK)
        {
            state.counters["checkSumAtTick2000"] = static_cast<double>(checkSum);
        }
        // And at the run's last tick, which a timed run of fixed iterations always reaches.
        state.counters["checkSumAtEnd"] = static_cast<double>(GetGalaxy().GetCheckSum(true));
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
    bench.Run(state,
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
BENCHMARK(BM_ShipsMovingAndCollidingInOneWell)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// 2,000 frigates spread over the four planets' wells; every 120 seconds half of them jump on to the
// next planet, 150,000 away: charging, then in transit for most of the two minutes. Timed over the
// first minute's ticks. Target: at least 5,000 ticks a second on one core.
void BM_GalaxyWithShipsInHyperspace(benchmark::State& state)
{
    PhysicsBenchGame bench;
    const int count = static_cast<int>(state.range(0));
    const std::vector<Entity*>& wells = bench.GetWells();
    std::vector<int> jumpers;
    std::vector<const Entity*> lastWells;
    int arrivals = 0;
    for (int i = 0; i < count; ++i)
    {
        Entity* const pHome = wells[static_cast<size_t>(i) % wells.size()];
        const float angle = MathConst::TwoPi() * static_cast<float>(i) / static_cast<float>(count);
        Entity* const pShip =
            bench.AddShip(i % 10, pHome, Vector3(20000.0f * Math::Cos(angle), 0.0f, 16000.0f * Math::Sin(angle)));
        if (i % 2 == 0)
        {
            jumpers.push_back(pShip->GetEntityID());
            lastWells.push_back(pHome);
        }
    }
    bench.Run(state,
              [&](int tick)
              {
                  if (tick % 12000 != 0)
                  {
                      return;
                  }
                  for (size_t j = 0; j < jumpers.size(); ++j)
                  {
                      Entity* const pShip = bench.GetShip(jumpers[j]);
                      if (pShip == nullptr)
                      {
                          continue;
                      }
                      Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
                      arrivals += pWell != lastWells[j] ? 1 : 0;
                      lastWells[j] = pWell;
                      size_t next = 0;
                      while (next < wells.size() && wells[next] != pWell)
                      {
                          ++next;
                      }
                      if (pWell == nullptr || IHyperspace::GetHyperspaceState(pShip) != IHyperspace::STATE_NONE)
                      {
                          continue;
                      }
                      Entity* const pNext = wells[(next + 1) % wells.size()];
                      pShip->GetIOrderPtr()->PushMoveToleranceOrder(pNext, IMove::GetReachDistance(pShip, pNext),
                                                                    IOrder::Clear);
                  }
              });
    // The ships that reached the next planet by each round's start: proof that the jumps happen.
    state.counters["arrivals"] = static_cast<double>(arrivals);
}
BENCHMARK(BM_GalaxyWithShipsInHyperspace)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(6000);

} // namespace

} // namespace Yarv
