/*
 * Sends squads to dock and starts the retreat of ships that have a hyperspace interface. The ships
 * are collected on the way, because the fleet step at the end needs the whole group at once.
 */
#include "Kt/Command/Types/SetShipsRetreatCommand.h"

#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Galaxy/Galaxy.h"

#include <vector>

namespace Yarv
{

SetShipsRetreatCommand::SetShipsRetreatCommand() : ShipMoverListCommandBase(CommandID::SET_SHIPS_RETREAT) {}

void SetShipsRetreatCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    std::vector<Entity*> retreating;
    for (EntityIDList::ConstIterator i = moverIDs.Begin(); i != moverIDs.End(); ++i)
    {
        Entity* const pShip = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        // A rejected ship also yields a null order interface, so the one test below covers both
        // cases.
        IOrder* const pOrder = pShip != nullptr ? pShip->GetIOrderPtr() : nullptr;
        if (pOrder == nullptr)
        {
            continue;
        }
        retreating.push_back(pShip);
        // Squads are tested first, so an entity with both interfaces docks and does not start a
        // retreat.
        if (pShip->GetISquadPtr() != nullptr)
        {
            pOrder->PushDockOrder(IOrder::ClearAndLeaveFormation);
        }
        else if (pShip->GetIHyperspacePtr() != nullptr)
        {
            pOrder->StartRetreat();
        }
    }
    // Ships whose fleet leader does not retreat with them leave their fleets.
    IFleetMember::DetachFromFleets(retreating, nullptr);
}

} // namespace Yarv
