#include "Kt/Command/Types/RenameEntityCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

RenameEntityCommand::RenameEntityCommand() : Command(CommandID::RENAME_ENTITY) {}

void RenameEntityCommand::Load(Archive& archive)
{
    archive.ReadInt(L"EntityID", entityID);
    CommandPayload::ReadText(archive, L"NewName", newName);
}

void RenameEntityCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"EntityID", entityID);
    archive.WriteString(L"NewName", newName.GetText(), newName.BUFFER_SIZE);
}

} // namespace Yarv
