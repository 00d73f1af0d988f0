/*
 * Gives the shared research upgrade base the command id for adding.
 */
#include "Kt/Command/Types/AddResearchUpgradeCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

AddResearchUpgradeCommand::AddResearchUpgradeCommand() : ResearchUpgradeCommandBase(CommandID::ADD_RESEARCH_UPGRADE) {}

} // namespace Yarv
