#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Command/Types/SetGroupHyperspaceStateCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

constexpr int FORMATION_ORDER_TICK = 20;
constexpr int FORMATION_TICK_COUNT = 9000;
constexpr int FORMATION_SAVE_TICK = 3000;

// The local player's capital ships and frigates at the well of its first capital ship.
std::vector<Entity*> FindHomeFleet(Galaxy& galaxy, int playerIndex)
{
    std::vector<Entity*> ships;
    const Entity* pHome = nullptr;
    for (EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate})
    {
        const EntityList& list = galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) != playerIndex)
            {
                continue;
            }
            pHome = pHome != nullptr ? pHome : IChild::GetEntityOrbitBody(*i);
            if (IChild::GetEntityOrbitBody(*i) == pHome)
            {
                ships.push_back(*i);
            }
        }
    }
    return ships;
}

Entity* FindNeighbourWell(Entity* pWell)
{
    const EntityList& connections = pWell->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
    return connections.Size() > 0 ? (*connections.Begin())->GetIPlanetConnectionPtr()->GetOtherEndPoint(pWell)
                                  : nullptr;
}

struct FormationVoyage
{
    std::vector<int> shipIDs;
    std::vector<int> memberIDs;
    int targetID = -1;
    int leaderID = -1;
    // Per member: the first tick it turned for its jump, and the first it charged.
    std::vector<int> turnTicks;
    std::vector<int> chargeTicks;
    // The first tick all the members stood in normal space at the target, and how many of them were
    // still in the formation then.
    int arrivalTick = -1;
    int shipsInFormationAtArrival = 0;
};

// At FORMATION_ORDER_TICK the local player's home fleet is told to wait for each other before
// jumping and ordered by the move command to the first neighbouring well.
Harness::Options MakeFormationVoyage(FormationVoyage& voyage)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.isOrderingShips = false;
    options.script = [&voyage](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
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
        if (tick == FORMATION_ORDER_TICK)
        {
            const std::vector<Entity*> fleet = FindHomeFleet(galaxy, playerIndex);
            ASSERT_GE(fleet.size(), 3u);
            Entity* const pTarget = FindNeighbourWell(IChild::GetEntityOrbitBody(fleet.front()));
            ASSERT_NE(pTarget, nullptr);
            voyage.targetID = pTarget->GetEntityID();
            SetGroupHyperspaceStateCommand together;
            SetCapitalShipsMoveToTargetCommand move;
            for (const Entity* pShip : fleet)
            {
                voyage.shipIDs.push_back(pShip->GetEntityID());
                together.entityIDs.PushBack(pShip->GetEntityID());
                move.moverIDs.PushBack(pShip->GetEntityID());
            }
            together.isEnabled = true;
            move.targetID = pTarget->GetEntityID();
            game.GetCommandSystem().SendCommand(together);
            game.GetCommandSystem().SendCommand(move);
        }
        if (voyage.shipIDs.empty() || voyage.arrivalTick != -1)
        {
            return;
        }
        if (voyage.leaderID == -1)
        {
            // The formation the move command formed; a ship that cannot follow the order (the
            // module constructor keeps to its own work) is left out of it.
            const Entity* const pFirst = galaxy.GetEntityByID(voyage.shipIDs.front());
            const Entity* const pFormation = IFormationMember::GetEntityFormation(pFirst);
            if (pFormation == nullptr)
            {
                return;
            }
            voyage.leaderID = pFormation->GetIFormationPtr()->GetLeader()->GetEntityID();
            voyage.memberIDs.clear();
            const EntityList& members = pFormation->GetIFormationPtr()->GetShips();
            for (EntityList::ConstIterator i = members.Begin(); i != members.End(); ++i)
            {
                voyage.memberIDs.push_back((*i)->GetEntityID());
            }
        }
        std::vector<Entity*> ships;
        for (const int id : voyage.memberIDs)
        {
            ships.push_back(galaxy.GetEntityByID(id));
        }
        const Entity* const pLeader = galaxy.GetEntityByID(voyage.leaderID);
        voyage.turnTicks.resize(ships.size(), -1);
        voyage.chargeTicks.resize(ships.size(), -1);
        for (size_t i = 0; i < ships.size(); ++i)
        {
            const IMove::MoveSegment* const pFront = ships[i]->GetIMovePtr()->GetCurrentMoveSegment();
            if (voyage.turnTicks[i] == -1 && pFront != nullptr && pFront->m_rotateToCharge)
            {
                voyage.turnTicks[i] = tick;
            }
            if (voyage.chargeTicks[i] == -1 && IHyperspace::GetHyperspaceState(ships[i]) != IHyperspace::STATE_NONE)
            {
                voyage.chargeTicks[i] = tick;
            }
        }
        const bool isEveryoneThere =
            std::all_of(ships.begin(), ships.end(),
                        [&voyage](const Entity* pShip)
                        {
                            const Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
                            return pWell != nullptr && pWell->GetEntityID() == voyage.targetID &&
                                   IHyperspace::GetHyperspaceState(pShip) == IHyperspace::STATE_NONE;
                        });
        if (!isEveryoneThere)
        {
            return;
        }
        voyage.arrivalTick = tick;
        for (const Entity* pShip : ships)
        {
            const IFormationMember* const pMember = pShip->GetIFormationMemberPtr();
            voyage.shipsInFormationAtArrival += pMember->GetFormationLeader() == pLeader ? 1 : 0;
        }
    };
    return options;
}

// The home fleet ordered one lane away forms one formation, whose members wait for each other at
// the edge of the well (the quick frigates for the slow capital ships), charge together, jump and
// arrive still in formation. Two runs agree on every tick, and so does the game saved on the way
// and continued.
TEST(GameFormationTest, AFleetOrderedAcrossALaneArrivesInFormationAlikeInEveryRun)
{
    FormationVoyage first;
    CheckSums firstSums;
    {
        Harness harness(MakeFormationVoyage(first));
        firstSums = harness.RunNewGame(FORMATION_TICK_COUNT, FORMATION_SAVE_TICK, L"FormationVoyage");
    }
    ASSERT_NE(first.targetID, -1);
    ASSERT_NE(first.arrivalTick, -1) << "every ship reaches the neighbouring well";
    EXPECT_GE(first.memberIDs.size(), 3u);
    EXPECT_EQ(first.shipsInFormationAtArrival, static_cast<int>(first.memberIDs.size()));
    // The quick frigates turn for the jump long before the slow capital ships, and wait for them.
    ASSERT_EQ(first.turnTicks.size(), first.memberIDs.size());
    const auto [firstTurn, lastTurn] = std::minmax_element(first.turnTicks.begin(), first.turnTicks.end());
    const auto [firstCharge, lastCharge] = std::minmax_element(first.chargeTicks.begin(), first.chargeTicks.end());
    EXPECT_NE(*firstTurn, -1);
    EXPECT_GT(*lastTurn - *firstTurn, 1000);
    EXPECT_NE(*firstCharge, -1);
    EXPECT_LE(*lastCharge - *firstCharge, 50) << "the formation charges together";
    EXPECT_GE(*firstCharge, *lastTurn);

    FormationVoyage second;
    CheckSums secondSums;
    {
        Harness again(MakeFormationVoyage(second));
        secondSums = again.RunNewGame(FORMATION_TICK_COUNT);
    }
    EXPECT_EQ(FirstDifference(firstSums, secondSums), -1);
    EXPECT_EQ(second.arrivalTick, first.arrivalTick);

    FormationVoyage continued;
    CheckSums continuedSums;
    {
        Harness loaded(MakeFormationVoyage(continued));
        continuedSums = loaded.ContinueSavedGame(L"FormationVoyage", FORMATION_TICK_COUNT);
    }
    ASSERT_EQ(continuedSums.size(), static_cast<size_t>(FORMATION_TICK_COUNT - FORMATION_SAVE_TICK));
    EXPECT_EQ(FirstDifference(CheckSums(firstSums.begin() + FORMATION_SAVE_TICK, firstSums.end()), continuedSums), -1);
}

} // namespace
} // namespace Yarv
