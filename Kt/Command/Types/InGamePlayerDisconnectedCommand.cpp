#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

InGamePlayerDisconnectedCommand::InGamePlayerDisconnectedCommand() : Command(CommandID::IN_GAME_PLAYER_DISCONNECTED) {}

void InGamePlayerDisconnectedCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadBool(L"isForSurrender", isForSurrender);
}

void InGamePlayerDisconnectedCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteBool(L"isForSurrender", isForSurrender);
}

} // namespace Yarv
