#include "Kt/Command/Types/ToggleAutoAttackCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

ToggleAutoAttackCommand::ToggleAutoAttackCommand() : EntityListSettingCommandBase(CommandID::TOGGLE_AUTO_ATTACK) {}

} // namespace Yarv
