#include "Kt/Entity/Support/EntityArchive.h"

#include "Engine/Core/SafeNewDelete.h"
#include "Engine/Debug/Report.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

UIDMap<Entity>* EntityArchive::m_pUIDMap = nullptr;

void EntityArchive::BeginLoad()
{
    SafeNew(m_pUIDMap);
    m_pUIDMap->Add(-1, nullptr);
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

void EntityArchive::ResolveFixups(Galaxy* pGalaxy)
{
    ASSERT(m_pUIDMap != NULL);
    if (m_pUIDMap != nullptr)
    {
        m_pUIDMap->Fixup();
    }
    if (pGalaxy != nullptr)
    {
        pGalaxy->OnReferencesResolved();
    }
}

void EntityArchive::EndLoad()
{
    SafeDelete(m_pUIDMap);
}

void EntityArchive::CheckClosed()
{
    ASSERT(m_pUIDMap == NULL);
}

} // namespace Yarv
