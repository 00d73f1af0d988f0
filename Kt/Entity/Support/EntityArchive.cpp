/*
 * Keeps the table of ids and waiting pointers while a save is read, and the lists to be cleared of
 * nulls afterwards. Both are static, so one load can be open at a time. The table's pointer
 * doubles as the sign that a load is open.
 */
#include "Kt/Entity/Support/EntityArchive.h"

#include "Engine/Core/SafeNewDelete.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

namespace
{

// The untyped pointer and its function let one table serve lists of different types; the function
// must know the list's real type.
struct NullRemoval
{
    void* pList = nullptr;
    EntityArchive::RemoveNullsFunction removeNulls = nullptr;
};

DynamicVector<NullRemoval, 1> s_NullRemovals;

} // namespace

UIDMap<Entity>* EntityArchive::m_pUIDMap = nullptr;

void EntityArchive::BeginLoad()
{
    SafeNew(m_pUIDMap);
    m_pUIDMap->Add(-1, nullptr);
    s_NullRemovals.Clear();
}

void EntityArchive::RegisterEntity(Entity* entity, int entityID)
{
    ASSERT(m_pUIDMap != NULL);
    if (m_pUIDMap != nullptr)
    {
        m_pUIDMap->Add(entityID, entity);
    }
}

void EntityArchive::RequestFixup(Entity** ppEntity, int entityID)
{
    ASSERT(m_pUIDMap != NULL);
    if (m_pUIDMap != nullptr)
    {
        m_pUIDMap->AddFixup(ppEntity, entityID);
    }
}

void EntityArchive::RequestNullRemoval(void* pList, RemoveNullsFunction removeNulls)
{
    ASSERT(m_pUIDMap != NULL);
    if (m_pUIDMap != nullptr && pList != nullptr && removeNulls != nullptr)
    {
        NullRemoval removal;
        removal.pList = pList;
        removal.removeNulls = removeNulls;
        s_NullRemovals.PushBack(removal);
    }
}

void EntityArchive::RemoveNulls()
{
    for (const NullRemoval* pRemoval = s_NullRemovals.ConstBegin(); pRemoval != s_NullRemovals.ConstEnd(); ++pRemoval)
    {
        pRemoval->removeNulls(pRemoval->pList);
    }
    s_NullRemovals.Clear();
}

bool EntityArchive::ResolveFixups(Galaxy* pGalaxy)
{
    ASSERT(m_pUIDMap != NULL);
    if (m_pUIDMap == nullptr)
    {
        return false;
    }
    // Counted before any pointer is filled, so one unknown id leaves them all untouched.
    const int unknownCount = m_pUIDMap->CountUnknownFixups();
    if (unknownCount > 0)
    {
        LOG(L"EntityArchive: %d references name entities that were not read: none is resolved.\n", unknownCount);
        return false;
    }
    m_pUIDMap->Fixup();
    // Runs after the pointers are filled, since only then is a null entry a real null, and before
    // the galaxy is told, so that it meets cleaned lists.
    RemoveNulls();
    if (pGalaxy != nullptr)
    {
        pGalaxy->OnReferencesResolved();
    }
    return true;
}

void EntityArchive::EndLoad()
{
    // Does nothing after a successful ResolveFixups, which has already emptied the requests.
    RemoveNulls();
    SafeDelete(m_pUIDMap);
}

void EntityArchive::CheckClosed()
{
    ASSERT(m_pUIDMap == NULL);
}

} // namespace Yarv
