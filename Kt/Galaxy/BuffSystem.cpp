#include "Kt/Galaxy/BuffSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IDamage.h"

namespace Yarv
{

BuffSystem::~BuffSystem()
{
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
        for (EntityList::Iterator i = m_BuffContainers.Begin(); i != m_BuffContainers.End(); ++i)
        {
            (*i)->GetIBuffContainerPtr()->OnEntityReleased(&entity);
        }
    }
    if (isReleased && entity.GetIBuffContainerPtr() != nullptr)
    {
        m_BuffContainers.TryRemove(&entity);
        m_BuffContainersWithAddedBuffs.TryRemove(&entity);
    }
}

void BuffSystem::Update(float elapsed)
{
    for (EntityList::Iterator i = m_BuffContainers.Begin(); i != m_BuffContainers.End(); ++i)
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
    for (EntityList::Iterator i = m_BuffContainers.Begin(); i != m_BuffContainers.End(); ++i)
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
    for (EntityList::Iterator i = m_AntiMatterPoolList.Begin(); i != m_AntiMatterPoolList.End(); ++i)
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

void AbilitySystem::RemoveEntity(Galaxy& galaxy, Entity& entity)
{
    if (entity.GetISpatialPtr() == nullptr)
    {
        return;
    }
    const EntityList& abilities = galaxy.GetEntityListOfType(EntityType::Ability);
    for (EntityList::ConstIterator i = abilities.Begin(); i != abilities.End(); ++i)
    {
        if (IAbility* pAbility = (*i)->GetIAbilityPtr())
        {
            pAbility->OnEntityReleased(&entity);
        }
    }
}

} // namespace Yarv
