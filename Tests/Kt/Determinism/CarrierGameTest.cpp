#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangeSquadRequestCommand.h"
#include "Kt/Command/Types/LaunchOrDockSquadCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"

#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// Two squads are asked for at once; each builds a fighter every twelve seconds and its fighters
// launch as they come. The recall falls after the fight and leaves time for the way home.
constexpr int CARRIER_TICKS = 7000;
constexpr int CARRIER_SAVE_TICK = 3000;
constexpr int CARRIER_REQUEST_TICK = 5;
constexpr int CARRIER_RECALL_TICK = 5500;

Entity* FindCarrier(Game& game)
{
    const EntityList& ships = game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
    for (auto it = ships.Begin(); it != ships.End(); ++it)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 0)
        {
            return *it;
        }
    }
    return nullptr;
}

// What the fighters did, seen at every tick of a run.
struct CarrierWatch
{
    int mostFightersOut = 0;
    int fighters = 0;
    int squads = 0;
    int squadsDocking = 0;

    void Look(Game& game)
    {
        int out = 0;
        fighters = 0;
        const EntityList& list = game.GetGalaxy().GetEntityListOfType(EntityType::Fighter);
        for (auto it = list.Begin(); it != list.End(); ++it)
        {
            IFighter* const pFighter = (*it)->GetIFighterPtr();
            if (pFighter == nullptr || IDamage::IsEntityDead(*it))
            {
                continue;
            }
            ++fighters;
            out += pFighter->IsDocked() ? 0 : 1;
        }
        mostFightersOut = std::max(mostFightersOut, out);
        const EntityList& squadList = game.GetGalaxy().GetEntityListOfType(EntityType::Squad);
        squads = squadList.Size();
        squadsDocking = 0;
        for (auto it = squadList.Begin(); it != squadList.End(); ++it)
        {
            squadsDocking += IOrder::GetCurrentOrderType(*it) == OrderType::DOCK ? 1 : 0;
        }
    }
};

void SendCarrierCommands(Game& game, int tick)
{
    Entity* const pCarrier = FindCarrier(game);
    if (pCarrier == nullptr)
    {
        return;
    }
    if (tick == CARRIER_REQUEST_TICK || tick == CARRIER_REQUEST_TICK + 1)
    {
        ChangeSquadRequestCommand request;
        request.squadOwnerIDs.PushBack(pCarrier->GetEntityID());
        request.squadTypeIndex = 0;
        request.delta = 1;
        game.GetCommandSystem().SendCommand(request);
    }
    if (tick == CARRIER_RECALL_TICK)
    {
        LaunchOrDockSquadCommand recall;
        recall.entityIDs.PushBack(pCarrier->GetEntityID());
        recall.squadTypeIndex = 0;
        recall.isLaunch = false;
        game.GetCommandSystem().SendCommand(recall);
    }
}

// A Halden carrier is asked for two squads of interceptors by its player's commands. It builds their
// fighters over time, they launch on their own, and the squads are told to dock. Two runs agree on
// every tick, and so does a run continued from a save taken while the fighters are out.
TEST(CarrierGameTest, SquadsBuiltLaunchedAndRecalledByCommandAlikeInEveryRunAndAcrossASave)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Carrier};
    options.isOrderingShips = false;
    CarrierWatch watch;
    options.script = [&watch](Game& game, int tick)
    {
        SendCarrierCommands(game, tick);
        watch.Look(game);
    };
    CarrierWatch atEnd;
    options.inspectAtEnd = [&atEnd](Game& game) { atEnd.Look(game); };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(CARRIER_TICKS, CARRIER_SAVE_TICK, L"Carrier");
    // Two commands, two squads; each squad gains a fighter every 24 updates of half a second.
    EXPECT_EQ(atEnd.squads, 2);
    EXPECT_GE(atEnd.fighters, 8);
    EXPECT_LE(atEnd.fighters, 12);
    EXPECT_GT(watch.mostFightersOut, 0);
    EXPECT_EQ(atEnd.squadsDocking, 2);
    const CarrierWatch firstEnd = atEnd;

    const CheckSums second = harness.RunNewGame(CARRIER_TICKS);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(Determinism::FirstDifference(first, second), -1);

    const CheckSums continued = harness.ContinueSavedGame(L"Carrier", CARRIER_TICKS);
    ASSERT_EQ(continued.size(), first.size() - CARRIER_SAVE_TICK);
    for (size_t i = 0; i < continued.size(); ++i)
    {
        ASSERT_EQ(continued[i], first[CARRIER_SAVE_TICK + i]) << "tick " << CARRIER_SAVE_TICK + i;
    }
    EXPECT_EQ(atEnd.fighters, firstEnd.fighters);
    EXPECT_EQ(atEnd.squadsDocking, firstEnd.squadsDocking);
}

// One squad of six interceptors, asked for at once: its fighters launch as they are built (one every
// twelve seconds), find the enemy frigate 3000 away and wear it down. Recalled, every fighter flies
// home and docks, so the hangar holds the whole squad again.
TEST(CarrierGameTest, LaunchedFightersReachTheEnemyDealDamageAndAllDockWhenRecalled)
{
    constexpr int recallTick = 3500;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Carrier};
    // No run is compared: the game keeps its own checksum settings instead of summing the whole
    // galaxy on every tick.
    options.isSummedEveryTick = false;
    options.isOrderingShips = false;
    float enemyFullHull = 0.0f;
    float enemyLeastHull = 0.0f;
    int mostOut = 0;
    options.script = [&](Game& game, int tick)
    {
        Entity* const pCarrier = FindCarrier(game);
        if (pCarrier != nullptr && tick == CARRIER_REQUEST_TICK)
        {
            ChangeSquadRequestCommand request;
            request.squadOwnerIDs.PushBack(pCarrier->GetEntityID());
            request.squadTypeIndex = 0;
            request.delta = 1;
            game.GetCommandSystem().SendCommand(request);
        }
        if (pCarrier != nullptr && tick == recallTick)
        {
            LaunchOrDockSquadCommand recall;
            recall.entityIDs.PushBack(pCarrier->GetEntityID());
            recall.squadTypeIndex = 0;
            recall.isLaunch = false;
            game.GetCommandSystem().SendCommand(recall);
        }
        const EntityList& frigates = game.GetGalaxy().GetEntityListOfType(EntityType::Frigate);
        for (auto it = frigates.Begin(); it != frigates.End(); ++it)
        {
            const IDamage& damage = *(*it)->GetIDamagePtr();
            enemyFullHull = damage.GetMaxHullPoints();
            enemyLeastHull = tick == 0 ? enemyFullHull : std::min(enemyLeastHull, damage.GetCurrentHullPoints());
        }
        CarrierWatch watch;
        watch.Look(game);
        mostOut = std::max(mostOut, watch.mostFightersOut);
    };
    int docked = 0;
    int inSquads = 0;
    int squads = 0;
    options.inspectAtEnd = [&](Game& game)
    {
        const ISquadOwner& hangar = *FindCarrier(game)->GetISquadOwnerPtr();
        const EntityList& list = hangar.GetAllSquads();
        squads = list.Size();
        for (auto it = list.Begin(); it != list.End(); ++it)
        {
            const EntityList& fighters = (*it)->GetISquadPtr()->GetFighters();
            inSquads += fighters.Size();
            for (auto f = fighters.Begin(); f != fighters.End(); ++f)
            {
                docked += (*f)->GetIFighterPtr()->IsDocked() ? 1 : 0;
            }
        }
    };
    Harness harness(options);
    harness.RunNewGame(5000);

    EXPECT_GE(mostOut, 2) << "fighters were out together";
    EXPECT_LT(enemyLeastHull, enemyFullHull - 100.0f) << "the fighters hit the enemy";
    ASSERT_EQ(squads, 1);
    EXPECT_GE(inSquads, 3);
    EXPECT_EQ(docked, inSquads) << "every fighter is back in the hangar";
}

} // namespace
} // namespace Yarv
