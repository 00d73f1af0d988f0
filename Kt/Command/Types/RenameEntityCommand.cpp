#include "Kt/Command/Types/RenameEntityCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"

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

void RenameEntityCommand::Execute(Galaxy* galaxy)
{
    Entity* const entity = galaxy != nullptr ? galaxy->GetEntityByID(entityID) : nullptr;
    if (entity == nullptr)
    {
        return;
    }
    const IPlayerOwned* const owned = entity->GetIPlayerOwnedPtr();
    if (owned == nullptr || owned->GetPlayerIndex() != GetSenderPlayerIndex())
    {
        LOG(L"RenameEntityCommand: player %d renames entity %d, which it does not own: ignored.\n",
            GetSenderPlayerIndex(), entityID);
        return;
    }
    ASSERT_TEXT(entity->GetINamePtr() != nullptr, L"pEntity->GetINamePtr() != 0");
    // Placeholder: the entity's IName takes newName here once it holds a name.
}

} // namespace Yarv
