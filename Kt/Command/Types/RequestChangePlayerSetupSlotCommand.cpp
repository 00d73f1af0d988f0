#include "Kt/Command/Types/RequestChangePlayerSetupSlotCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

RequestChangePlayerSetupSlotCommand::RequestChangePlayerSetupSlotCommand()
    : PlayerSetupSlotCommandBase(CommandID::REQUEST_CHANGE_PLAYER_SETUP_SLOT)
{
}

} // namespace Yarv
