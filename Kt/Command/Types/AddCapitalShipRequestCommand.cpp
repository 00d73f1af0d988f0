/*
 * Ties the shared capital ship request base to the id for adding.
 */
#include "Kt/Command/Types/AddCapitalShipRequestCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

AddCapitalShipRequestCommand::AddCapitalShipRequestCommand()
    : CapitalShipRequestCommandBase(CommandID::ADD_CAPITAL_SHIP_REQUEST)
{
}

} // namespace Yarv
