#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

SetCapitalShipsStopCommand::SetCapitalShipsStopCommand() : ShipMoverListCommandBase(CommandID::SET_CAPITAL_SHIPS_STOP)
{
}

} // namespace Yarv
