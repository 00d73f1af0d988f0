#include "Kt/Command/Types/ToggleCapitalShipItemCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

ToggleCapitalShipItemCommand::ToggleCapitalShipItemCommand() : Command(CommandID::TOGGLE_CAPITAL_SHIP_ITEM) {}

void ToggleCapitalShipItemCommand::Load(Archive& archive)
{
    archive.ReadInt(L"ShipID", shipID);
    CommandPayload::ReadEnum(archive, L"Item", item);
}

void ToggleCapitalShipItemCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"ShipID", shipID);
    archive.WriteInt(L"Item", item);
}

} // namespace Yarv
