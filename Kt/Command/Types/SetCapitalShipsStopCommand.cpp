/*
 * Clears the orders of the listed ships that the sender owns and gives them nothing new to do. The
 * list and its loading and saving come from the base class. A ship that cannot be used does not
 * stop the command: the loop goes on with the next ID.
 */
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"

#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

SetCapitalShipsStopCommand::SetCapitalShipsStopCommand() : ShipMoverListCommandBase(CommandID::SET_CAPITAL_SHIPS_STOP)
{
}

void SetCapitalShipsStopCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    for (EntityIDList::ConstIterator i = moverIDs.Begin(); i != moverIDs.End(); ++i)
    {
        Entity* const pShip = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        if (pShip == nullptr)
        {
            continue;
        }
        IOrder* const pOrder = pShip->GetIOrderPtr();
        if (pOrder == nullptr)
        {
            LOG(L"SetCapitalShipsStopCommand: %s takes no orders: skipped.\n", pShip->GetDebugName().GetText());
            continue;
        }
        // The order interface belongs to this ship alone, so formation mates that are not listed
        // are not addressed here.
        pOrder->ClearOrders();
    }
}

} // namespace Yarv
