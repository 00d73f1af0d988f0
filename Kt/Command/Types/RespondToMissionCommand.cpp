#include "Kt/Command/Types/RespondToMissionCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

RespondToMissionCommand::RespondToMissionCommand() : Command(CommandID::RESPOND_TO_MISSION) {}

void RespondToMissionCommand::Load(Archive& archive)
{
    CommandPayload::ReadEnum(archive, L"response", response);
    archive.ReadInt(L"sendingPlayerIndex", sendingPlayerIndex);
    archive.ReadInt(L"receivingPlayerIndex", receivingPlayerIndex);
}

void RespondToMissionCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"response", response);
    archive.WriteInt(L"sendingPlayerIndex", sendingPlayerIndex);
    archive.WriteInt(L"receivingPlayerIndex", receivingPlayerIndex);
}

} // namespace Yarv
