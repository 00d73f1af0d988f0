#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

SetCapitalShipsMoveToTargetCommand::SetCapitalShipsMoveToTargetCommand()
    : Command(CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET)
{
}

void SetCapitalShipsMoveToTargetCommand::Load(Archive& archive)
{
    archive.ReadInt(L"subSelectedID", subSelectedID);
    CommandPayload::ReadEntityIds(archive, L"MoverIDCount", L"MoverID", moverIDs);
    archive.ReadInt(L"TargetID", targetID);
    archive.ReadBool(L"UseTargetOffset", useTargetOffset);
    archive.ReadVector3(L"TargetOffset", targetOffset);
    archive.ReadBool(L"stopAllOrders", stopAllOrders);
}

void SetCapitalShipsMoveToTargetCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"subSelectedID", subSelectedID);
    CommandPayload::WriteEntityIds(archive, L"MoverIDCount", L"MoverID", moverIDs);
    archive.WriteInt(L"TargetID", targetID);
    archive.WriteBool(L"UseTargetOffset", useTargetOffset);
    archive.WriteVector3(L"TargetOffset", targetOffset);
    archive.WriteBool(L"stopAllOrders", stopAllOrders);
}

} // namespace Yarv
