/*
 * Passes the ID for removing a capital ship request to the shared base, which supplies the
 * behaviour.
 */
#include "Kt/Command/Types/RemoveCapitalShipRequestCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

RemoveCapitalShipRequestCommand::RemoveCapitalShipRequestCommand()
    : CapitalShipRequestCommandBase(CommandID::REMOVE_CAPITAL_SHIP_REQUEST)
{
}

} // namespace Yarv
