#include "Kt/Command/Types/ChangeCapitalShipQueuedPurchasedLevelCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangeCapitalShipQueuedPurchasedLevelCommand::ChangeCapitalShipQueuedPurchasedLevelCommand()
    : Command(CommandID::CHANGE_CAPITAL_SHIP_QUEUED_PURCHASED_LEVEL)
{
}

void ChangeCapitalShipQueuedPurchasedLevelCommand::Load(Archive& archive)
{
    archive.ReadInt(L"capitalShipID", capitalShipID);
    archive.ReadBool(L"doIncrease", doIncrease);
}

void ChangeCapitalShipQueuedPurchasedLevelCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"capitalShipID", capitalShipID);
    archive.WriteBool(L"doIncrease", doIncrease);
}

} // namespace Yarv
