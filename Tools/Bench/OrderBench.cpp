/*
 * Times the AI update system alone, on a scene built through the test harness: one planet and a
 * block of frigates, each with a move order across the planet. All creation and ordering happens
 * before the timed loop. An iteration then advances the global clock by one tick and runs the
 * update between the path finder's begin and end calls; no other part of the simulation tick is
 * run. The benchmark library may call the function several times to settle its iteration count,
 * and each call builds the whole scene again.
 */
#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/AIUpdateSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>

namespace Yarv
{

namespace
{

constexpr int SHIP_COUNT = 2000;
constexpr int SHIP_ROWS = 40;

// The order and move-segment upkeep of one simulation tick for 2,000 ships in one gravity well,
// each flying to its own point of the well: the AI update system's staggered fast order steps (40
// ships a tick, each refreshing and testing its move) and its slow step (one ship a tick, the idle
// and automatic decisions). The target is at most 100 µs a tick on one core.
void BM_OrderUpkeep2000ShipsInOneWell(benchmark::State& state)
{
    // Declared outside the inner block so that it outlives the harness and the game. The block's
    // end destroys those two before the clock is reset below.
    const Bench::ScratchFolder folder("calvorin-order-bench");
    {
        Determinism::Harness harness({});
        Game game;
        game.Setup();
        game.CreateGame();
        game.StartSimulation(1);
        Determinism::Harness::PlaceShippedData(game);
        Galaxy& galaxy = game.GetGalaxy();
        Entity* const pWell = galaxy.CreateEntity(EntityDefName(L"Planet_Barren"));
        galaxy.FlushCreatedEntities();
        pWell->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->MarkDetected();
        for (int i = 0; i < SHIP_COUNT; ++i)
        {
            Entity* const pShip = galaxy.CreateEntity(EntityDefName(L"Frigate_Halden_Light"));
            pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
            pShip->GetIChildPtr()->SetParent(pWell);
            GalaxyBasis basis;
            // Ships fill a grid 150 apart, 40 along x and 50 along z. Ship 41 has remainder 1 and
            // quotient 1, so it stands at x 2650, z 150 from the planet.
            const Vector3 place(2500.0f + 150.0f * static_cast<float>(i % SHIP_ROWS), 0.0f,
                                150.0f * static_cast<float>(i / SHIP_ROWS));
            basis.position = ISpatial::GetEntityPosition(pWell) + place;
            pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        }
        galaxy.FlushCreatedEntities();
        const EntityList& ships = galaxy.GetEntityListOfType(EntityType::Frigate);
        int index = 0;
        for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i, ++index)
        {
            // The mirror image in x of the starting grid, placed by the ship's position in the
            // list and not by its creation number. List place 41 is sent to x -2650, z 150.
            const Vector3 point(-2500.0f - 150.0f * static_cast<float>(index % SHIP_ROWS), 0.0f,
                                150.0f * static_cast<float>(index / SHIP_ROWS));
            (*i)->GetIOrderPtr()->PushMoveArbitraryOrder(point, pWell, IOrder::ClearAndLeaveFormation);
        }
        AIUpdateSystem& aiUpdates = galaxy.GetAIUpdateSystem();
        int tick = g_TimeSystem.GetTick();
        for (auto _ : state)
        {
            ++tick;
            // Computed from the tick number instead of added up, so rounding errors do not build
            // up over a long run.
            g_TimeSystem.SetGameTime(tick, static_cast<double>(tick) * TimeSystem::TICK_SECONDS);
            galaxy.GetPathFinder().BeginGalaxyUpdate();
            aiUpdates.Update();
            galaxy.GetPathFinder().EndGalaxyUpdate();
        }
        int moving = 0;
        for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
        {
            // Counted after timing, as a check on the run: ships whose segment list is empty no
            // longer give the update a move to refresh.
            moving += (*i)->GetIMovePtr()->IsSegmentListEmpty() ? 0 : 1;
        }
        state.counters["moving"] = static_cast<double>(moving);
        game.ReleaseGame(false);
        game.Shutdown();
    }
    // The clock is global, so it is put back to zero for whichever benchmark runs next in this
    // process.
    g_TimeSystem.SetGameTime(0, 0.0);
}
BENCHMARK(BM_OrderUpkeep2000ShipsInOneWell)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Yarv
