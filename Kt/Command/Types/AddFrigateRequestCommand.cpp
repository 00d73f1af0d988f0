/*
 * Ties the shared frigate request base to the id for adding.
 */
#include "Kt/Command/Types/AddFrigateRequestCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

AddFrigateRequestCommand::AddFrigateRequestCommand() : FrigateRequestCommandBase(CommandID::ADD_FRIGATE_REQUEST) {}

} // namespace Yarv
