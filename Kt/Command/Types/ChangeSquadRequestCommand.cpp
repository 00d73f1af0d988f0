#include "Kt/Command/Types/ChangeSquadRequestCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangeSquadRequestCommand::ChangeSquadRequestCommand() : Command(CommandID::CHANGE_SQUAD_REQUEST) {}

void ChangeSquadRequestCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"squadOwnerIDCount", L"squadOwnerID", squadOwnerIDs);
    archive.ReadInt(L"squadTypeIndex", squadTypeIndex);
    archive.ReadInt(L"delta", delta);
}

void ChangeSquadRequestCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"squadOwnerIDCount", L"squadOwnerID", squadOwnerIDs);
    archive.WriteInt(L"squadTypeIndex", squadTypeIndex);
    archive.WriteInt(L"delta", delta);
}

} // namespace Yarv
