#include "Kt/Command/Types/ChangeCohesionRangeCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangeCohesionRangeCommand::ChangeCohesionRangeCommand()
    : EntityListSettingCommandBase(CommandID::CHANGE_COHESION_RANGE)
{
}

} // namespace Yarv
