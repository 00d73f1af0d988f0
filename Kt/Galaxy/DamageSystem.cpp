#include "Kt/Galaxy/DamageSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"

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
        const EntityList& damageable = m_DamageUpdater.GetEntities();
        for (auto it = damageable.Begin(); it != damageable.End(); ++it)
        {
            (*it)->GetIDamagePtr()->ClearDamageDealer(&entity);
        }
    }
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
