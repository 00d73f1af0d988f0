#include "Kt/Command/Types/ChangePlayerSetupSlotCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangePlayerSetupSlotCommand::ChangePlayerSetupSlotCommand()
    : PlayerSetupSlotCommandBase(CommandID::CHANGE_PLAYER_SETUP_SLOT)
{
}

} // namespace Yarv
