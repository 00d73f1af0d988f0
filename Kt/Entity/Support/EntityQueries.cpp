/*
 * Picks, filters and orders entities with small function objects. The two nearest searches gather
 * their result in their own members over many calls, while the tests and comparisons keep no state
 * between calls. The display order narrows step by step: fleets, then planets, then owned entities
 * by owner, and each helper decides only among entities its caller has already sorted into the
 * same kind or owner. Comparisons must be strict, false for two equal entities, as sorting
 * requires.
 */
#include "Kt/Entity/Support/EntityQueries.h"

#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace EntityQueries
{

namespace
{

// -1 stands for no local player, also when the entity is null or outside a galaxy; callers have to
// test for it before matching it against an owner.
int GetActivePlayerIndex(const Entity* pEntity)
{
    const Galaxy* const pGalaxy = pEntity != nullptr ? pEntity->GetGalaxy() : nullptr;
    return pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
}

// Any order between definitions that stays fixed while the game runs: the manifest's.
int GetDefinitionOrder(const Entity* pEntity)
{
    return pEntity->GetEntityDef()->GetName().GetIndex();
}

bool IsBeforeByID(const Entity* pA, const Entity* pB)
{
    return pA->GetEntityID() < pB->GetEntityID();
}

// How long ago the player last saw the well: 0 while it sees it, the largest float for a well it
// never explored (or without a player).
float GetTimeSinceSeenByPlayer(const Entity* pWell, int playerIndex)
{
    const IOrbitBody* const pBody = pWell->GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo =
        pBody != nullptr && playerIndex != -1 ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    return pInfo != nullptr ? pInfo->GetTimeSinceLastDetected() : std::numeric_limits<float>::max();
}

// Both entities must be planets, since their change times are read through the planet interface
// without a null test. Grouped by owner, only owner index and id count. Otherwise the local
// player's planets come first, and the rest follow by how long they have been out of its sight.
bool ComparePlanets(const Entity* pA, const Entity* pB, bool isGroupingByOwner)
{
    const int ownerA = IPlayerOwned::GetEntityPlayerOwnerIndex(pA);
    const int ownerB = IPlayerOwned::GetEntityPlayerOwnerIndex(pB);
    if (isGroupingByOwner)
    {
        return ownerA != ownerB ? ownerA < ownerB : IsBeforeByID(pA, pB);
    }
    const int active = GetActivePlayerIndex(pA);
    // Without the test for -1, a planet whose owner index is -1 would pass as the local player's
    // whenever there is no local player.
    const bool isActiveA = ownerA == active && active != -1;
    const bool isActiveB = ownerB == active && active != -1;
    if (isActiveA && isActiveB)
    {
        // The planet held longest comes first: one taken at time 50 stands before one taken at
        // 200.
        const float takenA = pA->GetIPlanetPtr()->GetLastTimePlayerOwnerChanged();
        const float takenB = pB->GetIPlanetPtr()->GetLastTimePlayerOwnerChanged();
        return takenA != takenB ? takenA < takenB : IsBeforeByID(pA, pB);
    }
    if (isActiveA != isActiveB)
    {
        return isActiveA;
    }
    // A planet in sight now has 0 and leads; one seen 30 ago follows, and a never explored one has
    // the largest float and goes last.
    const float unseenA = GetTimeSinceSeenByPlayer(pA, active);
    const float unseenB = GetTimeSinceSeenByPlayer(pB, active);
    return unseenA != unseenB ? unseenA < unseenB : IsBeforeByID(pA, pB);
}

// Two capital ships are settled by level and id, two frigates by movability and price before their
// definition. A mixed pair goes straight to the definition order.
bool CompareShipsOfOneOwner(const Entity* pA, const Entity* pB)
{
    if (pA->GetICapitalShipPtr() != nullptr && pB->GetICapitalShipPtr() != nullptr)
    {
        const int levelA = pA->GetICapitalShipPtr()->GetExperienceLevel();
        const int levelB = pB->GetICapitalShipPtr()->GetExperienceLevel();
        if (levelA != levelB)
        {
            // The higher level comes first.
            return levelA > levelB;
        }
        return IsBeforeByID(pA, pB);
    }
    const IFrigate* const pFrigateA = pA->GetIFrigatePtr();
    const IFrigate* const pFrigateB = pB->GetIFrigatePtr();
    if (pFrigateA != nullptr && pFrigateB != nullptr)
    {
        const bool canMoveA = IShipPhysics::CanEntityMove(pA);
        const bool canMoveB = IShipPhysics::CanEntityMove(pB);
        if (canMoveA != canMoveB)
        {
            return canMoveA;
        }
        // Only the credits part of the price counts, the dearer first: 400 stands before 300.
        // Equal prices fall through to the definition order, which keeps frigates of one type
        // together.
        const float priceA = pFrigateA->GetDefinition().basePrice.credits;
        const float priceB = pFrigateB->GetDefinition().basePrice.credits;
        if (priceA != priceB)
        {
            return priceA > priceB;
        }
    }
    const int definitionA = GetDefinitionOrder(pA);
    const int definitionB = GetDefinitionOrder(pB);
    return definitionA != definitionB ? definitionA < definitionB : IsBeforeByID(pA, pB);
}

} // namespace

// The best so far lives in the object, so the caller must read the result from the object that
// made the calls. It stays null when no entity was passed, and an object used for a second list
// still competes with the first one's best.
void FindNearestEntity::operator()(Entity* pEntity)
{
    const float distance = ISpatial::GetDistance(pEntity, m_pTarget, m_IsEdgeToEdge);
    if (distance < m_BestDistance)
    {
        m_BestDistance = distance;
        m_pBestEntity = pEntity;
    }
}

void FindNearestZoomableEntity::operator()(Entity* pEntity)
{
    // Filtered before the distance test, so that a nearer entity the camera cannot go to does not
    // hide a farther one it can.
    if (!UserInterface::CanZoomToEntity(pEntity))
    {
        return;
    }
    // Measured between positions, without the edge to edge option of the other queries.
    const float distance = GalaxyPosition::Difference(m_Position, ISpatial::GetEntityPosition(pEntity)).GetLength();
    if (distance < m_BestDistance)
    {
        m_BestDistance = distance;
        m_pBestEntity = pEntity;
    }
}

bool IsWithinRange::operator()(const Entity* pEntity) const
{
    return ISpatial::GetDistance(pEntity, m_pTarget, m_IsEdgeToEdge) <= m_Range;
}

// Strictly less, so two entities at equal distance rank as equal; no id breaks the tie here.
bool CompareDistanceToEntity::operator()(const Entity* pA, const Entity* pB) const
{
    return ISpatial::GetDistance(pA, m_pTarget, m_IsEdgeToEdge) < ISpatial::GetDistance(pB, m_pTarget, m_IsEdgeToEdge);
}

// Null and entities that are not planets give false, so a mixed list can be passed.
bool HasPlanetOwnedModuleOfRole::operator()(const Entity* pEntity) const
{
    const IPlanet* const pPlanet = pEntity != nullptr ? pEntity->GetIPlanetPtr() : nullptr;
    return pPlanet != nullptr && pPlanet->modules.CountPlanetOwnedModulesOfRole(m_Role, m_IsConstructedOnly) > 0;
}

bool IsCapitalShipWithRole::operator()(const Entity* pEntity) const
{
    const ICapitalShip* const pShip = pEntity != nullptr ? pEntity->GetICapitalShipPtr() : nullptr;
    return pShip != nullptr && pShip->GetDefinition().roleType == m_Role;
}

bool IsFrigateWithRole::operator()(const Entity* pEntity) const
{
    return IFrigate::IsFrigateWithRole(pEntity, m_Role);
}

bool CompareEntitiesForDisplay::operator()(const Entity* pA, const Entity* pB) const
{
    const bool isFleetA = pA->GetIFleetPtr() != nullptr;
    const bool isFleetB = pB->GetIFleetPtr() != nullptr;
    // Two fleets are not settled here and go on to the tests below.
    if (isFleetA != isFleetB)
    {
        return isFleetA;
    }
    // Placeholder: entities of different selection categories go by category, empire-tree nodes
    // first, once the selection numbers its categories (GetEntitySelectionCategory).
    if (pA->GetIPlanetPtr() != nullptr && pB->GetIPlanetPtr() != nullptr)
    {
        // Comes before the owner test, which would otherwise catch planets that are owned and rank
        // them as ships.
        return ComparePlanets(pA, pB, m_IsGroupingPlanetsByOwner);
    }
    if (pA->GetIPlayerOwnedPtr() != nullptr && pB->GetIPlayerOwnedPtr() != nullptr)
    {
        const int ownerA = IPlayerOwned::GetEntityPlayerOwnerIndex(pA);
        const int ownerB = IPlayerOwned::GetEntityPlayerOwnerIndex(pB);
        if (ownerA == ownerB)
        {
            return CompareShipsOfOneOwner(pA, pB);
        }
        // The owners differ from here on, so at most one of them is the local player. It is looked
        // up through pA alone, which takes both entities to be in one galaxy.
        const int active = GetActivePlayerIndex(pA);
        if (ownerA == active || ownerB == active)
        {
            return ownerA == active;
        }
        const Entity* const pActivePlayer = IPlayerOwned::GetPlayerFromIndex(active, pA);
        const IPlayer* const pPlayer = pActivePlayer != nullptr ? pActivePlayer->GetIPlayerPtr() : nullptr;
        // Without a local player neither side counts as a friend and the owner index decides. With
        // one, owner 5 at peace with it stands before owner 3 that is not; if both or neither are
        // at peace, 3 comes first.
        const bool isFriendA = pPlayer != nullptr && pPlayer->IsAtPeaceWithEntity(pA);
        const bool isFriendB = pPlayer != nullptr && pPlayer->IsAtPeaceWithEntity(pB);
        if (isFriendA != isFriendB)
        {
            return isFriendA;
        }
        return ownerA < ownerB;
    }
    // Reached when at least one of the two cannot be owned and they are not both planets.
    return IsBeforeByID(pA, pB);
}

} // namespace EntityQueries

} // namespace Yarv
