#include "Kt/Galaxy/DamageSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"

#include <vector>

namespace Yarv
{

void DamageSystem::FastUpdateCallback::OnUpdateEntity(Entity* pEntity)
{
    pEntity->GetIDamagePtr()->FastUpdate();
}

void DamageSystem::SlowUpdateCallback::OnUpdateEntity(Entity* pEntity)
{
    pEntity->GetIDamagePtr()->SlowUpdate();
}

DamageSystem::DamageSystem(Galaxy& galaxy) : m_Galaxy(galaxy)
{
    m_DamageUpdater.SetFastUpdate(FAST_UPDATE_PERIOD, &m_FastCallback);
    m_DamageUpdater.SetSlowUpdate(SLOW_UPDATE_PERIOD, &m_SlowCallback);
}

DamageSystem::~DamageSystem()
{
    ASSERT_TEXT(m_DeadEntities.Size() == 0, L"deadEntities.Size() == 0");
}

void DamageSystem::AddEntity(Entity& entity)
{
    if (entity.GetIDamagePtr() != nullptr)
    {
        m_DamageUpdater.AddEntity(&entity);
        // A loaded entity comes with the hits it had queued.
        if (entity.GetIDamagePtr()->GetDamageAppliers().Size() > 0)
        {
            NoteDamageAppliers(entity);
        }
    }
}

void DamageSystem::NoteDamageAppliers(Entity& entity)
{
    if (!m_EntitiesWithDamageAppliers.Contains(&entity))
    {
        m_EntitiesWithDamageAppliers.PushBack(&entity);
    }
}

void DamageSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (!isReleased)
    {
        return;
    }
    if (entity.GetIBuffContainerPtr() != nullptr)
    {
        // Only an entity with queued hits names dealers; the others need no word. Those that paid
        // their hits out since they were noted leave the list here.
        std::vector<Entity*> paidOut;
        for (auto it = m_EntitiesWithDamageAppliers.Begin(); it != m_EntitiesWithDamageAppliers.End(); ++it)
        {
            IDamage* const pDamage = (*it)->GetIDamagePtr();
            pDamage->ClearDamageDealer(&entity);
            if (pDamage->GetDamageAppliers().Size() == 0)
            {
                paidOut.push_back(*it);
            }
        }
        for (Entity* const pPaidOut : paidOut)
        {
            m_EntitiesWithDamageAppliers.TryRemove(pPaidOut);
        }
    }
    m_EntitiesWithDamageAppliers.TryRemove(&entity);
    if (entity.GetIDamagePtr() != nullptr)
    {
        m_DamageUpdater.RemoveEntity(&entity);
        if (entity.GetIDamagePtr()->IsDead())
        {
            m_DeadEntities.TryRemove(&entity);
        }
    }
}

void DamageSystem::Update()
{
    m_DamageUpdater.Update(false);
    const float now = g_TimeSystem.GetGameTime();
    const float elapsed = now - m_LastUpdateTime;
    ASSERT_TEXT(elapsed >= 0.0f, L"timeElapsed >= 0.f");
    m_LastUpdateTime = now;
    // A death update may release its entity; the release waits for the end of the tick, so the
    // list stays as it is during the walk.
    for (auto it = m_DeadEntities.Begin(); it != m_DeadEntities.End(); ++it)
    {
        (*it)->GetIDamagePtr()->UpdateDead(elapsed);
    }
}

void DamageSystem::RemoveDeadEntitiesFromSystems()
{
    for (auto it = m_DeadEntities.Begin(); it != m_DeadEntities.End(); ++it)
    {
        (*it)->GetIDamagePtr()->RemoveFromSystemsIfPending();
    }
}

void DamageSystem::AddDeadEntity(Entity* pEntity)
{
    ASSERT_TEXT(!m_DeadEntities.Contains(pEntity), L"!deadEntities.Contains(entity)");
    ASSERT_TEXT(pEntity->GetIDamagePtr()->IsDead(), L"entity->GetIDamagePtr()->IsDead()");
    if (!m_DeadEntities.Contains(pEntity))
    {
        m_DeadEntities.PushBack(pEntity);
    }
}

void DamageSystem::Reset()
{
    m_LastUpdateTime = 0.0f;
    m_EntitiesWithDamageAppliers.Clear();
}

void DamageSystem::Load(Archive& archive)
{
    m_DeadEntities.Clear();
    ArchivableEntityPtrList<EntityList> deadEntities(&m_DeadEntities, L"numDeadEntities");
    archive.ReadBlock(L"deadEntities", deadEntities);
    archive.ReadFloat(L"lastUpdateTime", m_LastUpdateTime);
    archive.ReadBlock(L"damageUpdater", m_DamageUpdater);
}

void DamageSystem::Save(Archive& archive) const
{
    archive.WriteBlock(L"deadEntities", ArchivableEntityPtrList<EntityList>(&m_DeadEntities, L"numDeadEntities"));
    archive.WriteFloat(L"lastUpdateTime", m_LastUpdateTime);
    archive.WriteBlock(L"damageUpdater", m_DamageUpdater);
}

CheckSum DamageSystem::GetCheckSum() const
{
    return CheckSum::FromEntityList(m_DeadEntities) + CheckSum::FromFloat(m_LastUpdateTime) +
           m_DamageUpdater.GetCheckSum();
}

void DamageSystem::OnLoaded()
{
    m_DamageUpdater.FixUpAfterLoad();
}

} // namespace Yarv
