#include "Kt/Command/Types/ChangeMarketCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangeMarketCommand::ChangeMarketCommand() : Command(CommandID::CHANGE_MARKET) {}

void ChangeMarketCommand::Load(Archive& archive)
{
    CommandPayload::ReadEnum(archive, L"action", action);
    archive.ReadInt(L"playerIndex", playerIndex);
    CommandPayload::ReadEnum(archive, L"resource", resource);
    archive.ReadFloat(L"value", value);
}

void ChangeMarketCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"action", action);
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteInt(L"resource", resource);
    archive.WriteFloat(L"value", value);
}

} // namespace Yarv
