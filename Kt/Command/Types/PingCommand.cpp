#include "Kt/Command/Types/PingCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

PingCommand::PingCommand() : Command(CommandID::PING) {}

void PingCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerID", playerID);
    archive.ReadInt(L"entityID", entityID);
}

void PingCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerID", playerID);
    archive.WriteInt(L"entityID", entityID);
}

} // namespace Yarv
