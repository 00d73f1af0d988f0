#include "Kt/Command/Types/ToggleAutoJoinFleetCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

ToggleAutoJoinFleetCommand::ToggleAutoJoinFleetCommand()
    : EntityListSettingCommandBase(CommandID::TOGGLE_AUTO_JOIN_FLEET)
{
}

} // namespace Yarv
