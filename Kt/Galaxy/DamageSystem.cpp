/*
 * Drives the damage part of every entity that has one, with fast and slow updates through
 * m_DamageUpdater and a separate walk over the dead. It also indexes, by entity ID, which entities
 * hold queued hits from which dealer, so that a released dealer is cleared only where it may be
 * found. The index is not saved: loaded entities with queued hits mark it stale, and the next
 * Update rebuilds it.
 */
#include "Kt/Galaxy/DamageSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"

#include <algorithm>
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
            // Only the holder is noted here. Its dealers wait for the rebuild, and until then the
            // stale flag makes RemoveEntity ask every entity with hits.
            NoteDamageAppliers(entity);
            m_IsHoldersIndexStale = true;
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

// A hit without a dealer marks the entity as having hits but adds nothing to the index.
void DamageSystem::NoteDamageApplier(Entity& entity, const Entity* pDealer)
{
    NoteDamageAppliers(entity);
    if (pDealer != nullptr)
    {
        AddHolderOfDealer(entity, *pDealer);
    }
}

// Null means that no holder was noted. While the index is stale the answer may be incomplete, so
// RemoveEntity checks the flag first.
const std::vector<int>* DamageSystem::FindHoldersOfDealer(const Entity& dealer) const
{
    const auto found = m_HoldersByDealer.find(dealer.GetEntityID());
    return found != m_HoldersByDealer.end() ? &found->second.holderIDs : nullptr;
}

void DamageSystem::AddHolderOfDealer(const Entity& holder, const Entity& dealer)
{
    DealerHolders& holders = m_HoldersByDealer[dealer.GetEntityID()];
    const int holderID = holder.GetEntityID();
    // A dealer's hits on one target come in runs.
    if (!holders.holderIDs.empty() && holders.holderIDs.back() == holderID)
    {
        return;
    }
    // Only an immediate repeat is caught above: hits on A, B, A, B leave four entries until a
    // sweep.
    holders.holderIDs.push_back(holderID);
    // The list must about double before it is swept again, which keeps the cost in proportion to
    // the hits added. After a sweep that kept 3, the next comes at 2 * 3 + 8 = 14 entries; after
    // one that kept none, at 8.
    if (holders.holderIDs.size() >= 2 * holders.sizeAfterSweep + 8)
    {
        // The sweep looks at the hits actually queued, so a new hit must be in the holder's queue
        // before it is noted, or its holder could be dropped here.
        SweepHoldersOfDealer(dealer, holders);
    }
}

void DamageSystem::SweepHoldersOfDealer(const Entity& dealer, DealerHolders& holders) const
{
    std::vector<int> kept;
    for (const int holderID : holders.holderIDs)
    {
        // Holders are kept as IDs, so one that has left the galaxy is looked up as null and
        // dropped.
        const Entity* const pHolder = m_Galaxy.GetEntityByID(holderID);
        if (pHolder == nullptr || pHolder->GetIDamagePtr() == nullptr ||
            std::find(kept.begin(), kept.end(), holderID) != kept.end())
        {
            continue;
        }
        const auto& appliers = pHolder->GetIDamagePtr()->GetDamageAppliers();
        for (int i = 0; i < appliers.Size(); ++i)
        {
            // One hit from this dealer is enough to keep the holder.
            if (appliers[i].m_pDamageDealer == &dealer)
            {
                kept.push_back(holderID);
                break;
            }
        }
    }
    holders.holderIDs.swap(kept);
    holders.sizeAfterSweep = holders.holderIDs.size();
}

void DamageSystem::RebuildHoldersOfDealers()
{
    m_HoldersByDealer.clear();
    std::vector<Entity*> paidOut;
    for (auto it = m_EntitiesWithDamageAppliers.Begin(); it != m_EntitiesWithDamageAppliers.End(); ++it)
    {
        const auto& appliers = (*it)->GetIDamagePtr()->GetDamageAppliers();
        if (appliers.Size() == 0)
        {
            // Entities whose hits have run out are removed after the walk, so that the iterator
            // stays valid.
            paidOut.push_back(*it);
        }
        for (int i = 0; i < appliers.Size(); ++i)
        {
            if (appliers[i].m_pDamageDealer != nullptr)
            {
                AddHolderOfDealer(**it, *appliers[i].m_pDamageDealer);
            }
        }
    }
    for (Entity* const pPaidOut : paidOut)
    {
        m_EntitiesWithDamageAppliers.TryRemove(pPaidOut);
    }
    m_IsHoldersIndexStale = false;
}

void DamageSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    // A dead entity that is not yet released keeps its updates, its queued hits and its place as a
    // dealer.
    if (!isReleased)
    {
        return;
    }
    if (entity.GetIBuffContainerPtr() != nullptr)
    {
        if (m_IsHoldersIndexStale)
        {
            for (auto it = m_EntitiesWithDamageAppliers.Begin(); it != m_EntitiesWithDamageAppliers.End(); ++it)
            {
                (*it)->GetIDamagePtr()->ClearDamageDealer(&entity);
            }
        }
        else if (const std::vector<int>* const pHolderIDs = FindHoldersOfDealer(entity))
        {
            for (const int holderID : *pHolderIDs)
            {
                Entity* const pHolder = m_Galaxy.GetEntityByID(holderID);
                if (pHolder != nullptr && pHolder->GetIDamagePtr() != nullptr)
                {
                    pHolder->GetIDamagePtr()->ClearDamageDealer(&entity);
                }
            }
        }
    }
    // This must follow the loop above, as pHolderIDs points into the entry erased here.
    m_HoldersByDealer.erase(entity.GetEntityID());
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
    // Rebuilding comes first, so the updates below run with a complete index.
    if (m_IsHoldersIndexStale)
    {
        RebuildHoldersOfDealers();
    }
    m_DamageUpdater.Update(false);
    const float now = g_TimeSystem.GetGameTime();
    // The step is the game time since the last Update: 12.5 after 12.25 gives 0.25. The last time
    // is saved, so the first step after a load is measured from it and not from 0.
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
    // A second entry would run UpdateDead twice in one tick. The entity must be dead already,
    // since RemoveEntity searches this list only for entities whose IsDead holds.
    if (!m_DeadEntities.Contains(pEntity))
    {
        m_DeadEntities.PushBack(pEntity);
    }
}

// An empty index with no entity holding hits is complete, hence not stale; AddEntity sets the flag
// again if loaded entities bring hits.
void DamageSystem::Reset()
{
    m_LastUpdateTime = 0.0f;
    m_EntitiesWithDamageAppliers.Clear();
    m_HoldersByDealer.clear();
    m_IsHoldersIndexStale = false;
}

// Reads the fields in the order Save writes them; the two must be changed together.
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

// Covers the same three fields that are saved, and leaves out the index of holders.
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
