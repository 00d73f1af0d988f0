/*
 * Passes the ID for removing a frigate request to the shared base, which supplies the behaviour.
 */
#include "Kt/Command/Types/RemoveFrigateRequestCommand.h"

#include "Kt/Command/CommandID.h"

namespace Yarv
{

RemoveFrigateRequestCommand::RemoveFrigateRequestCommand()
    : FrigateRequestCommandBase(CommandID::REMOVE_FRIGATE_REQUEST)
{
}

} // namespace Yarv
