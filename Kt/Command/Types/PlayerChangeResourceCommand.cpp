#include "Kt/Command/Types/PlayerChangeResourceCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

PlayerChangeResourceCommand::PlayerChangeResourceCommand() : Command(CommandID::PLAYER_CHANGE_RESOURCE) {}

void PlayerChangeResourceCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadBlock(L"deltaResource", deltaResource);
}

void PlayerChangeResourceCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteBlock(L"deltaResource", deltaResource);
}

} // namespace Yarv
