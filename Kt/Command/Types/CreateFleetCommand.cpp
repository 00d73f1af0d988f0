#include "Kt/Command/Types/CreateFleetCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

CreateFleetCommand::CreateFleetCommand() : Command(CommandID::CREATE_FLEET) {}

void CreateFleetCommand::Load(Archive& archive)
{
    archive.ReadInt(L"leaderID", leaderID);
    CommandPayload::ReadEntityIds(archive, L"ShipIDCount", L"ShipID", shipIDs);
}

void CreateFleetCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"leaderID", leaderID);
    CommandPayload::WriteEntityIds(archive, L"ShipIDCount", L"ShipID", shipIDs);
}

} // namespace Yarv
