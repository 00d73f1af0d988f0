/*
 * Turns a route request into a list of wells: FindPath checks the request, picks the cache list it
 * may use and goes through FindPathCached or straight to FindPathUncached, which ends in Search.
 * Search runs A* over a node table indexed by entity id, taking a well's exits from GetNeighbours,
 * the verdict on each from CheckEdge, and both the step cost and the estimate from GetCost.
 * FindReachableWells walks the same exits under the same rules without costs. Searches share
 * m_Speeds, m_Nodes, m_OpenNodes and m_SearchGeneration, so one must end before the next begins,
 * and SetSpeeds must run before travel times are compared.
 */
#include "Kt/Galaxy/PathFinder.h"

#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"

namespace Yarv
{

namespace
{

// Only a starting capacity: PrepareForGame and Search raise it when the galaxy needs more.
constexpr int INITIAL_OPEN_LIST_SIZE = 200;

// A connection type of the galaxy: a wormhole leg costs nothing in travel time.
constexpr int CONNECTION_WORMHOLE = 1;

bool Contains(const std::vector<Entity*>& list, const Entity* pEntity)
{
    for (const Entity* pElement : list)
    {
        if (pElement == pEntity)
        {
            return true;
        }
    }
    return false;
}

} // namespace

// Leaves srcOrbitBody and pathPlayer null on purpose: GetSource and GetPlayer then resolve them
// from the traveller when the request is run. A Params is set up once, so the destination must
// still be null here.
void PathFinder::Params::Setup(const World& world, const Entity* destination, const Entity* traveller)
{
    ASSERT_TEXT(dstOrbitBody == nullptr, L"dstOrbitBody == NULL");
    dstOrbitBody = destination;
    pathTraveller = traveller;
    const Entity* const player = traveller != nullptr ? world.GetOwnerPlayer(*traveller) : nullptr;
    ASSERT_TEXT(player != nullptr, L"player != 0");
    failIfUnexplored = player == nullptr || !world.IsPirateOrRebel(*player);
}

// Names player and source outright and no traveller, so the checks on moving and jumping do not
// apply to such a request.
void PathFinder::Params::Setup(const World& world, const Entity* destination, const Entity* player,
                               const Entity* source)
{
    ASSERT_TEXT(dstOrbitBody == nullptr, L"dstOrbitBody == NULL");
    dstOrbitBody = destination;
    pathPlayer = player;
    srcOrbitBody = source;
    ASSERT_TEXT(player != nullptr, L"player != 0");
    // Pirate raiders and rebels know the whole galaxy.
    failIfUnexplored = player == nullptr || !world.IsPirateOrRebel(*player);
}

// A request cleared this way is also kept out of the cache, because GetCacheType accepts only
// requests with the unexplored and star travel rules on.
void PathFinder::Params::ClearFailFlags()
{
    failIfUnexplored = false;
    failIfStarTravelResearchNeeded = false;
    failIfEnemyPlanetFound = false;
    failIfAssemblyStateRetreatPlanetFound = false;
    failIfTradePortNotFound = false;
}

// Picks the cache list by the enemy planet rule alone. The cache key holds player and source, and
// each item its destination; the other options are recorded nowhere, so a request may share the
// cache only when they have the fixed values tested here. A new option that changes routes must be
// tested here too.
PathFinderCacheType::Enum PathFinder::Params::GetCacheType(const World& world, bool isCachingAllowed) const
{
    const Entity* const player = pathPlayer != nullptr
                                     ? pathPlayer
                                     : (pathTraveller != nullptr ? world.GetOwnerPlayer(*pathTraveller) : nullptr);
    if (!isCachingAllowed || player == nullptr || costMode != COST_TRAVEL_TIME || !usePhaseGates ||
        !useTravelledWormHoles || !failIfUnexplored || !failIfStarTravelResearchNeeded || failIfTradePortNotFound ||
        failIfAssemblyStateRetreatPlanetFound)
    {
        return PathFinderCacheType::Invalid;
    }
    // These travellers get CannotMove or CannotJumpBetweenWells from FindPathUncached. Stored
    // under the player's key, that answer would also be given to the player's mobile ships at the
    // same well.
    if (pathTraveller != nullptr && (!world.CanMove(*pathTraveller) || !world.CanJumpBetweenWells(*pathTraveller)))
    {
        return PathFinderCacheType::Invalid;
    }
    return failIfEnemyPlanetFound ? PathFinderCacheType::EnemyPlanetRuleOn : PathFinderCacheType::EnemyPlanetRuleOff;
}

// The world is kept by reference, so it must outlive the path finder.
PathFinder::PathFinder(const World& world) : m_World(world)
{
    m_OpenNodes.SetMaxSize(INITIAL_OPEN_LIST_SIZE);
}

// The capacity is only raised, so a small game after a large one keeps the larger open list.
void PathFinder::PrepareForGame(int orbitBodyCount)
{
    m_OpenNodes.Clear();
    if (orbitBodyCount > m_OpenNodes.MaxSize())
    {
        m_OpenNodes.SetMaxSize(orbitBodyCount);
    }
}

void PathFinder::Clear()
{
    m_OpenNodes.Clear();
    // Nodes and cached routes hold entity pointers, which must not be carried into the next game.
    m_Nodes.clear();
    m_Caches.clear();
    // Going back to -1 works only because the node table is emptied as well: new nodes also start
    // at -1 and the next search is generation 0. An old node left at generation 0 would pass for
    // one already reset.
    m_SearchGeneration = -1;
}

void PathFinder::ForgetRoutesFrom(const Entity& well)
{
    const uint32_t wellID = static_cast<uint32_t>(well.GetEntityID());
    // Every entry of the well goes, so the order the map is walked in decides nothing.
    for (auto& [key, cache] : m_Caches)
    {
        // The cast keeps the low 32 bits of the key, where FindPathCached puts the source id. For
        // player 3 and well 7 the key is (3 << 32) | 7 and the cast gives 7, whoever the player
        // is.
        if (static_cast<uint32_t>(key) == wellID)
        {
            cache.fillTick = -1;
            cache.items[0].clear();
            cache.items[1].clear();
        }
    }
}

// An explicit source wins over the traveller's own well. Null when the request names neither, or
// when the world gives no well for the traveller.
const Entity* PathFinder::GetSource(const Params& params) const
{
    if (params.srcOrbitBody != nullptr)
    {
        return params.srcOrbitBody;
    }
    return params.pathTraveller != nullptr ? m_World.GetOrbitBody(*params.pathTraveller) : nullptr;
}

const Entity* PathFinder::GetPlayer(const Params& params) const
{
    if (params.pathPlayer != nullptr)
    {
        return params.pathPlayer;
    }
    return params.pathTraveller != nullptr ? m_World.GetOwnerPlayer(*params.pathTraveller) : nullptr;
}

// Without a player, phase gates, wormholes and the refusal rules have nobody to be judged for, so
// the request should have them all off. The returned value covers only the source and the
// destination.
bool PathFinder::RunSanityCheck(const Params& params) const
{
    if (GetPlayer(params) == nullptr)
    {
        ASSERT_TEXT(!params.usePhaseGates, L"!usePhaseGates");
        ASSERT_TEXT(!params.useTravelledWormHoles, L"!useTravelledWormHoles");
        ASSERT_TEXT(!params.failIfUnexplored, L"!failIfUnexplored");
        ASSERT_TEXT(!params.failIfStarTravelResearchNeeded, L"!failIfStarTravelResearchNeeded");
        ASSERT_TEXT(!params.failIfEnemyPlanetFound, L"!failIfEnemyPlanetFound");
        ASSERT_TEXT(!params.failIfAssemblyStateRetreatPlanetFound, L"!failIfAssemblyStateRetreatPlanetFound");
        ASSERT_TEXT(!params.failIfTradePortNotFound, L"!failIfTradePortNotFound");
    }
    return GetSource(params) != nullptr && params.dstOrbitBody != nullptr;
}

// A null pPath still runs the full search or cache lookup and only drops the route. The enemy
// planet retry is made here, above the cache, so the refusal and the retry's answer are stored in
// separate lists.
int PathFinder::FindPath(std::vector<Entity*>* pPath, const Params& params)
{
    const bool isSane = RunSanityCheck(params);
    ASSERT_TEXT(isSane, L"params.RunSanityCheck()");
    if (pPath != nullptr)
    {
        pPath->clear();
    }
    if (!isSane)
    {
        return NoPath;
    }
    const PathFinderCacheType::Enum cacheType = params.GetCacheType(m_World, m_IsInGalaxyUpdate);
    int result = NoPath;
    if (cacheType == PathFinderCacheType::Invalid)
    {
        std::vector<Entity*> local;
        result = FindPathUncached(pPath != nullptr ? *pPath : local, params);
    }
    else
    {
        result = FindPathCached(pPath, params, cacheType);
    }
    // Retries only when the enemy planet code is the final result. As the largest code wins, a
    // search that also met a trade port refusal (5 against 4) returns that one and is not retried.
    if (result == RefusedEnemyPlanet && params.retryWithoutEnemyPlanetRule)
    {
        ASSERT_TEXT(params.failIfEnemyPlanetFound, L"params.failIfEnemyPlanetFound");
        Params retry = params;
        retry.failIfEnemyPlanetFound = false;
        // With the flag off the nested call cannot retry again, so the recursion is one level
        // deep.
        retry.retryWithoutEnemyPlanetRule = false;
        return FindPath(pPath, retry);
    }
    return result;
}

int PathFinder::FindPathUncached(std::vector<Entity*>& path, const Params& params)
{
    path.clear();
    const Entity* const pSource = GetSource(params);
    // A traveller already at its destination needs no jump, so even one that cannot move gets
    // Found with an empty route.
    if (pSource != params.dstOrbitBody && params.pathTraveller != nullptr)
    {
        if (!m_World.CanMove(*params.pathTraveller))
        {
            return CannotMove;
        }
        if (!m_World.CanJumpBetweenWells(*params.pathTraveller))
        {
            return CannotJumpBetweenWells;
        }
    }
    return Search(params, path);
}

// Player and source are not null here: GetCacheType turns away requests without a player, and
// FindPath has checked the source. Failures are stored like routes, so a hopeless destination is
// searched once per tick.
int PathFinder::FindPathCached(std::vector<Entity*>* pPath, const Params& params, PathFinderCacheType::Enum cacheType)
{
    ASSERT_TEXT(cacheType == params.GetCacheType(m_World, true), L"cacheType == params.GetCacheType(true)");
    const Entity* const pSource = GetSource(params);
    const Entity* const pPlayer = GetPlayer(params);
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(pPlayer->GetEntityID())) << 32) |
                         static_cast<uint32_t>(pSource->GetEntityID());
    SourceCache& cache = m_Caches[key];
    const int tick = g_TimeSystem.GetTick();
    std::vector<CacheItem>& items = cache.items[cacheType];
    // Both lists share one fillTick, so both are emptied on a new tick, even though this request
    // reads only one. Emptying one alone would let last tick's routes in the other pass as fresh.
    if (cache.fillTick != tick)
    {
        cache.fillTick = tick;
        cache.items[0].clear();
        cache.items[1].clear();
    }
    else
    {
        for (const CacheItem& item : items)
        {
            if (item.pDestination == params.dstOrbitBody)
            {
                ++m_CacheHitCount;
                if (pPath != nullptr)
                {
                    *pPath = item.route;
                }
                return item.result;
            }
        }
    }
    CacheItem item;
    item.pDestination = params.dstOrbitBody;
    // The search does not touch m_Caches, so the references to the cache and its list stay valid
    // across this call.
    item.result = FindPathUncached(item.route, params);
    if (pPath != nullptr)
    {
        *pPath = item.route;
    }
    // The route is copied out and the result read before the item is moved into the list, as a
    // moved-from route can no longer be relied on.
    const int result = item.result;
    items.push_back(std::move(item));
    return result;
}

// Follows edges breadth first from the source. With no destination set, CheckEdge would count each
// well as passed through, which is why the rules that spare the destination have to be off.
void PathFinder::FindReachableWells(const Params& params, std::vector<uint8_t>& reachable)
{
    ASSERT_TEXT(params.dstOrbitBody == nullptr && !params.failIfEnemyPlanetFound &&
                    !params.failIfAssemblyStateRetreatPlanetFound,
                L"reachable wells: no destination, and no rule that depends on one");
    const int idLimit = m_World.GetEntityIDLimit() > 0 ? m_World.GetEntityIDLimit() : 0;
    reachable.assign(static_cast<size_t>(idLimit), 0);
    const Entity* const pSource = GetSource(params);
    // True for a well not marked before; ids the search's node table would not cover are left out
    // as the search leaves them.
    const auto mark = [&reachable, idLimit](const Entity& well)
    {
        const int id = well.GetEntityID();
        if (id < 0 || id >= idLimit || reachable[static_cast<size_t>(id)] != 0)
        {
            return false;
        }
        reachable[static_cast<size_t>(id)] = 1;
        return true;
    };
    // The source is marked before the movement checks, matching FindPath, which finds the empty
    // route from a well to itself.
    if (pSource == nullptr || !mark(*pSource))
    {
        return;
    }
    // A traveller that cannot move or jump reaches only the well it is at.
    if (params.pathTraveller != nullptr &&
        (!m_World.CanMove(*params.pathTraveller) || !m_World.CanJumpBetweenWells(*params.pathTraveller)))
    {
        return;
    }
    ++m_SearchCount;
    // The search reaches a well when some chain of edges its rules accept leads there; the rules
    // look at each edge alone, so a walk over those edges marks the same wells.
    std::vector<const Entity*> toVisit(1, pSource);
    std::vector<Entity*> neighbours;
    // The list grows while it is walked, so it is read by index; a push may move its storage and
    // would break iterators. The well reference names the entity, not the list's slot, and
    // survives the push.
    for (size_t i = 0; i < toVisit.size(); ++i)
    {
        const Entity& well = *toVisit[i];
        GetNeighbours(params, well, neighbours);
        for (Entity* pNeighbour : neighbours)
        {
            // The edge is checked before the well is marked. A well refused over one edge, say
            // from an unexplored neighbour, must stay unmarked so that another edge can still
            // reach it.
            if (CheckEdge(params, well, *pNeighbour) == Found && mark(*pNeighbour))
            {
                toVisit.push_back(pNeighbour);
            }
        }
    }
}

// Also ties the node to its well, which Search reads back when the node is popped. The pointer
// holds only until the table is next resized.
PathFinder::Node* PathFinder::GetNode(const Entity& well)
{
    const int entityID = well.GetEntityID();
    if (entityID < 0 || static_cast<size_t>(entityID) >= m_Nodes.size())
    {
        ASSERT(entityID >= 0 && static_cast<size_t>(entityID) < m_Nodes.size());
        return nullptr;
    }
    Node& node = m_Nodes[static_cast<size_t>(entityID)];
    node.pWell = &well;
    return &node;
}

// Clears a node the first time a search touches it, so a search pays for the wells it meets and
// not for the whole table. Fields must not be read before this call, as they may still belong to
// an earlier search.
void PathFinder::ResetNode(Node& node) const
{
    if (node.generation == m_SearchGeneration)
    {
        return;
    }
    node.generation = m_SearchGeneration;
    node.pParent = nullptr;
    node.g = 0.0f;
    node.f = 0.0f;
    node.isOpen = false;
    node.isClosed = false;
}

// Serves both as the cost of a step and as the estimate to the destination. edgeCost matters only
// for jumps: 1 for a step and 0 for the estimate, so a jump search is ordered by the jumps made so
// far.
float PathFinder::GetCost(const Entity& from, const Entity& to, float edgeCost, int costMode) const
{
    if (&from == &to)
    {
        return 0.0f;
    }
    switch (costMode)
    {
        case COST_JUMPS:
            return edgeCost;
        case COST_DISTANCE:
            return m_World.GetDistance(from, to);
        case COST_TRAVEL_TIME:
        {
            ASSERT_TEXT(m_Speeds.phaseGateSpeed > 0.f, L"speeds.phaseGateSpeed > 0.f");
            ASSERT_TEXT(m_Speeds.phaseLaneSpeed > 0.f, L"speeds.phaseLaneSpeed > 0.f");
            ASSERT_TEXT(m_Speeds.subSpaceSpeed > 0.f, L"speeds.subSpaceSpeed > 0.f");
            const float distance = m_World.GetDistance(from, to);
            if (distance <= 0.0f)
            {
                return 0.0f;
            }
            const int connectionType = m_World.GetConnectionType(from, to);
            if (connectionType == CONNECTION_WORMHOLE)
            {
                return 0.0f;
            }
            // The stretches inside both exit radii are flown at sub-space speed and the rest at
            // jump speed. With distance 1000, radii 100 and 100, sub-space speed 50 and lane speed
            // 200, that is 200 / 50 + 800 / 200 = 8.
            const float exitRadii = m_World.GetHyperspaceExitRadius(from) + m_World.GetHyperspaceExitRadius(to);
            const float subSpaceTime = exitRadii / m_Speeds.subSpaceSpeed;
            // Radii that together exceed the distance leave a jump of zero length, not a negative
            // time.
            const float jumpDistance = distance - exitRadii > 0.0f ? distance - exitRadii : 0.0f;
            float jumpSpeed = m_Speeds.phaseLaneSpeed;
            // No lane joins the two wells, so a step between them is a phase gate jump. The
            // estimate to a destination without a direct lane takes this branch too, even when
            // both wells are stars.
            if (connectionType < 0)
            {
                jumpSpeed = m_Speeds.phaseGateSpeed;
            }
            else if (m_World.IsStar(from) && m_World.IsStar(to))
            {
                jumpSpeed = m_Speeds.starLaneSpeed;
            }
            return jumpDistance / jumpSpeed + subSpaceTime;
        }
        default:
            ASSERT(false);
            return 0.0f;
    }
}

// Lanes come first, then the wormhole end, then the gates. This order decides the order in which
// nodes enter the open list, and so which of two equal routes wins; changing it changes routes.
void PathFinder::GetNeighbours(const Params& params, const Entity& well, std::vector<Entity*>& out) const
{
    out.clear();
    m_World.GetPhaseLaneNeighbours(well, out);
    const Entity* const pPlayer = GetPlayer(params);
    if (pPlayer == nullptr)
    {
        return;
    }
    if (params.useTravelledWormHoles)
    {
        Entity* const pEnd = m_World.GetTravelledWormholeEnd(well, *pPlayer);
        if (pEnd != nullptr)
        {
            out.push_back(pEnd);
        }
    }
    if (params.usePhaseGates)
    {
        std::vector<Entity*> gates;
        m_World.GetPhaseGateNeighbours(well, *pPlayer, gates);
        for (Entity* pGate : gates)
        {
            // The gate list may hold the well itself, and a gate well that is also a neighbour by
            // lane is already in the list; adding it again would only check the same edge twice.
            if (pGate != &well && !Contains(out, pGate))
            {
                out.push_back(pGate);
            }
        }
    }
}

// Returns the first rule that fails, so an edge breaking several rules reports only one of them.
// Without a player no rule applies.
int PathFinder::CheckEdge(const Params& params, const Entity& from, const Entity& to) const
{
    const Entity* const pPlayer = GetPlayer(params);
    if (pPlayer == nullptr)
    {
        return Found;
    }
    // Refused only when both ends are unexplored: a ship may step from a known well into an
    // unknown one, but not on from there to another unknown one.
    if (params.failIfUnexplored && !m_World.IsExplored(from, *pPlayer) && !m_World.IsExplored(to, *pPlayer))
    {
        return RefusedUnexplored;
    }
    if (params.failIfStarTravelResearchNeeded && !m_World.HasStarTravelResearch(*pPlayer) && m_World.IsStar(from) &&
        m_World.IsStar(to))
    {
        return RefusedStarTravelResearch;
    }
    // The destination itself is never refused for whom holds it: the caller means to go there.
    const bool isPassedThrough = &to != &from && &to != params.dstOrbitBody;
    if (params.failIfEnemyPlanetFound && isPassedThrough && m_World.IsKnownEnemyHeldWithForces(to, *pPlayer))
    {
        return RefusedEnemyPlanet;
    }
    if (params.failIfAssemblyStateRetreatPlanetFound && isPassedThrough && m_World.IsAssemblyRetreatWell(to, *pPlayer))
    {
        return RefusedAssemblyRetreat;
    }
    // Unlike the two rules above, this one spares no destination: each well entered needs a trade
    // port. The source is not tested as such, since only the far end of an edge is.
    if (params.failIfTradePortNotFound && !m_World.HasTradePort(to, *pPlayer))
    {
        return RefusedTradePort;
    }
    return Found;
}

// Raises each speed to at least 1, which keeps the divisions in GetCost finite and positive: a
// speed of 0.25 or 0 counts as 1. Without a player all speeds are 1.
void PathFinder::SetSpeeds(const Params& params)
{
    const Entity* const pPlayer = GetPlayer(params);
    m_Speeds = Speeds();
    if (pPlayer != nullptr)
    {
        const Speeds speeds = m_World.GetSpeeds(*pPlayer, params.pathTraveller);
        m_Speeds.subSpaceSpeed = speeds.subSpaceSpeed > 1.0f ? speeds.subSpaceSpeed : 1.0f;
        m_Speeds.phaseGateSpeed = speeds.phaseGateSpeed > 1.0f ? speeds.phaseGateSpeed : 1.0f;
        m_Speeds.phaseLaneSpeed = speeds.phaseLaneSpeed > 1.0f ? speeds.phaseLaneSpeed : 1.0f;
        m_Speeds.starLaneSpeed = speeds.starLaneSpeed > 1.0f ? speeds.starLaneSpeed : 1.0f;
    }
}

float PathFinder::GetRouteCost(const Params& params, const std::vector<Entity*>& route)
{
    const Entity* pFrom = GetSource(params);
    if (pFrom == nullptr)
    {
        return 0.0f;
    }
    // The speeds are left over from whichever request ran last, so they are set again for this one
    // before any cost is taken.
    SetSpeeds(params);
    float cost = 0.0f;
    for (const Entity* pTo : route)
    {
        cost += GetCost(*pFrom, *pTo, 1.0f, params.costMode);
        pFrom = pTo;
    }
    return cost;
}

// Appends nothing to path unless the destination is reached; the caller empties it first. Nodes
// that get a cheaper way later are opened again, even after they were closed.
int PathFinder::Search(const Params& params, std::vector<Entity*>& path)
{
    const Entity* const pSource = GetSource(params);
    const Entity* const pDestination = params.dstOrbitBody;
    ASSERT_TEXT(pSource != nullptr && pDestination != nullptr, L"srcOrbitBody != 0 && dstOrbitBody != 0");
    if (pSource == nullptr || pDestination == nullptr)
    {
        return NoPath;
    }
    ++m_SearchCount;
    SetSpeeds(params);
    ++m_SearchGeneration;
    // Emptied before the table may grow, since leftover entries from a search that stopped at its
    // destination point into the old storage.
    m_OpenNodes.Clear();
    // The node table grows only here, between searches: the open list and the parent links hold
    // node addresses.
    const size_t idLimit = static_cast<size_t>(m_World.GetEntityIDLimit() > 0 ? m_World.GetEntityIDLimit() : 0);
    if (m_Nodes.size() < idLimit)
    {
        // Half as much again is reserved so that new entities do not force a resize each search: a
        // limit of 100 gives 150 nodes, enough until the limit passes 150.
        m_Nodes.resize(idLimit + idLimit / 2);
    }
    Node* const pSourceNode = GetNode(*pSource);
    Node* const pDestinationNode = GetNode(*pDestination);
    if (pSourceNode == nullptr || pDestinationNode == nullptr)
    {
        return NoPath;
    }
    // isOpen keeps a node from being in the open list twice, so room for the whole table is
    // enough.
    if (m_OpenNodes.MaxSize() < static_cast<int>(m_Nodes.size()))
    {
        m_OpenNodes.SetMaxSize(static_cast<int>(m_Nodes.size()));
    }
    Node& source = *pSourceNode;
    ResetNode(source);
    ResetNode(*pDestinationNode);
    source.g = 0.0f;
    source.f = GetCost(*pSource, *pDestination, 0.0f, params.costMode);
    source.isOpen = true;
    m_OpenNodes.Push(&source);

    int result = NoPath;
    std::vector<Entity*> neighbours;
    while (m_OpenNodes.Size() > 0)
    {
        Node* const pNode = m_OpenNodes.Top();
        m_OpenNodes.Pop();
        pNode->isOpen = false;
        pNode->isClosed = true;
        const Entity& well = *pNode->pWell;
        // Tested when the well is popped and not when it is first seen, because a cheaper way to
        // it can still replace its parent while it waits in the open list.
        if (&well == pDestination)
        {
            // Walks the parents back from the destination, putting each well in front. The source
            // is the one node without a parent, so it is left out, and a route from a well to
            // itself comes out empty.
            for (const Node* pStep = pNode; pStep->pParent != nullptr; pStep = pStep->pParent)
            {
                path.insert(path.begin(), const_cast<Entity*>(pStep->pWell));
            }
            return Found;
        }
        GetNeighbours(params, well, neighbours);
        for (Entity* pNeighbour : neighbours)
        {
            Node* const pChild = GetNode(*pNeighbour);
            if (pChild == nullptr)
            {
                continue;
            }
            Node& child = *pChild;
            ResetNode(child);
            const int refusal = CheckEdge(params, well, *pNeighbour);
            if (refusal != Found)
            {
                // Keeps the largest code met: after refusals 2, 4 and 3 the result is 4. It
                // matters only if the destination is never reached.
                result = refusal > result ? refusal : result;
                continue;
            }
            Node& parent = *pNode;
            const float cost = GetCost(well, *pNeighbour, 1.0f, params.costMode);
            const float g = parent.g + cost;
            // Equal cost is turned away as well. Wormhole steps cost 0, so accepting equals would
            // let two wells joined by one become each other's parent, and the walk back over the
            // parents would not end.
            if ((child.isOpen || child.isClosed) && g >= child.g)
            {
                continue;
            }
            child.g = g;
            child.isClosed = false;
            child.pParent = &parent;
            child.f = g + GetCost(*pNeighbour, *pDestination, 0.0f, params.costMode);
            if (child.isOpen)
            {
                // The estimate for a well does not change during a search, so a smaller g means a
                // smaller f and the node can only need to move towards the top.
                m_OpenNodes.SiftUp(m_OpenNodes.GetIndex(&child));
            }
            else
            {
                ASSERT_TEXT(m_OpenNodes.GetIndex(&child) == -1, L"openNodes.GetIndex(childNode) == -1");
                m_OpenNodes.Push(&child);
                child.isOpen = true;
            }
        }
    }
    // The open list ran out without reaching the destination.
    return result;
}

} // namespace Yarv
