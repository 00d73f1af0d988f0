#include "Kt/Command/Types/SetShipsRetreatCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

SetShipsRetreatCommand::SetShipsRetreatCommand() : ShipMoverListCommandBase(CommandID::SET_SHIPS_RETREAT) {}

} // namespace Yarv
