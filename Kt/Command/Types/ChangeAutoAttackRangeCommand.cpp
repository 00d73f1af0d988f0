#include "Kt/Command/Types/ChangeAutoAttackRangeCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangeAutoAttackRangeCommand::ChangeAutoAttackRangeCommand()
    : EntityListSettingCommandBase(CommandID::CHANGE_AUTO_ATTACK_RANGE)
{
}

} // namespace Yarv
