#include "Kt/Command/Types/RequestAllianceChangeCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

RequestAllianceChangeCommand::RequestAllianceChangeCommand() : Command(CommandID::REQUEST_ALLIANCE_CHANGE) {}

void RequestAllianceChangeCommand::Load(Archive& archive)
{
    CommandPayload::ReadEnum(archive, L"action", action);
    CommandPayload::ReadPlayerIndex(archive, L"requesterPlayerIndex", requesterPlayerIndex);
    CommandPayload::ReadPlayerIndex(archive, L"requesteePlayerIndex", requesteePlayerIndex);
    CommandPayload::ReadEnum(archive, L"allianceType", allianceType);
    archive.ReadBool(L"isOffering", isOffering);
}

void RequestAllianceChangeCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"action", action);
    CommandPayload::WritePlayerIndex(archive, L"requesterPlayerIndex", requesterPlayerIndex);
    CommandPayload::WritePlayerIndex(archive, L"requesteePlayerIndex", requesteePlayerIndex);
    archive.WriteInt(L"allianceType", allianceType);
    archive.WriteBool(L"isOffering", isOffering);
}

} // namespace Yarv
