#include "Kt/Command/Types/UpdatePlayerClientInfoCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

UpdatePlayerClientInfoCommand::UpdatePlayerClientInfoCommand() : Command(CommandID::UPDATE_PLAYER_CLIENT_INFO) {}

void UpdatePlayerClientInfoCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadBlock(L"clientInfo", clientInfo);
}

void UpdatePlayerClientInfoCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteBlock(L"clientInfo", clientInfo);
}

} // namespace Yarv
