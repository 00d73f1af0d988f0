#include "Kt/Command/Types/MoveToRallyPointCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

MoveToRallyPointCommand::MoveToRallyPointCommand() : Command(CommandID::MOVE_TO_RALLY_POINT) {}

void MoveToRallyPointCommand::Load(Archive& archive)
{
    archive.ReadInt(L"shipBuilderID", shipBuilderID);
    archive.ReadInt(L"rallySettingPlayerIndex", rallySettingPlayerIndex);
    archive.ReadInt(L"targetID", targetID);
    archive.ReadBool(L"useTargetOffset", useTargetOffset);
    archive.ReadVector3(L"targetOffset", targetOffset);
}

void MoveToRallyPointCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"shipBuilderID", shipBuilderID);
    archive.WriteInt(L"rallySettingPlayerIndex", rallySettingPlayerIndex);
    archive.WriteInt(L"targetID", targetID);
    archive.WriteBool(L"useTargetOffset", useTargetOffset);
    archive.WriteVector3(L"targetOffset", targetOffset);
}

} // namespace Yarv
