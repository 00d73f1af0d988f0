/*
 * Stores entity pointers as ids and, on reading, hands EntityArchive the target's address to fill
 * in later, so that target must not move before the load ends.
 */
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/EntitySystem.h"

namespace Yarv
{

namespace EntityReferences
{

int ReadCount(Archive& archive, const wchar_t* countLabel, int maxCount)
{
    int count = -1;
    archive.ReadInt(countLabel, count);
    // A missing key leaves -1, which counts as an empty list and does not fail the archive.
    if (archive.HasFailed() || count == -1)
    {
        return 0;
    }
    // With maxCount 500000, a count of -2 or 600000 fails, and so does 1000 when only 10 values
    // can follow.
    if (count < 0 || count > maxCount || count > archive.GetMaxRemainingValueCount())
    {
        LOG(L"%s holds the count %d, which cannot be right: the rest is dropped.\n", countLabel, count);
        archive.SetFailed();
        return 0;
    }
    return count;
}

int GetEntityID(const Entity* entity)
{
    return entity != nullptr ? entity->GetEntityID() : -1;
}

Entity* GetReferenceEntity(const EntityDefName& name)
{
    const EntitySystem* const entitySystem = EntitySystem::GetActive();
    ASSERT(entitySystem != nullptr);
    return entitySystem != nullptr ? entitySystem->GetEntityRef(name) : nullptr;
}

} // namespace EntityReferences

void ArchivableEntityPtr::Read(const wchar_t* label, Archive& archive)
{
    ASSERT(m_ppNonConstEntity != NULL);
    if (m_ppNonConstEntity == nullptr)
    {
        return;
    }
    int entityID = -1;
    archive.ReadInt(label, entityID);
    // Requested even for -1: the target is not cleared here, so skipping the call would leave its
    // old value.
    EntityArchive::RequestFixup(m_ppNonConstEntity, entityID);
}

void ArchivableEntityPtr::Write(const wchar_t* label, Archive& archive) const
{
    ASSERT(m_ppConstEntity != NULL);
    if (m_ppConstEntity == nullptr)
    {
        return;
    }
    archive.WriteInt(label, EntityReferences::GetEntityID(*m_ppConstEntity));
}

} // namespace Yarv
