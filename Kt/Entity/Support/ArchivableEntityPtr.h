#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveFields.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/EntityArchive.h"

namespace Yarv
{

// Adapters that store entity pointers in a save as entity ids (-1 for null) and read them back as
// fix-ups resolved at the end of the load (EntityArchive). The owner builds one on the stack in
// its own Load or Save, for reading (a modifiable target) or for writing (a constant one).
//
// Saves are outside input: a count beyond what can follow in the file, or beyond the entities a
// galaxy can hold, fails the archive before anything is appended, and the loader drops the save.
namespace EntityReferences
{

// Entities of one galaxy: the size of the shared node pool of its entity lists.
constexpr int MAX_ENTITIES = 500000;

// The count under the key, -1 when it is missing; a count that cannot be right fails the archive.
int ReadCount(Archive& archive, const wchar_t* countLabel, int maxCount);
int GetEntityID(const Entity* entity);
// The reference entity of a definition name; null, after the entity system's report, for an
// unknown name.
Entity* GetReferenceEntity(const EntityDefName& name);

} // namespace EntityReferences

// One pointer, under "entityID" or a label of the owner's.
class ArchivableEntityPtr : public SingleLineArchivable
{
public:
    explicit ArchivableEntityPtr(Entity** ppEntity) : m_ppNonConstEntity(ppEntity) {}
    explicit ArchivableEntityPtr(Entity* const* ppEntity) : m_ppConstEntity(ppEntity) {}
    virtual ~ArchivableEntityPtr()
    {
        m_ppNonConstEntity = nullptr;
        m_ppConstEntity = nullptr;
    }

    // The target keeps its old value until the fix-ups are resolved.
    void Read(const wchar_t* label, Archive& archive) override;
    void Write(const wchar_t* label, Archive& archive) const override;

    static constexpr const wchar_t* DEFAULT_LABEL = L"entityID";

private:
    Entity** m_ppNonConstEntity = nullptr;
    Entity* const* m_ppConstEntity = nullptr;
};

// One pointer in a record whose one list of fields serves its Load and its Save.
inline void EntityReferenceField(ArchiveFields& fields, const wchar_t* label, Entity*& pEntity)
{
    if (fields.IsWriting())
    {
        fields.GetArchive().WriteSingleLine(label, ArchivableEntityPtr(static_cast<Entity* const*>(&pEntity)));
        return;
    }
    ArchivableEntityPtr reference(&pEntity);
    fields.GetArchive().ReadSingleLine(label, reference);
}

// A list of pointers: the count, then "id" per entity. Reading appends to what the list holds; the
// list holds no null once the load ends (EntityArchive).
template <typename ListType>
class ArchivableEntityPtrList : public Archivable
{
public:
    explicit ArchivableEntityPtrList(ListType* list, const wchar_t* countLabel = L"numEntities")
        : m_pNonConstList(list), m_CountLabel(countLabel)
    {
    }
    explicit ArchivableEntityPtrList(const ListType* list, const wchar_t* countLabel = L"numEntities")
        : m_pConstList(list), m_CountLabel(countLabel)
    {
    }
    virtual ~ArchivableEntityPtrList()
    {
        m_pNonConstList = nullptr;
        m_pConstList = nullptr;
    }

    void Load(Archive& archive) override
    {
        ASSERT(m_pNonConstList != NULL);
        if (m_pNonConstList == nullptr)
        {
            return;
        }
        const int count = EntityReferences::ReadCount(archive, m_CountLabel, EntityReferences::MAX_ENTITIES);
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            int entityID = -1;
            archive.ReadInt(L"id", entityID);
            Entity*& slot = m_pNonConstList->PushBack(nullptr);
            EntityArchive::RequestFixup(&slot, entityID);
        }
        if (count > 0)
        {
            EntityArchive::RequestNullRemoval(m_pNonConstList, &RemoveNulls);
        }
    }

    // The list holds no nulls.
    void Save(Archive& archive) const override
    {
        ASSERT(m_pConstList != NULL);
        if (m_pConstList == nullptr)
        {
            return;
        }
        archive.WriteInt(m_CountLabel, m_pConstList->Size());
        for (auto it = m_pConstList->Begin(); it != m_pConstList->End(); ++it)
        {
            archive.WriteInt(L"id", EntityReferences::GetEntityID(*it));
        }
    }

private:
    static void RemoveNulls(void* pList)
    {
        ListType& list = *static_cast<ListType*>(pList);
        for (auto it = list.Begin(); it != list.End();)
        {
            it = *it == nullptr ? list.Erase(it) : ++it;
        }
    }

    ListType* m_pNonConstList = nullptr;
    const ListType* m_pConstList = nullptr;
    const wchar_t* m_CountLabel;
};

// A list of reference entities (outside any galaxy), by their definition names under "defName".
template <typename ListType>
class ArchivableDummyEntityPtrList : public Archivable
{
public:
    ArchivableDummyEntityPtrList(ListType* list, const wchar_t* countLabel)
        : m_pNonConstList(list), m_CountLabel(countLabel)
    {
    }
    ArchivableDummyEntityPtrList(const ListType* list, const wchar_t* countLabel)
        : m_pConstList(list), m_CountLabel(countLabel)
    {
    }
    virtual ~ArchivableDummyEntityPtrList()
    {
        m_pNonConstList = nullptr;
        m_pConstList = nullptr;
    }

    // An unknown name appends null after the entity system's report.
    void Load(Archive& archive) override
    {
        ASSERT(m_pNonConstList != NULL);
        if (m_pNonConstList == nullptr)
        {
            return;
        }
        const int count = EntityReferences::ReadCount(archive, m_CountLabel, EntityReferences::MAX_ENTITIES);
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            EntityDefName name;
            archive.ReadSingleLine(L"defName", name);
            m_pNonConstList->PushBack(EntityReferences::GetReferenceEntity(name));
        }
    }

    void Save(Archive& archive) const override
    {
        ASSERT(m_pConstList != NULL);
        if (m_pConstList == nullptr)
        {
            return;
        }
        archive.WriteInt(m_CountLabel, m_pConstList->Size());
        for (auto it = m_pConstList->Begin(); it != m_pConstList->End(); ++it)
        {
            const Entity* const entity = *it;
            ASSERT(entity->GetGalaxy() == NULL);
            archive.WriteSingleLine(L"defName", entity->GetEntityDef()->GetName());
        }
    }

private:
    ListType* m_pNonConstList = nullptr;
    const ListType* m_pConstList = nullptr;
    const wchar_t* m_CountLabel;
};

// A fixed array of slots: "EntityID" per slot, -1 for an empty one, no count.
template <typename ArrayType>
class ArchivableEntityPtrArray : public Archivable
{
public:
    explicit ArchivableEntityPtrArray(ArrayType* array) : m_pNonConstArray(array) {}
    explicit ArchivableEntityPtrArray(const ArrayType* array) : m_pConstArray(array) {}
    virtual ~ArchivableEntityPtrArray()
    {
        m_pNonConstArray = nullptr;
        m_pConstArray = nullptr;
    }

    void Load(Archive& archive) override
    {
        ASSERT(m_pNonConstArray != NULL);
        if (m_pNonConstArray == nullptr)
        {
            return;
        }
        for (int i = 0; i < ArrayType::MAX_SIZE; ++i)
        {
            int entityID = -1;
            archive.ReadInt(L"EntityID", entityID);
            (*m_pNonConstArray)[i] = nullptr;
            if (entityID != -1)
            {
                EntityArchive::RequestFixup(&(*m_pNonConstArray)[i], entityID);
            }
        }
    }

    void Save(Archive& archive) const override
    {
        ASSERT(m_pConstArray != NULL);
        if (m_pConstArray == nullptr)
        {
            return;
        }
        for (int i = 0; i < ArrayType::MAX_SIZE; ++i)
        {
            archive.WriteInt(L"EntityID", EntityReferences::GetEntityID((*m_pConstArray)[i]));
        }
    }

private:
    ArrayType* m_pNonConstArray = nullptr;
    const ArrayType* m_pConstArray = nullptr;
};

// A fixed vector: "NumEntites" (spelled so in every save), then "EntityID" per entity. A longer
// list keeps its first entries and is reported, its surplus read and dropped.
template <typename VectorType>
class ArchivableEntityPtrFixedVector : public Archivable
{
public:
    explicit ArchivableEntityPtrFixedVector(VectorType* vector) : m_pNonConstVector(vector) {}
    explicit ArchivableEntityPtrFixedVector(const VectorType* vector) : m_pConstVector(vector) {}
    virtual ~ArchivableEntityPtrFixedVector()
    {
        m_pNonConstVector = nullptr;
        m_pConstVector = nullptr;
    }

    void Load(Archive& archive) override
    {
        ASSERT(m_pNonConstVector != NULL);
        if (m_pNonConstVector == nullptr)
        {
            return;
        }
        const int count = EntityReferences::ReadCount(archive, L"NumEntites", EntityReferences::MAX_ENTITIES);
        if (count > VectorType::MAX_SIZE)
        {
            ArchiveArray::ReportExceeded(L"NumEntites", count, VectorType::MAX_SIZE);
        }
        m_pNonConstVector->Clear();
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            int entityID = -1;
            archive.ReadInt(L"EntityID", entityID);
            if (i < VectorType::MAX_SIZE)
            {
                Entity** const slot = m_pNonConstVector->PushBack(nullptr);
                EntityArchive::RequestFixup(slot, entityID);
            }
        }
        if (count > 0)
        {
            EntityArchive::RequestNullRemoval(m_pNonConstVector, &RemoveNulls);
        }
    }

    void Save(Archive& archive) const override
    {
        ASSERT(m_pConstVector != NULL);
        if (m_pConstVector == nullptr)
        {
            return;
        }
        archive.WriteInt(L"NumEntites", m_pConstVector->Size());
        for (int i = 0; i < m_pConstVector->Size(); ++i)
        {
            archive.WriteInt(L"EntityID", EntityReferences::GetEntityID((*m_pConstVector)[i]));
        }
    }

private:
    static void RemoveNulls(void* pVector)
    {
        VectorType& vector = *static_cast<VectorType*>(pVector);
        for (int i = vector.Size() - 1; i >= 0; --i)
        {
            if (vector[i] == nullptr)
            {
                vector.Erase(&vector[i]);
            }
        }
    }

    VectorType* m_pNonConstVector = nullptr;
    const VectorType* m_pConstVector = nullptr;
};

} // namespace Yarv
