#include "Kt/Command/CommandEntities.h"

#include "Engine/Debug/Report.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

namespace CommandEntities
{

Entity* GetSenderOwnedEntity(Galaxy& galaxy, const Command& command, int entityID)
{
    Entity* const pEntity = galaxy.GetEntityByID(entityID);
    return pEntity != nullptr && IsOwnedBySender(*pEntity, command) ? pEntity : nullptr;
}

bool IsOwnedBySender(const Entity& entity, const Command& command)
{
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
    if (ownerIndex != -1 && ownerIndex == command.GetSenderPlayerIndex())
    {
        return true;
    }
    LOG(L"%s: player %d names %s, which belongs to player %d: skipped.\n", CommandID::GetName(command.GetCommandId()),
        command.GetSenderPlayerIndex(), entity.GetDebugName().GetText(), ownerIndex);
    return false;
}

} // namespace CommandEntities

} // namespace Yarv
