/*
 * Carries a new name for an entity and applies it when the sender owns that entity. Execute
 * narrows down step by step: the entity must exist, belong to the sender and have a name
 * component, and the text is then cleaned before it is set. An unknown entity is ignored silently,
 * while the other two refusals are logged.
 */
#include "Kt/Command/Types/RenameEntityCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IName.h"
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
    // An entity without an owner component is refused just like one that belongs to another
    // player.
    if (owned == nullptr || owned->GetPlayerIndex() != GetSenderPlayerIndex())
    {
        LOG(L"RenameEntityCommand: player %d renames entity %d, which it does not own: ignored.\n",
            GetSenderPlayerIndex(), entityID);
        return;
    }
    // The component is needed for more than setting the name: it also supplies the length limit
    // the text is cut to, which may differ from the size of newName.
    IName* const name = entity->GetINamePtr();
    if (name == nullptr)
    {
        LOG(L"RenameEntityCommand: entity %d has no name to change: ignored.\n", entityID);
        return;
    }
    // The text comes from a peer: it gets no more characters than the rename window allows and no
    // control characters.
    name->SetName(IName::CopyOutsideName(newName.GetText(), name->GetMaxNameLength()).GetText());
}

} // namespace Yarv
