#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SpawnShips.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

// The order goes out at tick 20; the voyage of the generated map's first capital ship of the local
// player, three phase lanes away, ends before tick 19,000 (it takes about 18,400 ticks: three
// exit legs, three charges and three jumps). The save falls in the middle, between jumps.
constexpr int ORDER_TICK = 20;
constexpr int TICK_COUNT = 19000;
constexpr int SAVE_TICK = 9000;

Entity* FindFirstCapitalShip(Galaxy& galaxy, int playerIndex)
{
    const EntityList& ships = galaxy.GetEntityListOfType(EntityType::CapitalShip);
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex)
        {
            return *i;
        }
    }
    return nullptr;
}

// The first gravity well, in the order of the lanes, exactly three phase lanes from the start and
// no fewer.
Entity* FindWellThreeLanesAway(Entity* pStart)
{
    std::vector<Entity*> seen{pStart};
    std::vector<Entity*> ring{pStart};
    for (int lanes = 0; lanes < 3; ++lanes)
    {
        std::vector<Entity*> next;
        for (Entity* pWell : ring)
        {
            const EntityList& connections = pWell->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
            for (EntityList::ConstIterator i = connections.Begin(); i != connections.End(); ++i)
            {
                Entity* const pOther = (*i)->GetIPlanetConnectionPtr()->GetOtherEndPoint(pWell);
                bool isSeen = false;
                for (const Entity* pSeen : seen)
                {
                    isSeen = isSeen || pSeen == pOther;
                }
                if (pOther != nullptr && !isSeen)
                {
                    seen.push_back(pOther);
                    next.push_back(pOther);
                }
            }
        }
        ring = next;
    }
    return ring.empty() ? nullptr : ring.front();
}

// What one run saw of the voyage.
struct Voyage
{
    int targetID = -1;
    int wellIDAtEnd = -1;
    int hyperspaceStateAtEnd = -1;
    int jumpsSeen = 0;
};

// The local player knows the map (so that the route may cross it) and, at ORDER_TICK, orders its
// first capital ship to the well three lanes from its home by the move command. The last tick notes
// where the ship is.
Harness::Options MakeVoyage(Voyage& voyage)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    // The voyage is the only order the ship gets.
    options.isOrderingShips = false;
    options.script = [&voyage](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        PlayerSystem& players = galaxy.GetPlayerSystem();
        const int playerIndex = players.GetActivePlayerIndex();
        Entity* const pShip = FindFirstCapitalShip(galaxy, playerIndex);
        if (pShip == nullptr)
        {
            return;
        }
        if (tick == 1)
        {
            for (EntityType::Enum type : {EntityType::Planet, EntityType::Star})
            {
                const EntityList& wells = galaxy.GetEntityListOfType(type);
                for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
                {
                    (*i)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex)->MarkDetected();
                }
            }
        }
        if (tick == ORDER_TICK)
        {
            Entity* const pTarget = FindWellThreeLanesAway(IChild::GetEntityOrbitBody(pShip));
            ASSERT_NE(pTarget, nullptr);
            voyage.targetID = pTarget->GetEntityID();
            SetCapitalShipsMoveToTargetCommand move;
            move.moverIDs.PushBack(pShip->GetEntityID());
            move.targetID = pTarget->GetEntityID();
            game.GetCommandSystem().SendCommand(move);
        }
        const int state = IHyperspace::GetHyperspaceState(pShip);
        voyage.jumpsSeen += state == IHyperspace::STATE_CHARGING && voyage.hyperspaceStateAtEnd != state ? 1 : 0;
        voyage.hyperspaceStateAtEnd = state;
        const Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
        voyage.wellIDAtEnd = pWell != nullptr ? pWell->GetEntityID() : -1;
    };
    return options;
}

// A ship ordered from its home well to a well three lanes away flies out of each well, charges,
// jumps and arrives, three times, and ends its voyage at the target.
// Two runs agree on every tick, and so does the game saved between jumps and continued.
TEST(GameVoyageTest, AShipOrderedThreeLanesAwayArrivesAndEveryRunAgrees)
{
    Voyage first;
    CheckSums firstSums;
    {
        Harness harness(MakeVoyage(first));
        firstSums = harness.RunNewGame(TICK_COUNT, SAVE_TICK, L"Voyage");
    }
    ASSERT_NE(first.targetID, -1);
    EXPECT_EQ(first.wellIDAtEnd, first.targetID) << "the ship ends at the well three lanes away";
    EXPECT_EQ(first.hyperspaceStateAtEnd, IHyperspace::STATE_NONE);
    EXPECT_EQ(first.jumpsSeen, 3);

    // One harness at a time: each holds the program's settings. The save stays in the per-user
    // folder of the test's run.
    Voyage second;
    CheckSums secondSums;
    {
        Harness again(MakeVoyage(second));
        secondSums = again.RunNewGame(TICK_COUNT);
    }
    EXPECT_EQ(FirstDifference(firstSums, secondSums), -1);

    Voyage continued;
    CheckSums continuedSums;
    {
        Harness loaded(MakeVoyage(continued));
        continuedSums = loaded.ContinueSavedGame(L"Voyage", TICK_COUNT);
    }
    ASSERT_EQ(continuedSums.size(), static_cast<size_t>(TICK_COUNT - SAVE_TICK));
    EXPECT_EQ(FirstDifference(CheckSums(firstSums.begin() + SAVE_TICK, firstSums.end()), continuedSums), -1);
    EXPECT_EQ(continued.wellIDAtEnd, first.targetID);
}

// Ships a fleet beacon spawns for the local player at a well stand outside it, a jump of the arrival
// delay away, and jump in: they charge, travel and arrive in the well, which ends the beacon's claim
// on them.
TEST(GameVoyageTest, ShipsSpawnedWithAnArrivalDelayJumpIntoTheirWell)
{
    struct Arrival
    {
        int wellID = -1;
        int shipID = -1;
        bool sawCharging = false;
        bool sawTransit = false;
        int stateAtEnd = -1;
        int parentIDAtEnd = -1;
        int spawnTypeAtEnd = 0;
        float distanceAtStart = 0.0f;
    } arrival;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    // No run is compared: the game keeps its own checksum settings instead of summing the whole
    // galaxy on every tick.
    options.isSummedEveryTick = false;
    options.isOrderingShips = false;
    options.script = [&arrival](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        if (tick == ORDER_TICK)
        {
            Entity* const pHome = IChild::GetEntityOrbitBody(FindFirstCapitalShip(galaxy, playerIndex));
            ASSERT_NE(pHome, nullptr);
            SpawnShips fleet;
            SpawnShipsRequiredEntity scout;
            scout.type = L"Frigate_Halden_Scout";
            scout.minCount = 1;
            scout.maxCount = 1;
            fleet.requiredShips.PushBack(scout);
            DynamicVector<Entity*, 1> ships;
            fleet.Spawn(&ships, pHome, playerIndex, 2.0f, 2.0f, 1.0f, 10.0f, HyperspaceSpawnType::FleetBeacon);
            ASSERT_EQ(ships.Size(), 1);
            arrival.wellID = pHome->GetEntityID();
            arrival.shipID = ships[0]->GetEntityID();
            arrival.distanceAtStart = ISpatial::GetDistance(ships[0], pHome, false);
        }
        Entity* const pShip = arrival.shipID != -1 ? galaxy.GetEntityByID(arrival.shipID) : nullptr;
        if (pShip == nullptr)
        {
            return;
        }
        const int state = IHyperspace::GetHyperspaceState(pShip);
        arrival.sawCharging = arrival.sawCharging || state == IHyperspace::STATE_CHARGING;
        arrival.sawTransit = arrival.sawTransit || state == IHyperspace::STATE_HYPERSPACE;
        arrival.stateAtEnd = state;
        const Entity* const pParent = IChild::GetEntityParent(pShip);
        arrival.parentIDAtEnd = pParent != nullptr ? pParent->GetEntityID() : -1;
        arrival.spawnTypeAtEnd = pShip->GetIHyperspacePtr()->GetSpawnType();
    };
    {
        Harness harness(options);
        harness.RunNewGame(4000);
    }
    ASSERT_NE(arrival.shipID, -1);
    EXPECT_GT(arrival.distanceAtStart, 10000.0f) << "placed a jump away";
    EXPECT_TRUE(arrival.sawCharging);
    EXPECT_TRUE(arrival.sawTransit);
    EXPECT_EQ(arrival.stateAtEnd, IHyperspace::STATE_NONE);
    EXPECT_EQ(arrival.parentIDAtEnd, arrival.wellID);
    EXPECT_EQ(arrival.spawnTypeAtEnd, -1) << "the beacon's mark goes with the first arrival";
}

} // namespace
} // namespace Yarv
