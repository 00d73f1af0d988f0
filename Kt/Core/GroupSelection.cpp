/*
 * Ranks entities by numbered class from the local player's point of view and keeps a selection in
 * which the highest class wins. Add() compares a newcomer with the first entity held, whose class
 * GetClass() works out afresh on each call, so a change of owner or diplomacy can change the
 * answer. AddUnfiltered() skips that comparison and can leave mixed classes in the list.
 */
#include "Kt/Core/GroupSelection.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/EntityQueries.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

bool IsGroupFrigateWithRole(const Entity* pEntity, FrigateRoleType::Enum role)
{
    return EntityQueries::IsFrigateWithRole(role)(pEntity);
}

// Support frigates are left out so that GetEntityClass() can go on to give them 4, 6 or 7; no
// later test looks for a cargo frigate.
bool IsGroupCombatShip(const Entity* pEntity)
{
    if (pEntity->GetICapitalShipPtr() != nullptr)
    {
        return true;
    }
    return pEntity->GetIFrigatePtr() != nullptr && !IsGroupFrigateWithRole(pEntity, FrigateRoleType::Cargo) &&
           !IModuleConstructor::IsEntityModuleConstructor(pEntity) &&
           !IsGroupFrigateWithRole(pEntity, FrigateRoleType::Colony) &&
           !IsGroupFrigateWithRole(pEntity, FrigateRoleType::Envoy) &&
           !IsGroupFrigateWithRole(pEntity, FrigateRoleType::StarBaseConstructor);
}

const IPlayer* GetGroupLocalPlayer(const Entity* pEntity)
{
    const Galaxy* const pGalaxy = pEntity->GetGalaxy();
    const Entity* const pPlayer = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayer() : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

} // namespace

int GroupSelection::GetEntityClass(const Entity* pEntity)
{
    // Tested before the local player is looked up, so an orbit body is 3 whoever owns it, even
    // with no active player.
    if (pEntity->GetIOrbitBodyPtr() != nullptr)
    {
        return 3;
    }
    const IPlayer* const pLocalPlayer = GetGroupLocalPlayer(pEntity);
    if (pLocalPlayer == nullptr)
    {
        return NO_CLASS;
    }
    // The type tests further down are reached only with a negative owner index or an owner who is
    // neither at peace nor an enemy. An enemy capital ship is therefore 2, not 11.
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity);
    if (owner >= 0 && pLocalPlayer->IsAtPeaceWithOther(owner))
    {
        return 1;
    }
    if (owner >= 0 && pLocalPlayer->IsEnemyPlayerIndex(owner))
    {
        return 2;
    }
    if (pEntity->GetISquadPtr() != nullptr)
    {
        return 10;
    }
    if (IsGroupCombatShip(pEntity))
    {
        return 11;
    }
    if (const IPlanetModule* const pModule = pEntity->GetIPlanetModulePtr())
    {
        const PlanetUpgradeModuleSlotType::Enum slot = pModule->GetDefinition().planetUpgradeSlotType;
        if (slot == PlanetUpgradeModuleSlotType::Civilian)
        {
            return 5;
        }
        if (slot == PlanetUpgradeModuleSlotType::Tactical)
        {
            return 8;
        }
    }
    if (pEntity->GetIStarBasePtr() != nullptr)
    {
        return 9;
    }
    if (IModuleConstructor::IsEntityModuleConstructor(pEntity))
    {
        return 4;
    }
    if (IsGroupFrigateWithRole(pEntity, FrigateRoleType::StarBaseConstructor))
    {
        return 7;
    }
    if (IsGroupFrigateWithRole(pEntity, FrigateRoleType::Colony) ||
        IsGroupFrigateWithRole(pEntity, FrigateRoleType::Envoy))
    {
        return 6;
    }
    return 0;
}

int GroupSelection::GetLowestClass(const EntityList& entities)
{
    int lowest = NO_CLASS;
    bool isFirst = true;
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        const int entityClass = GetEntityClass(*i);
        // An entity without a class yields the same -1 as NO_CLASS, so a flag, not the value,
        // marks the first entry.
        if (isFirst || entityClass < lowest)
        {
            lowest = entityClass;
        }
        isFirst = false;
    }
    return lowest;
}

int GroupSelection::GetClass() const
{
    const Entity* const pFirst = GetFirstEntity();
    return pFirst != nullptr ? GetEntityClass(pFirst) : NO_CLASS;
}

void GroupSelection::Add(Entity* pEntity, int classLimit)
{
    if (pEntity == nullptr || m_Entities.Contains(pEntity))
    {
        return;
    }
    const int entityClass = GetEntityClass(pEntity);
    // A limit below 1 turns this test off. With a limit of 3, classes 3 and up are refused and 2
    // still passes.
    if (classLimit >= 1 && entityClass >= classLimit)
    {
        return;
    }
    const int groupClass = GetClass();
    if (entityClass > groupClass)
    {
        // A squad (10) added to a group of planets (3) ends up alone in the list; a planet offered
        // to squads matches neither branch and is dropped.
        m_Entities.Clear();
        m_Entities.PushBack(pEntity);
    }
    else if (entityClass == groupClass)
    {
        m_Entities.PushBack(pEntity);
    }
}

void GroupSelection::AddUnfiltered(Entity* pEntity)
{
    if (pEntity != nullptr)
    {
        m_Entities.PushBackUnique(pEntity);
    }
}

void GroupSelection::Remove(const Entity* pEntity)
{
    EntityList::Iterator i = m_Entities.Begin();
    while (i != m_Entities.End())
    {
        // Erase() gives the next position, so advancing as well would skip an entity.
        i = *i == pEntity ? m_Entities.Erase(i) : ++i;
    }
}

} // namespace Yarv
