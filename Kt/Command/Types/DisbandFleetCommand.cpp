#include "Kt/Command/Types/DisbandFleetCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

DisbandFleetCommand::DisbandFleetCommand() : Command(CommandID::DISBAND_FLEET) {}

void DisbandFleetCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"ShipIDCount", L"ShipID", shipIDs);
}

void DisbandFleetCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"ShipIDCount", L"ShipID", shipIDs);
}

} // namespace Yarv
