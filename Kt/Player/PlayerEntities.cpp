/*
 * Keeps one player's entity lists: what it owns, sorted by kind, what it has detected, the
 * wormhole connections it has travelled and its phase gate end points. A change of owner arrives
 * at OnEntityOwnerChanged, which takes the entity out through Leave and puts it in through Join;
 * OnEntityRemoved purges an entity that is going away. The main owned lists share a map from
 * entity to list position, which is rebuilt on the first use after a load. Trade ports and their
 * sites are two lists kept in step, entry by entry. Changes to extractors, refineries and trade
 * ports are passed on to m_Owner, so that it can work out its derived values again. Saving,
 * loading and the checksum go through the lists in one fixed order.
 */
#include "Kt/Player/PlayerEntities.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Player/PlayerBrushGroup.h"

#include <cwchar>

namespace Yarv
{

namespace
{

// An entity that is not in the list trips the assertion and leaves the list as it was. This
// searches the list itself, as the lists it serves have no position map; for the indexed owned
// lists use PlayerEntities::Remove, or their map goes stale.
void RemovePresent(EntityList& list, Entity* pEntity)
{
    const bool isPresent = list.Contains(pEntity);
    ASSERT_TEXT(isPresent, L"list.Contains(entity)");
    if (isPresent)
    {
        list.Remove(pEntity);
    }
}

// Where a structure stands: the gravity well it counts as being at, or the planet a module was
// built on while it has no place in the tree.
Entity* GetSite(const Entity& entity)
{
    const IChild* pChild = entity.GetIChildPtr();
    Entity* pSite = pChild != nullptr ? pChild->GetBestOrbitBody() : nullptr;
    if (pSite == nullptr && entity.GetIPlanetModulePtr() != nullptr)
    {
        // Reached when the entity is no child or its best orbit body is null. The planet may be
        // null as well, so the result can be null and Join tests for that.
        pSite = entity.GetIPlanetModulePtr()->GetPlanet();
    }
    return pSite;
}

// Until trade ports report their trade income, every trade port module trades; star bases join
// the trade ports through their trade upgrade instead.
bool IsActiveTradePort(const Entity& entity)
{
    return entity.GetITradePortPtr() != nullptr && entity.GetIPlanetModulePtr() != nullptr;
}

// Every site that no member stands at any longer leaves the site list.
void PruneSites(EntityList& sites, const EntityList& members)
{
    // Call this after the departing member has left the member list, or that member still holds
    // its site. With two extractors at planet A and one at B, losing one at A keeps A, while
    // losing the one at B drops B.
    EntityList::Iterator site = sites.Begin();
    while (site != sites.End())
    {
        bool isUsed = false;
        for (EntityList::ConstIterator member = members.Begin(); member != members.End() && !isUsed; ++member)
        {
            // The member's site is worked out afresh here, not remembered from when it joined.
            isUsed = GetSite(**member) == *site;
        }
        // Erase hands back the position after the erased one, so the loop steps forward by exactly
        // one site on either branch.
        site = isUsed ? ++site : sites.Erase(site);
    }
}

} // namespace

// A list's place in this order is its slot in m_Positions. GetPositions and RebuildPositions both
// take the order from here, which keeps them in agreement.
void PlayerEntities::GetIndexedLists(EntityList* (&lists)[INDEXED_LIST_COUNT])
{
    // Keep INDEXED_LIST_COUNT equal to the number of lists named here: a larger count would leave
    // null pointers at the end, which RebuildPositions would dereference.
    EntityList* const indexed[INDEXED_LIST_COUNT] = {
        &m_OwnedFleets,        &m_OwnedPlanets,   &m_OwnedFrigates,           &m_OwnedCapitalShips,
        &m_OwnedPlanetModules, &m_OwnedStarBases, &m_OwnedResourceExtractors, &m_OwnedRefineries};
    for (int i = 0; i < INDEXED_LIST_COUNT; ++i)
    {
        lists[i] = indexed[i];
    }
}

// Returns the map from entity to list position that belongs to the given list. The list is
// recognised by its address, so it has to be one of those in GetIndexedLists.
PlayerEntities::EntityPositions& PlayerEntities::GetPositions(const EntityList& list)
{
    // Load only marks the positions as out of date; the first Append, Remove or lookup afterwards
    // pays for the rebuild.
    if (!m_ArePositionsCurrent)
    {
        RebuildPositions();
    }
    EntityList* indexed[INDEXED_LIST_COUNT];
    GetIndexedLists(indexed);
    int slot = 0;
    // The search stops at the last slot without testing it, which keeps the index in range; the
    // assertion then tells whether that slot really is the list asked for.
    while (slot < INDEXED_LIST_COUNT - 1 && indexed[slot] != &list)
    {
        ++slot;
    }
    ASSERT_TEXT(indexed[slot] == &list, L"an indexed owned list");
    return m_Positions[slot];
}

// Adds to the list and its position map in one step. Anything that adds to an indexed list
// directly would leave the entity unknown to Remove while the positions count as current.
void PlayerEntities::Append(EntityList& list, Entity& entity)
{
    EntityPositions& positions = GetPositions(list);
    const bool isPresent = positions.find(&entity) != positions.end();
    ASSERT_TEXT(!isPresent, L"!list.Contains(entity)");
    if (!isPresent)
    {
        // The stored iterator is used much later, after other entities have come and gone, so the
        // list type must keep iterators valid when other elements are inserted or erased.
        positions.emplace(&entity, list.Insert(list.End(), &entity));
    }
}

// Takes the entity out by its stored position, without searching the list. Pass isExpected as
// false where the entity may well be absent, as OnEntityRemoved does; then a miss passes quietly.
void PlayerEntities::Remove(EntityList& list, Entity& entity, bool isExpected)
{
    EntityPositions& positions = GetPositions(list);
    const EntityPositions::iterator position = positions.find(&entity);
    const bool isPresent = position != positions.end();
    ASSERT_TEXT(isPresent || !isExpected, L"list.Contains(entity)");
    if (isPresent)
    {
        // The list goes first because the iterator is read from the map entry; erasing that entry
        // first would leave position dangling.
        list.Erase(position->second);
        positions.erase(position);
    }
}

void PlayerEntities::RebuildPositions()
{
    EntityList* indexed[INDEXED_LIST_COUNT];
    GetIndexedLists(indexed);
    for (int slot = 0; slot < INDEXED_LIST_COUNT; ++slot)
    {
        EntityPositions& positions = m_Positions[slot];
        // The old iterators may point into lists that a load has since cleared, so none is kept.
        positions.clear();
        // A save that names an entity twice keeps the first place, where a search would find it.
        for (EntityList::Iterator i = indexed[slot]->Begin(); i != indexed[slot]->End(); ++i)
        {
            // emplace does not replace an existing key, so the first of two equal entries wins.
            positions.emplace(*i, i);
        }
    }
    m_ArePositionsCurrent = true;
}

// Finds the module list and the site list that go with a module's role. On false the two pointers
// are left untouched, so callers must test the result before using them.
bool PlayerEntities::GetRoleLists(const Entity& module, EntityList*& pModules, EntityList*& pSites)
{
    const IPlanetModule* pModule = module.GetIPlanetModulePtr();
    if (pModule == nullptr)
    {
        return false;
    }
    switch (pModule->GetDefinition().planetModuleRoleType)
    {
        // Metal and crystal extractors share one pair of lists, so a planet with one of each is a
        // single site and stays one until both are gone.
        case PlanetModuleRoleType::METALEXTRACTOR:
        case PlanetModuleRoleType::CRYSTALEXTRACTOR:
            pModules = &m_OwnedResourceExtractors;
            pSites = &m_OwnedResourceExtractorPlanets;
            return true;
        case PlanetModuleRoleType::REFINERY:
            pModules = &m_OwnedRefineries;
            pSites = &m_OwnedRefineryPlanets;
            return true;
        default:
            return false;
    }
}

// Undoes Join for an entity this player is losing. The tests are by interface and mostly
// independent, so one entity can leave several lists: a refinery leaves both the planet modules
// and the refineries. A list added to Join needs its counterpart here.
void PlayerEntities::Leave(Entity& entity)
{
    // An entity that had both interfaces would be listed as a capital ship only; Join makes the
    // same choice in the same order.
    if (entity.GetICapitalShipPtr() != nullptr)
    {
        Remove(m_OwnedCapitalShips, entity, true);
    }
    else if (entity.GetIFrigatePtr() != nullptr)
    {
        Remove(m_OwnedFrigates, entity, true);
    }
    // Membership is asked rather than IsActiveTradePort, so a star base that came in through
    // AddTradePort is taken out too.
    if (m_OwnedTradePorts.Contains(&entity))
    {
        RemoveTradePort(entity);
    }
    if (entity.GetIPlanetModulePtr() != nullptr)
    {
        Remove(m_OwnedPlanetModules, entity, true);
        EntityList* pModules = nullptr;
        EntityList* pSites = nullptr;
        if (GetRoleLists(entity, pModules, pSites))
        {
            Remove(*pModules, entity, true);
            // Sites are pruned after the module has left and before the owner recalculates, so the
            // recalculation sees lists that agree with each other.
            PruneSites(*pSites, *pModules);
            m_Owner.Recalculate();
        }
    }
    if (entity.GetIPlanetPtr() != nullptr)
    {
        Remove(m_OwnedPlanets, entity, true);
    }
    if (entity.GetIFleetPtr() != nullptr)
    {
        ASSERT_TEXT(false, L"a fleet never changes owner");
        // Still done where the assertion lets the program carry on, so the list does not keep a
        // fleet of another owner.
        Remove(m_OwnedFleets, entity, true);
    }
    if (entity.GetIStarBasePtr() != nullptr)
    {
        Remove(m_OwnedStarBases, entity, true);
    }
}

// Files a newly owned entity under every kind it has an interface for, in the same order as Leave.
void PlayerEntities::Join(Entity& entity)
{
    if (entity.GetICapitalShipPtr() != nullptr)
    {
        Append(m_OwnedCapitalShips, entity);
    }
    else if (entity.GetIFrigatePtr() != nullptr)
    {
        Append(m_OwnedFrigates, entity);
    }
    if (IsActiveTradePort(entity))
    {
        Entity* const pSite = GetSite(entity);
        ASSERT_TEXT(pSite != nullptr, L"entity->GetIChildPtr()->GetBestOrbitBody() != NULL");
        // A trade port without a site stays out of the trade network, since each port needs a
        // matching entry in m_TradePortSites. It is still listed as a planet module below.
        if (pSite != nullptr)
        {
            AddTradePort(entity, *pSite);
        }
    }
    if (entity.GetIPlanetModulePtr() != nullptr)
    {
        Append(m_OwnedPlanetModules, entity);
        EntityList* pModules = nullptr;
        EntityList* pSites = nullptr;
        if (GetRoleLists(entity, pModules, pSites))
        {
            // Unlike a trade port, the module is listed even when it has no site, because its two
            // lists are not matched entry by entry.
            Append(*pModules, entity);
            Entity* const pSite = GetSite(entity);
            ASSERT_TEXT(pSite != nullptr, L"entity->GetIChildPtr()->GetBestOrbitBody() != NULL");
            if (pSite != nullptr)
            {
                // Several modules at one planet give one site entry, which PruneSites keeps until
                // the last of them leaves.
                pSites->PushBackUnique(pSite);
            }
            m_Owner.Recalculate();
        }
    }
    if (entity.GetIPlanetPtr() != nullptr)
    {
        Append(m_OwnedPlanets, entity);
        // A high-water mark that Leave does not lower: after owning 5 planets and losing 2 it
        // stays 5, and it rises again only with the sixth.
        m_MaxOwnedPlanetsCount =
            m_OwnedPlanets.Size() > m_MaxOwnedPlanetsCount ? m_OwnedPlanets.Size() : m_MaxOwnedPlanetsCount;
    }
    if (entity.GetIFleetPtr() != nullptr)
    {
        Append(m_OwnedFleets, entity);
    }
    if (entity.GetIStarBasePtr() != nullptr)
    {
        Append(m_OwnedStarBases, entity);
    }
}

// Must run after the entity has taken its new owner, because the new one is read from the entity
// and only the old one is passed in. When a planet goes from player 2 to player 5, the lists of
// player 2 run Leave and those of player 5 run Join; other players do nothing.
void PlayerEntities::OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex)
{
    if (m_Owner.GetIndex() == previousOwnerIndex)
    {
        Leave(entity);
    }
    const IPlayerOwned* pOwned = entity.GetIPlayerOwnedPtr();
    if (pOwned != nullptr && pOwned->GetPlayerIndex() == m_Owner.GetIndex())
    {
        Join(entity);
    }
}

// Drops every reference these lists hold to an entity that is going away. It may belong to another
// player or to none, so absence is normal here. Without isReleased nothing changes and the entity
// stays listed.
void PlayerEntities::OnEntityRemoved(Entity& entity, bool isReleased)
{
    if (!isReleased)
    {
        return;
    }
    // These lists have no position map, and the entity may stand in them as a site or a detected
    // body rather than as something owned. The trade port orbit bodies are left out because
    // RemoveTradePort looks after them.
    EntityList* const lists[] = {&m_DetectedOrbitBodies, &m_DetectedShips,        &m_TravelledWormHoleConnections,
                                 &m_PhaseGateEndPoints,  &m_OwnedRefineryPlanets, &m_OwnedResourceExtractorPlanets};
    for (EntityList* pList : lists)
    {
        pList->TryRemove(&entity);
    }
    // Extractors and refineries are missing here on purpose: they are handled below, where their
    // sites have to be pruned as well.
    EntityList* const ownedLists[] = {&m_OwnedFleets,       &m_OwnedPlanets,       &m_OwnedFrigates,
                                      &m_OwnedCapitalShips, &m_OwnedPlanetModules, &m_OwnedStarBases};
    for (EntityList* pList : ownedLists)
    {
        Remove(*pList, entity, false);
    }
    EntityList* pModules = nullptr;
    EntityList* pSites = nullptr;
    // The lookup keeps another player's module from causing a needless prune and recalculation for
    // this player.
    if (GetRoleLists(entity, pModules, pSites) && GetPositions(*pModules).count(&entity) > 0)
    {
        Remove(*pModules, entity, true);
        PruneSites(*pSites, *pModules);
        m_Owner.Recalculate();
    }
    if (m_OwnedTradePorts.Contains(&entity))
    {
        RemoveTradePort(entity);
    }
    // A site that goes takes the trade ports standing at it out of the network.
    while (m_TradePortSites.Contains(&entity))
    {
        // Walks both lists in step to find the port that matches the site. The outer test has
        // shown that the site is present, so the inner loop ends before the end of the list. Each
        // pass takes out one port: with sites A, B, A and ports p, q, r, the loss of A removes p,
        // then r, and leaves q at B.
        EntityList::Iterator port = m_OwnedTradePorts.Begin();
        for (EntityList::Iterator site = m_TradePortSites.Begin(); *site != &entity; ++site, ++port)
        {
        }
        RemoveTradePort(**port);
    }
    if (m_pHomePlanet == &entity)
    {
        m_pHomePlanet = nullptr;
    }
}

// Adds a port and the body it stands at. A port already listed is ignored, even if another body is
// given, so to move a port it must be removed first.
void PlayerEntities::AddTradePort(Entity& tradePort, Entity& orbitBody)
{
    if (m_OwnedTradePorts.Contains(&tradePort))
    {
        return;
    }
    // These two additions belong together: entry n of the sites is where entry n of the ports
    // stands, and RemoveTradePort relies on that.
    m_OwnedTradePorts.PushBack(&tradePort);
    m_TradePortSites.PushBack(&orbitBody);
    // This list holds each body once, however many ports stand there.
    m_OwnedTradePortOrbitBodies.PushBackUnique(&orbitBody);
    m_Owner.UpdateLongestPath();
}

// Finds the port by walking both lists together, which gives its site as well. An unlisted port
// trips the assertion and changes nothing.
void PlayerEntities::RemoveTradePort(Entity& tradePort)
{
    EntityList::Iterator site = m_TradePortSites.Begin();
    EntityList::Iterator port = m_OwnedTradePorts.Begin();
    for (; port != m_OwnedTradePorts.End() && *port != &tradePort; ++port, ++site)
    {
    }
    ASSERT_TEXT(port != m_OwnedTradePorts.End(), L"ownedTradePorts.Contains(entity)");
    if (port == m_OwnedTradePorts.End())
    {
        return;
    }
    // The body is copied out first, because the iterator is no longer usable once its entry is
    // erased.
    Entity* const pOrbitBody = *site;
    m_OwnedTradePorts.Erase(port);
    m_TradePortSites.Erase(site);
    // Another port at the same body keeps the body in the network; it goes only with the last one.
    if (!m_TradePortSites.Contains(pOrbitBody))
    {
        m_OwnedTradePortOrbitBodies.TryRemove(pOrbitBody);
    }
    m_Owner.UpdateLongestPath();
}

// Matches are added to the end of the caller's list, which is not cleared first.
// GetOwnedCombatFrigates works the same way.
void PlayerEntities::GetOwnedFrigatesWithRole(FrigateRoleType::Enum role, EntityList& frigates) const
{
    for (EntityList::ConstIterator i = m_OwnedFrigates.Begin(); i != m_OwnedFrigates.End(); ++i)
    {
        if (IFrigate::IsFrigateWithRole(*i, role))
        {
            frigates.PushBack(*i);
        }
    }
}

void PlayerEntities::GetOwnedCombatFrigates(EntityList& frigates) const
{
    for (EntityList::ConstIterator i = m_OwnedFrigates.Begin(); i != m_OwnedFrigates.End(); ++i)
    {
        if (IAttacker::CanEntityAttack(*i))
        {
            frigates.PushBack(*i);
        }
    }
}

namespace
{

// The builders a player's requests wait at: those of its planets, then those of every star.
template <typename CountAtBuilder>
int CountPlayerShipRequests(const EntityList& ownedPlanets, const Galaxy* pGalaxy, CountAtBuilder countAt)
{
    // Every star is asked, not just those tied to the player, so countAt has to filter by player
    // itself.
    int count = 0;
    for (EntityList::ConstIterator i = ownedPlanets.Begin(); i != ownedPlanets.End(); ++i)
    {
        if (const IShipBuilder* const pBuilder = (*i)->GetIShipBuilderPtr())
        {
            count += countAt(*pBuilder);
        }
    }
    // Without a galaxy there are no stars to ask, and the count covers the planets alone.
    if (pGalaxy == nullptr)
    {
        return count;
    }
    const EntityList& stars = pGalaxy->GetStars();
    for (EntityList::ConstIterator i = stars.Begin(); i != stars.End(); ++i)
    {
        if (const IShipBuilder* const pBuilder = (*i)->GetIShipBuilderPtr())
        {
            count += countAt(*pBuilder);
        }
    }
    return count;
}

} // namespace

int PlayerEntities::GetNumCapitalShipRequests() const
{
    const int playerIndex = m_Owner.GetIndex();
    return CountPlayerShipRequests(m_OwnedPlanets, m_Owner.GetOwner()->GetGalaxy(),
                                   [playerIndex](const IShipBuilder& builder)
                                   { return builder.GetNumCapitalShipRequestsOfPlayer(playerIndex); });
}

int PlayerEntities::GetNumFrigateRequestsOfRole(FrigateRoleType::Enum role) const
{
    // The role is used to look up the frigate types, so a value outside the enum is turned away
    // before it gets there.
    if (role < 0 || role >= FrigateRoleType::Count)
    {
        return 0;
    }
    const int playerIndex = m_Owner.GetIndex();
    const GroupedEntityDefNames& types = m_Owner.GetDef().entities.GetFrigatesOfRole(role);
    return CountPlayerShipRequests(m_OwnedPlanets, m_Owner.GetOwner()->GetGalaxy(),
                                   [playerIndex, &types](const IShipBuilder& builder)
                                   {
                                       // Requests are counted per frigate type, so the types of
                                       // the role are added up: three types with 2, 0 and 1
                                       // requests at this builder give 3.
                                       int count = 0;
                                       for (int t = 0; t < types.Size(); ++t)
                                       {
                                           count += builder.GetNumFrigateRequests(types[t], playerIndex,
                                                                                  UISimulationContext::Simulation);
                                       }
                                       return count;
                                   });
}

// Counts living modules of the role that still have their planet. With isFinishedOnly false, those
// under construction count too.
int PlayerEntities::GetNumOwnedModulesOfRole(PlanetModuleRoleType::Enum role, bool isFinishedOnly) const
{
    int count = 0;
    for (EntityList::ConstIterator i = m_OwnedPlanetModules.Begin(); i != m_OwnedPlanetModules.End(); ++i)
    {
        const IPlanetModule* const pModule = (*i)->GetIPlanetModulePtr();
        // A module its planet has let go of is on its way out: it no longer runs as a lab.
        const IBuildOverTime* const pBuild = (*i)->GetIBuildOverTimePtr();
        // A module without the build interface has nothing to wait for and counts as finished.
        const bool isFinished = pBuild == nullptr || pBuild->IsConstructionFinished();
        if (pModule != nullptr && pModule->GetPlanet() != nullptr && !IDamage::IsEntityDead(*i) &&
            (!isFinishedOnly || isFinished) && pModule->GetDefinition().planetModuleRoleType == role)
        {
            ++count;
        }
    }
    return count;
}

// Stricter than the count by role in one way and looser in another: unfinished modules never
// count, but whether the module still has its planet is not asked.
int PlayerEntities::GetNumOwnedModulesOfSlotType(PlanetUpgradeModuleSlotType::Enum slotType) const
{
    int count = 0;
    for (EntityList::ConstIterator i = m_OwnedPlanetModules.Begin(); i != m_OwnedPlanetModules.End(); ++i)
    {
        const IPlanetModule* const pModule = (*i)->GetIPlanetModulePtr();
        const IBuildOverTime* const pBuild = (*i)->GetIBuildOverTimePtr();
        const bool isFinished = pBuild == nullptr || pBuild->IsConstructionFinished();
        if (pModule != nullptr && isFinished && !IDamage::IsEntityDead(*i) &&
            pModule->GetDefinition().planetUpgradeSlotType == slotType)
        {
            ++count;
        }
    }
    return count;
}

// Counts planets, not ports: a planet with two trade port modules adds 1. The planets' own modules
// are asked rather than m_OwnedTradePorts, so star bases that trade do not count.
int PlayerEntities::GetNumPlanetsWithTradePortModule() const
{
    int count = 0;
    for (EntityList::ConstIterator i = m_OwnedPlanets.Begin(); i != m_OwnedPlanets.End(); ++i)
    {
        const IPlanet* const pPlanet = (*i)->GetIPlanetPtr();
        if (pPlanet != nullptr &&
            pPlanet->modules.CountPlanetOwnedModulesOfRole(PlanetModuleRoleType::TRADEPORT, false) > 0)
        {
            ++count;
        }
    }
    return count;
}

// Decides in three steps: an orbit body by the player's view of it, anything at an orbit body by
// whether that body is detected, and a ship at no body by its owner or the detected ships.
bool PlayerEntities::IsEntityDetected(const Entity& entity) const
{
    Entity* const pEntity = const_cast<Entity*>(&entity);
    // An orbit body is detected by the player's view of it, which the immediate path stamps too.
    if (const IOrbitBody* const pWell = entity.GetIOrbitBodyPtr())
    {
        const PlayerOrbitBodyInfo* const pInfo = pWell->GetPlayerOrbitBodyInfo(m_Owner.GetIndex());
        // Where the player has a view of the body, that view alone decides; the list is the
        // fallback for a body without one.
        return pInfo != nullptr ? pInfo->IsDetected() : m_DetectedOrbitBodies.Contains(pEntity);
    }
    const IChild* const pChild = entity.GetIChildPtr();
    Entity* const pOrbitBody = pChild != nullptr ? pChild->GetOrbitBody() : nullptr;
    if (pOrbitBody != nullptr)
    {
        // Whatever is at a body shares the body's answer, whoever owns it, so m_DetectedShips is
        // not asked here.
        return m_DetectedOrbitBodies.Contains(pOrbitBody);
    }
    // Cargo ships are left out although they are frigates, so one that is at no orbit body counts
    // as undetected, even for its owner.
    const bool isShip = entity.GetICapitalShipPtr() != nullptr ||
                        (entity.GetIFrigatePtr() != nullptr && !ICargoShip::IsEntityCargoShip(&entity)) ||
                        entity.GetISquadPtr() != nullptr || entity.GetIStarBasePtr() != nullptr;
    if (!isShip)
    {
        return false;
    }
    return IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) == m_Owner.GetIndex() || m_DetectedShips.Contains(pEntity);
}

// Run this before filling the lists anew: an entity added twice between two clears trips the
// assertion in the add methods.
void PlayerEntities::ClearDetectedEntities()
{
    m_DetectedOrbitBodies.Clear();
    m_DetectedShips.Clear();
}

void PlayerEntities::AddDetectedOrbitBody(Entity& orbitBody)
{
    const bool isPresent = m_DetectedOrbitBodies.Contains(&orbitBody);
    ASSERT_TEXT(!isPresent, L"detectedOrbitBodies.Find(orbitBody) == detectedOrbitBodies.ConstEnd()");
    if (!isPresent)
    {
        m_DetectedOrbitBodies.PushBack(&orbitBody);
    }
}

void PlayerEntities::AddDetectedShip(Entity& ship)
{
    const bool isPresent = m_DetectedShips.Contains(&ship);
    ASSERT_TEXT(!isPresent, L"detectedShips.Find(ship) == detectedShips.ConstEnd()");
    ASSERT_TEXT(ship.GetIHyperspacePtr() != nullptr, L"ship->GetIHyperspacePtr() != NULL");
    if (!isPresent)
    {
        m_DetectedShips.PushBack(&ship);
    }
}

// Travelling the same connection again adds nothing. The type is checked on the way in because
// ValidateLoaded turns down a save whose list holds anything but connections.
void PlayerEntities::AddTravelledWormHoleConnection(Entity& connection)
{
    if (connection.GetIPlanetConnectionPtr() == nullptr)
    {
        ASSERT_TEXT(false, L"connection->GetIPlanetConnectionPtr() != NULL");
        return;
    }
    m_TravelledWormHoleConnections.PushBackUnique(&connection);
}

bool PlayerEntities::HasTravelledWormHoleConnection(const Entity* pConnection) const
{
    return pConnection != nullptr && pConnection->GetIPlanetConnectionPtr() != nullptr &&
           m_TravelledWormHoleConnections.Contains(const_cast<Entity*>(pConnection));
}

// Goes through every listed end point, so which ones are reached depends on whether it runs before
// or after a change to the list.
void PlayerEntities::InvalidatePhaseGatePaths()
{
    for (EntityList::ConstIterator i = m_PhaseGateEndPoints.Begin(); i != m_PhaseGateEndPoints.End(); ++i)
    {
        if (IOrbitBody* pOrbitBody = (*i)->GetIOrbitBodyPtr())
        {
            pOrbitBody->InvalidatePaths();
        }
    }
}

void PlayerEntities::AddPhaseGateEndPoint(Entity& endPoint)
{
    if (endPoint.GetIOrbitBodyPtr() == nullptr)
    {
        ASSERT_TEXT(false, L"endPoint->GetIOrbitBodyPtr() != NULL");
        return;
    }
    // The end point is added before the paths are invalidated, so that its own paths are dropped
    // along with those of the others.
    m_PhaseGateEndPoints.PushBack(&endPoint);
    InvalidatePhaseGatePaths();
}

void PlayerEntities::RemovePhaseGateEndPoint(Entity& endPoint, bool isPathInvalidated)
{
    if (endPoint.GetIOrbitBodyPtr() == nullptr)
    {
        ASSERT_TEXT(false, L"endPoint->GetIOrbitBodyPtr() != NULL");
        return;
    }
    if (isPathInvalidated)
    {
        // Done while the leaving end point is still listed, so that its paths are invalidated too.
        // With isPathInvalidated false the paths are left alone.
        InvalidatePhaseGatePaths();
    }
    RemovePresent(m_PhaseGateEndPoints, &endPoint);
}

namespace
{

// Gathers the string indices of the names that carry the prefix, in search order. The search
// resumes one past the last hit and ends at -1 or when MAX_RANDOM_NAME_COUNT names are held;
// further names are left unused.
void CollectNameIndices(const StringSystem& strings, const std::wstring& prefix,
                        PlayerEntities::RandomNameIndices& indices)
{
    indices.Clear();
    for (int i = NameSystem::FindNextIndex(strings, prefix.c_str(), 0);
         i != -1 && indices.Size() < PlayerEntities::MAX_RANDOM_NAME_COUNT;
         i = NameSystem::FindNextIndex(strings, prefix.c_str(), i + 1))
    {
        indices.PushBack(i);
    }
}

// A race without names (a faction that builds nothing) draws nothing and names nothing.
int DrawStartIndex(const PlayerEntities::RandomNameIndices& indices, RandomStream& stream)
{
    return indices.Size() > 0 ? stream.GetIndex(indices.Size()) : -1;
}

// Hands out names in turn, starting from the drawn index, and gives -1 when there are none.
int TakeNextName(const PlayerEntities::RandomNameIndices& indices, int32_t& nameIndex)
{
    if (indices.Size() == 0)
    {
        return -1;
    }
    // A start index from a damaged save still lands inside the names.
    const int slot = PlayerBrushFiles::WrapIndex(nameIndex, indices.Size());
    // The stored value may equal the number of names; the wrap on the next call deals with it.
    // With 3 names and a stored 2, slot 2 is used and 3 is stored, which the next call brings back
    // among the three.
    nameIndex = slot + 1;
    return indices[slot];
}

} // namespace

// Both draws come from one stream, capital ships first. Swapping them, or drawing for a race
// without names, would change the numbers that follow for the same seed.
void PlayerEntities::InitRandomNames(const StringSystem& strings, RandomStream& stream)
{
    const IPlayerDef& race = m_Owner.GetDef();
    CollectNameIndices(strings, race.randomCapitalShipNamePrefix, m_CapitalShipRandomNameIndices);
    m_CapitalShipNameIndex = DrawStartIndex(m_CapitalShipRandomNameIndices, stream);
    CollectNameIndices(strings, race.randomStarBaseNamePrefix, m_StarBaseRandomNameIndices);
    m_StarBaseNameIndex = DrawStartIndex(m_StarBaseRandomNameIndices, stream);
}

int PlayerEntities::GetNextCapitalShipNameIndex()
{
    return TakeNextName(m_CapitalShipRandomNameIndices, m_CapitalShipNameIndex);
}

int PlayerEntities::GetNextStarBaseNameIndex()
{
    return TakeNextName(m_StarBaseRandomNameIndices, m_StarBaseNameIndex);
}

// Gives the lists in the order they are saved. Save, Load, the checksum and ValidateLoaded all go
// through here, so a list added here is covered by all four.
void PlayerEntities::GetSavedLists(EntityList* (&lists)[SAVED_LIST_COUNT]) const
{
    // Saving and summing read the lists; loading fills the same ones.
    PlayerEntities& self = const_cast<PlayerEntities&>(*this);
    // The order must match SAVED_LIST_LABELS entry by entry, as the two are paired by index alone;
    // a list out of place would be written and read under another's label.
    EntityList* const ordered[SAVED_LIST_COUNT] = {&self.m_OwnedFleets,
                                                   &self.m_OwnedPlanets,
                                                   &self.m_OwnedResourceExtractorPlanets,
                                                   &self.m_OwnedTradePortOrbitBodies,
                                                   &self.m_OwnedRefineryPlanets,
                                                   &self.m_OwnedFrigates,
                                                   &self.m_OwnedCapitalShips,
                                                   &self.m_OwnedPlanetModules,
                                                   &self.m_OwnedResourceExtractors,
                                                   &self.m_OwnedTradePorts,
                                                   &self.m_TradePortSites,
                                                   &self.m_OwnedRefineries,
                                                   &self.m_OwnedStarBases,
                                                   &self.m_TravelledWormHoleConnections,
                                                   &self.m_DetectedOrbitBodies,
                                                   &self.m_DetectedShips,
                                                   &self.m_PhaseGateEndPoints};
    for (int i = 0; i < SAVED_LIST_COUNT; ++i)
    {
        lists[i] = ordered[i];
    }
}

namespace
{

const wchar_t* const SAVED_LIST_LABELS[PlayerEntities::SAVED_LIST_COUNT] = {L"ownedFleets",
                                                                            L"ownedPlanets",
                                                                            L"ownedResourceExtractorPlanets",
                                                                            L"ownedTradePortOrbitBodies",
                                                                            L"ownedRefineryPlanets",
                                                                            L"ownedFrigates",
                                                                            L"ownedCapitalShips",
                                                                            L"ownedPlanetModules",
                                                                            L"ownedResourceExtractors",
                                                                            L"ownedTradePorts",
                                                                            L"tradePortSites",
                                                                            L"ownedRefineries",
                                                                            L"ownedStarBases",
                                                                            L"travelledWormHoleConnections",
                                                                            L"detectedOrbitBodies",
                                                                            L"detectedShips",
                                                                            L"phaseGateEndPoints"};

} // namespace

// Sums the saved state. The position map is left out: it is derived from the lists and may be
// waiting for a rebuild.
uint32_t PlayerEntities::GetCheckSum() const
{
    EntityList* lists[SAVED_LIST_COUNT];
    GetSavedLists(lists);
    CheckSum sum = CheckSum::FromEntity(m_pHomePlanet);
    for (const EntityList* pList : lists)
    {
        // The trade port sites only mirror the trade ports.
        if (pList != &m_TradePortSites)
        {
            sum += CheckSum::FromEntityList(*pList);
        }
    }
    for (int i = 0; i < m_CapitalShipRandomNameIndices.Size(); ++i)
    {
        sum += CheckSum(m_CapitalShipRandomNameIndices[i]);
    }
    sum += CheckSum(m_CapitalShipNameIndex);
    for (int i = 0; i < m_StarBaseRandomNameIndices.Size(); ++i)
    {
        sum += CheckSum(m_StarBaseRandomNameIndices[i]);
    }
    sum +=
        CheckSum(m_StarBaseNameIndex) + CheckSum(m_MaxOwnedPlanetsCount) + CheckSum::FromBool(m_HasTravelledStarLane);
    return sum.GetBits();
}

// Tells whether the loaded lists fit together. It calls into the entities, so it must run once the
// load's references are resolved.
bool PlayerEntities::ValidateLoaded() const
{
    // The ports and sites are paired by index, so lists of unequal length would send the walks
    // that step through both past the end of the shorter one.
    if (m_OwnedTradePorts.Size() != m_TradePortSites.Size())
    {
        return false;
    }
    for (EntityList::ConstIterator i = m_TradePortSites.Begin(); i != m_TradePortSites.End(); ++i)
    {
        if (*i == nullptr || !m_OwnedTradePortOrbitBodies.Contains(*i))
        {
            return false;
        }
    }
    // Together with the loop above this proves that both lists name the same bodies: sites A, A, B
    // fit bodies A and B, but not A alone, nor A, B and C.
    for (EntityList::ConstIterator i = m_OwnedTradePortOrbitBodies.Begin(); i != m_OwnedTradePortOrbitBodies.End(); ++i)
    {
        if (*i == nullptr || !m_TradePortSites.Contains(*i))
        {
            return false;
        }
    }
    // An entity a save names and the load did not find would be met as null by every list reader.
    EntityList* lists[SAVED_LIST_COUNT];
    GetSavedLists(lists);
    for (const EntityList* pList : lists)
    {
        // This has to come before the two loops below, which call through the entries without a
        // null test of their own.
        if (pList->Contains(nullptr))
        {
            return false;
        }
    }
    for (EntityList::ConstIterator i = m_TravelledWormHoleConnections.Begin();
         i != m_TravelledWormHoleConnections.End(); ++i)
    {
        if ((*i)->GetIPlanetConnectionPtr() == nullptr)
        {
            return false;
        }
    }
    for (EntityList::ConstIterator i = m_PhaseGateEndPoints.Begin(); i != m_PhaseGateEndPoints.End(); ++i)
    {
        if ((*i)->GetIOrbitBodyPtr() == nullptr)
        {
            return false;
        }
    }
    return true;
}

// Reads in the order Save writes. Nothing should use the position map before the references are
// resolved: the rebuild would take in unresolved entries and then count as current.
void PlayerEntities::Load(Archive& archive)
{
    ArchivableEntityPtr homePlanet(&m_pHomePlanet);
    archive.ReadSingleLine(L"homePlanet", homePlanet);
    EntityList* lists[SAVED_LIST_COUNT];
    GetSavedLists(lists);
    for (int i = 0; i < SAVED_LIST_COUNT; ++i)
    {
        lists[i]->Clear();
        ArchivableEntityPtrList<EntityList> list(lists[i]);
        archive.ReadBlock(SAVED_LIST_LABELS[i], list);
    }
    // The loaded lists hold their entities only once the load's references are resolved.
    m_ArePositionsCurrent = false;
    ArchiveArray::Read(archive, L"capitalShipRandomNameIndexCount", L"capitalShipRandomNameIndex",
                       m_CapitalShipRandomNameIndices);
    archive.ReadInt(L"capitalShipNameIndex", m_CapitalShipNameIndex);
    // Each star base name index goes under the count's own label: older saves were written so.
    ArchiveArray::Read(archive, L"starBaseRandomNameIndexCount", L"starBaseRandomNameIndexCount",
                       m_StarBaseRandomNameIndices);
    archive.ReadInt(L"starBaseNameIndex", m_StarBaseNameIndex);
    archive.ReadInt(L"maxOwnedPlanetsCount", m_MaxOwnedPlanetsCount);
    archive.ReadBool(L"hasTravelledStarLane", m_HasTravelledStarLane);
}

// Writes the fields in the order Load reads them, with the same labels; a change to one needs the
// same change in the other.
void PlayerEntities::Save(Archive& archive) const
{
    const ArchivableEntityPtr homePlanet(&m_pHomePlanet);
    archive.WriteSingleLine(L"homePlanet", homePlanet);
    EntityList* lists[SAVED_LIST_COUNT];
    GetSavedLists(lists);
    for (int i = 0; i < SAVED_LIST_COUNT; ++i)
    {
        const ArchivableEntityPtrList<EntityList> list(static_cast<const EntityList*>(lists[i]));
        archive.WriteBlock(SAVED_LIST_LABELS[i], list);
    }
    ArchiveArray::Write(archive, L"capitalShipRandomNameIndexCount", L"capitalShipRandomNameIndex",
                        m_CapitalShipRandomNameIndices);
    archive.WriteInt(L"capitalShipNameIndex", m_CapitalShipNameIndex);
    ArchiveArray::Write(archive, L"starBaseRandomNameIndexCount", L"starBaseRandomNameIndexCount",
                        m_StarBaseRandomNameIndices);
    archive.WriteInt(L"starBaseNameIndex", m_StarBaseNameIndex);
    archive.WriteInt(L"maxOwnedPlanetsCount", m_MaxOwnedPlanetsCount);
    archive.WriteBool(L"hasTravelledStarLane", m_HasTravelledStarLane);
}

} // namespace Yarv
