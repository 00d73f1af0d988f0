/*
 * Passes the ID for removing a research upgrade to the shared base, which supplies the behaviour.
 */
#include "Kt/Command/Types/RemoveResearchUpgradeCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

RemoveResearchUpgradeCommand::RemoveResearchUpgradeCommand()
    : ResearchUpgradeCommandBase(CommandID::REMOVE_RESEARCH_UPGRADE)
{
}

} // namespace Yarv
