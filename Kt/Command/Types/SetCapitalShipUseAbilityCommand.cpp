#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

SetCapitalShipUseAbilityCommand::SetCapitalShipUseAbilityCommand() : Command(CommandID::SET_CAPITAL_SHIP_USE_ABILITY) {}

void SetCapitalShipUseAbilityCommand::Load(Archive& archive)
{
    archive.ReadInt(L"TargetterID", targetterID);
    archive.ReadInt(L"TargetID", targetID);
    CommandPayload::ReadDefName(archive, L"abilityType", abilityType);
    archive.ReadBool(L"m_stopAllOrders", m_stopAllOrders);
    archive.ReadVector3(L"m_offset", m_offset);
}

void SetCapitalShipUseAbilityCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"TargetterID", targetterID);
    archive.WriteInt(L"TargetID", targetID);
    archive.WriteSingleLine(L"abilityType", abilityType);
    archive.WriteBool(L"m_stopAllOrders", m_stopAllOrders);
    archive.WriteVector3(L"m_offset", m_offset);
}

} // namespace Yarv
