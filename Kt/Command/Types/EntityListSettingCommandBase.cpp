/*
 * Carries a list of entity ids for several commands and turns it into entities, leaving it to
 * derived classes to act on them.
 */
#include "Kt/Command/Types/EntityListSettingCommandBase.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

void EntityListSettingCommandBase::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"entityIDCount", L"entityID", entityIDs);
}

void EntityListSettingCommandBase::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"entityIDCount", L"entityID", entityIDs);
}

std::vector<Entity*> EntityListSettingCommandBase::GatherListedEntities(Galaxy& galaxy, bool isExecuting) const
{
    std::vector<Entity*> entities;
    for (EntityIDList::ConstIterator i = entityIDs.Begin(); i != entityIDs.End(); ++i)
    {
        // The same ids can give fewer entities when executing, because entities the sender does
        // not own drop out.
        Entity* const pEntity =
            isExecuting ? CommandEntities::GetSenderOwnedEntity(galaxy, *this, *i) : galaxy.GetEntityByID(*i);
        // The result may be shorter than the id list, or empty. Repeated ids are kept, so an
        // entity can appear twice.
        if (pEntity != nullptr)
        {
            entities.push_back(pEntity);
        }
    }
    return entities;
}

} // namespace Yarv
