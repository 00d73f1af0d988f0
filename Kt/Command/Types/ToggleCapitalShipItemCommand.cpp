#include "Kt/Command/Types/ToggleCapitalShipItemCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/Types/CapitalShipCommandTarget.h"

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

void ToggleCapitalShipItemCommand::Execute(Galaxy* galaxy)
{
    ICapitalShip* const pShip =
        FindCommandedCapitalShip(galaxy, shipID, GetSenderPlayerIndex(), L"ToggleCapitalShipItemCommand");
    if (pShip == nullptr)
    {
        return;
    }
    // Item 0, the automatic spending of ability points, is the only one; any other comes from a
    // broken or hostile peer and changes nothing.
    if (item != 0)
    {
        LOG(L"ToggleCapitalShipItemCommand: unknown item %d: ignored.\n", item);
        return;
    }
    pShip->ToggleAutoSpendAbilityPoints();
}

} // namespace Yarv
