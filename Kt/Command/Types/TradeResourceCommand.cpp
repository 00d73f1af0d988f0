#include "Kt/Command/Types/TradeResourceCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

TradeResourceCommand::TradeResourceCommand() : Command(CommandID::TRADE_RESOURCE) {}

void TradeResourceCommand::Load(Archive& archive)
{
    CommandPayload::ReadPlayerIndex(archive, L"traderPlayerIndex", traderPlayerIndex);
    archive.ReadInt(L"tradeePlayerIndex", tradeePlayerIndex);
    CommandPayload::ReadEnum(archive, L"resource", resource);
    archive.ReadFloat(L"delta", delta);
}

void TradeResourceCommand::Save(Archive& archive) const
{
    CommandPayload::WritePlayerIndex(archive, L"traderPlayerIndex", traderPlayerIndex);
    archive.WriteInt(L"tradeePlayerIndex", tradeePlayerIndex);
    archive.WriteInt(L"resource", resource);
    archive.WriteFloat(L"delta", delta);
}

} // namespace Yarv
