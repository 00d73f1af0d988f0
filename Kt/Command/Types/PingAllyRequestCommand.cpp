#include "Kt/Command/Types/PingAllyRequestCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

PingAllyRequestCommand::PingAllyRequestCommand() : Command(CommandID::PING_ALLY_REQUEST) {}

void PingAllyRequestCommand::Load(Archive& archive)
{
    archive.ReadInt(L"requesteePlayerID", requesteePlayerID);
    archive.ReadInt(L"requesterPlayerID", requesterPlayerID);
    CommandPayload::ReadEnum(archive, L"requestType", requestType);
    archive.ReadInt(L"targetEntityID", targetEntityID);
}

void PingAllyRequestCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"requesteePlayerID", requesteePlayerID);
    archive.WriteInt(L"requesterPlayerID", requesterPlayerID);
    archive.WriteInt(L"requestType", requestType);
    archive.WriteInt(L"targetEntityID", targetEntityID);
}

} // namespace Yarv
