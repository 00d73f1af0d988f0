#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

SetCapitalShipsAttackTargetCommand::SetCapitalShipsAttackTargetCommand()
    : Command(CommandID::SET_CAPITAL_SHIPS_ATTACK_TARGET)
{
}

void SetCapitalShipsAttackTargetCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"EntityIDCount", L"EntityID", attackerIDs);
    CommandPayload::ReadEntityIds(archive, L"TargetIDCount", L"TargetID", targetIDs);
    archive.ReadBool(L"m_stopAllOrders", m_stopAllOrders);
}

void SetCapitalShipsAttackTargetCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"EntityIDCount", L"EntityID", attackerIDs);
    CommandPayload::WriteEntityIds(archive, L"TargetIDCount", L"TargetID", targetIDs);
    archive.WriteBool(L"m_stopAllOrders", m_stopAllOrders);
}

} // namespace Yarv
