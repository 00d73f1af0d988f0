/*
 * Steps the galaxy's buff containers, antimatter pools and abilities, and sees to it that entities
 * which leave are forgotten by the buffs and abilities that refer to them. A container that
 * receives a buff waits in a queue until ApplyAddedBuffs merges and empties it. NoteBuffNames
 * fills two maps that mirror each other, entity to buffs and buff to entities; RemoveEntity reads
 * them to find whom to tell, and OnLoaded builds them again. The list of abilities with a target
 * lives in BuffSystem, but AbilitySystem fills it after a load and prunes it.
 */
#include "Kt/Galaxy/BuffSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IDamage.h"

#include <vector>

namespace Yarv
{

// Containers and abilities must have been released from the system before it is destroyed; each
// list is expected to be empty by now.
BuffSystem::~BuffSystem()
{
    ASSERT_TEXT(m_AbilitiesWithTarget.Size() == 0, L"m_AbilitiesWithTarget.Size() == 0");
    ASSERT_TEXT(m_BuffContainers.Size() == 0, L"m_buffContainers.Size() == 0");
    ASSERT_TEXT(m_BuffContainersWithAddedBuffs.Size() == 0, L"buffContainersWithAddedBuffs.Size() == 0");
}

void BuffSystem::AddEntity(Entity& entity)
{
    if (entity.GetIBuffContainerPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        m_BuffContainers.PushBack(&entity);
    }
}

void BuffSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    // With either flag the owner's container is told that the buff goes. A buff may have no owner,
    // or one without a container part, and then there is nobody to tell.
    if (const IBuff* pBuff = entity.GetIBuffPtr())
    {
        Entity* pOwner = pBuff->GetOwner();
        if (pOwner != nullptr && pOwner->GetIBuffContainerPtr() != nullptr)
        {
            pOwner->GetIBuffContainerPtr()->OnBuffReleased(&entity);
        }
    }
    if (IBuff::CanEntityBeAttached(&entity))
    {
        if (entity.GetIPlayerPtr() != nullptr)
        {
            // A player may stand in a container's own lists as well: every container is told.
            for (EntityList::ConstIterator i = m_BuffContainers.Begin(); i != m_BuffContainers.End(); ++i)
            {
                (*i)->GetIBuffContainerPtr()->OnEntityReleased(&entity);
            }
        }
        else
        {
            // Only a buff that names the entity has something to forget: each is told once its
            // container is one of the galaxy's and lists it, as a walk of every container would.
            for (Entity* const pBuff : GetBuffsNaming(&entity))
            {
                IBuff* const pPart = pBuff->GetIBuffPtr();
                Entity* const pContainer = pPart->GetOwner();
                // The index may hold buffs whose container has left the galaxy's list or no longer
                // lists them; those are passed over.
                if (pContainer != nullptr && m_BuffContainers.Contains(pContainer) &&
                    IBuffContainer::IsBuffListedBy(pBuff, pContainer))
                {
                    pPart->OnEntityReleased(&entity);
                }
            }
        }
        // Without a release the index stays as it is, so the later call for the release still
        // finds the buffs that name the entity.
        if (isReleased)
        {
            // Both directions must go together: the entity is first struck from the names of each
            // buff that lists it, then its own entry is erased. Otherwise m_NamedByBuff would keep
            // a pointer to a released entity.
            const auto named = m_BuffsNaming.find(&entity);
            if (named != m_BuffsNaming.end())
            {
                for (EntityList::ConstIterator i = named->second.Begin(); i != named->second.End(); ++i)
                {
                    const auto names = m_NamedByBuff.find(*i);
                    if (names != m_NamedByBuff.end())
                    {
                        names->second.RemoveIfPresent(&entity);
                    }
                }
                m_BuffsNaming.erase(named);
            }
        }
    }
    // Here the released entity is itself a buff, so it is taken out of the lists of those it
    // named.
    if (isReleased && entity.GetIBuffPtr() != nullptr)
    {
        ForgetBuffNames(&entity);
    }
    // A container stays in the list until its release, even when dead, which is why Update checks
    // for death.
    if (isReleased && entity.GetIBuffContainerPtr() != nullptr)
    {
        m_BuffContainers.TryRemove(&entity);
        m_BuffContainersWithAddedBuffs.TryRemove(&entity);
    }
}

void BuffSystem::NoteBuffNames(Entity& buff)
{
    // A start names all three afresh: what the buff named before goes.
    ForgetBuffNames(&buff);
    const IBuff* const pPart = buff.GetIBuffPtr();
    FixedVector<const Entity*, 3> named;
    // An entity is noted once however many roles it has. With ship A as first and last spawner and
    // B as target, named becomes {A, B}, and the buff stands once in A's list and once in B's.
    // Three roles fit the vector's capacity of 3.
    for (Entity* const pNamed : {pPart->GetFirstSpawner(), pPart->GetLastSpawner(), pPart->GetTarget()})
    {
        if (pNamed != nullptr && !named.Contains(pNamed))
        {
            named.PushBack(pNamed);
            m_BuffsNaming[pNamed].PushBack(&buff);
        }
    }
    // A buff that names nobody gets no entry, and ForgetBuffNames returns early for it.
    if (named.Size() > 0)
    {
        m_NamedByBuff[&buff] = named;
    }
}

void BuffSystem::ForgetBuffNames(const Entity* pBuff)
{
    const auto found = m_NamedByBuff.find(pBuff);
    if (found == m_NamedByBuff.end())
    {
        return;
    }
    for (int i = 0; i < found->second.Size(); ++i)
    {
        const auto holders = m_BuffsNaming.find(found->second[i]);
        if (holders != m_BuffsNaming.end())
        {
            holders->second.TryRemove(pBuff);
            // An entity that no buff names any more loses its entry, so the map does not fill up
            // with empty lists.
            if (holders->second.Size() == 0)
            {
                m_BuffsNaming.erase(holders);
            }
        }
    }
    m_NamedByBuff.erase(found);
}

std::vector<Entity*> BuffSystem::GetBuffsNaming(const Entity* pEntity) const
{
    // The caller gets a copy, so it can go on walking it if telling a buff changes the index.
    std::vector<Entity*> buffs;
    const auto found = m_BuffsNaming.find(pEntity);
    if (found != m_BuffsNaming.end())
    {
        for (EntityList::ConstIterator i = found->second.Begin(); i != found->second.End(); ++i)
        {
            buffs.push_back(*i);
        }
    }
    return buffs;
}

void BuffSystem::OnLoaded(Galaxy& galaxy)
{
    // Both maps are emptied together, as entries from before the load would point to earlier
    // entities.
    m_BuffsNaming.clear();
    m_NamedByBuff.clear();
    const EntityList& buffs = galaxy.GetEntityListOfType(EntityType::Buff);
    for (EntityList::ConstIterator i = buffs.Begin(); i != buffs.End(); ++i)
    {
        if ((*i)->GetIBuffPtr() != nullptr)
        {
            NoteBuffNames(**i);
        }
    }
}

void BuffSystem::Update(float elapsed)
{
    for (EntityList::ConstIterator i = m_BuffContainers.Begin(); i != m_BuffContainers.End(); ++i)
    {
        if (!IDamage::IsEntityDead(*i))
        {
            (*i)->GetIBuffContainerPtr()->Update(elapsed);
        }
    }
}

void BuffSystem::AddContainerWithAddedBuffs(Galaxy& galaxy, Entity* pContainer)
{
    ASSERT_TEXT(pContainer != nullptr && pContainer->GetIBuffContainerPtr() != nullptr,
                L"buffContainer->GetIBuffContainerPtr() != NULL");
    if (pContainer != nullptr)
    {
        // There is no check for duplicates: a container queued twice has MergeAddedBuffs called
        // twice by the next ApplyAddedBuffs.
        galaxy.GetBuffSystem().m_BuffContainersWithAddedBuffs.PushBack(pContainer);
    }
}

void BuffSystem::ApplyAddedBuffs()
{
    for (EntityList::Iterator i = m_BuffContainersWithAddedBuffs.Begin(); i != m_BuffContainersWithAddedBuffs.End();
         ++i)
    {
        (*i)->GetIBuffContainerPtr()->MergeAddedBuffs();
    }
    m_BuffContainersWithAddedBuffs.Clear();
}

void BuffSystem::RecomputeAllModifiers()
{
    for (EntityList::ConstIterator i = m_BuffContainers.Begin(); i != m_BuffContainers.End(); ++i)
    {
        (*i)->GetIBuffContainerPtr()->RecomputeModifiers();
    }
}

AntiMatterPoolSystem::~AntiMatterPoolSystem()
{
    ASSERT_TEXT(m_AntiMatterPoolList.Size() == 0, L"m_AntiMatterPoolList.Size() == 0");
}

void AntiMatterPoolSystem::AddEntity(Entity& entity)
{
    // Unlike buff containers, pools are admitted without a check for death.
    if (IAntiMatterPool::EntityHasAntiMatterCapacity(&entity))
    {
        m_AntiMatterPoolList.PushBack(&entity);
    }
}

void AntiMatterPoolSystem::RemoveEntity(Entity& entity)
{
    m_AntiMatterPoolList.TryRemove(&entity);
}

void AntiMatterPoolSystem::Update(float elapsed)
{
    for (EntityList::ConstIterator i = m_AntiMatterPoolList.Begin(); i != m_AntiMatterPoolList.End(); ++i)
    {
        (*i)->GetIAntiMatterPoolPtr()->Update(elapsed);
    }
}

void AbilitySystem::Update(Galaxy& galaxy, float elapsed)
{
    const EntityList& abilities = galaxy.GetEntityListOfType(EntityType::Ability);
    for (EntityList::ConstIterator i = abilities.Begin(); i != abilities.End(); ++i)
    {
        if (IAbility* pAbility = (*i)->GetIAbilityPtr())
        {
            pAbility->Update(elapsed);
        }
    }
}

void BuffSystem::NoteAbilityWithTarget(Entity& ability)
{
    // An ability that takes a new target while already listed keeps its place and is not listed
    // twice.
    if (!m_AbilitiesWithTarget.Contains(&ability))
    {
        m_AbilitiesWithTarget.PushBack(&ability);
    }
}

void AbilitySystem::RemoveEntity(Galaxy& galaxy, Entity& entity, bool isReleased)
{
    IndexedEntityList& withTarget = galaxy.GetBuffSystem().m_AbilitiesWithTarget;
    // A released ability leaves before the walk below, so it is not asked to forget anything
    // itself.
    if (isReleased && entity.GetIAbilityPtr() != nullptr)
    {
        withTarget.TryRemove(&entity);
    }
    // Abilities are told only of entities with a spatial part; the walk is skipped for the others.
    if (entity.GetISpatialPtr() == nullptr)
    {
        return;
    }
    // An ability without a target has nothing to forget; those whose target went leave the list.
    std::vector<Entity*> untargeted;
    for (EntityList::ConstIterator i = withTarget.Begin(); i != withTarget.End(); ++i)
    {
        IAbility* const pAbility = (*i)->GetIAbilityPtr();
        pAbility->OnEntityReleased(&entity);
        // This also catches abilities whose target went earlier, since nothing strikes them off at
        // that moment. They are collected first and removed after the walk, because removing the
        // current entry would upset the iterator. If abilities 1 and 3 of three end up without a
        // target, only 2 stays.
        if (pAbility->GetTarget() == nullptr)
        {
            untargeted.push_back(*i);
        }
    }
    for (Entity* const pAbility : untargeted)
    {
        withTarget.TryRemove(pAbility);
    }
}

void AbilitySystem::OnLoaded(Galaxy& galaxy)
{
    BuffSystem& buffs = galaxy.GetBuffSystem();
    // The list is built afresh from the targets the loaded abilities carry.
    buffs.m_AbilitiesWithTarget.Clear();
    const EntityList& abilities = galaxy.GetEntityListOfType(EntityType::Ability);
    for (EntityList::ConstIterator i = abilities.Begin(); i != abilities.End(); ++i)
    {
        const IAbility* const pAbility = (*i)->GetIAbilityPtr();
        if (pAbility != nullptr && pAbility->GetTarget() != nullptr)
        {
            buffs.NoteAbilityWithTarget(**i);
        }
    }
}

} // namespace Yarv
