// The player AI's questions about the map, answered from the player's own knowledge: its owned
// planets, its view of each well and the galaxy's path finder.
#include "Kt/AI/PlayerAI.h"

#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/ExpansionMission.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerSystem.h"

#include <climits>

namespace Yarv
{

namespace
{

// Null both for a missing entity and for one that is no orbit body, so callers need a single test.
const PlayerOrbitBodyInfo* GetWellView(const Entity* pWell, int playerIndex)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    return pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
}

} // namespace

bool PlayerAI::IsReachable(const Entity* pTarget) const
{
    const IPlayer& player = GetPlayer();
    Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
    if (pGalaxy == nullptr || pTarget == nullptr)
    {
        return false;
    }
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    const EntityList& owned = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = owned.Begin(); it != owned.End(); ++it)
    {
        // An owned target needs no path search. A player without planets never enters the loop and
        // so reaches nothing.
        if (*it == pTarget)
        {
            return true;
        }
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), pTarget, player.GetOwner(), *it);
        if (pathFinder.CanFindPath(params))
        {
            return true;
        }
    }
    return false;
}

void PlayerAI::SearchOutward(EntityList& planets, const IsPlanetValid& predicate, bool continueOutward) const
{
    ASSERT_TEXT(planets.Size() == 0, L"planets->Size() == 0");
    const IPlayer& player = GetPlayer();
    EntityList frontier;
    const EntityList& owned = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = owned.Begin(); it != owned.End(); ++it)
    {
        frontier.PushBack(*it);
    }
    EntityList visited;
    // Each pass handles one ring. With lanes A-B-C, A owned and only C passing the test, the first
    // pass tests B and finds nothing; if continueOutward is set and B is explored, the second pass
    // starts from B and returns C.
    while (frontier.Size() > 0)
    {
        EntityList next;
        for (EntityList::ConstIterator it = frontier.Begin(); it != frontier.End(); ++it)
        {
            Entity* const pBody = *it;
            visited.PushBack(pBody);
            const PlayerOrbitBodyInfo* const pInfo = GetWellView(pBody, player.GetIndex());
            // An unexplored well is not searched beyond, yet it can still be a result, because it
            // was tested as a neighbour when the ring before it was handled.
            if (pInfo == nullptr || !pInfo->IsExplored())
            {
                continue;
            }
            const EntityList& lanes = pBody->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
            for (EntityList::ConstIterator lane = lanes.Begin(); lane != lanes.End(); ++lane)
            {
                const IPlanetConnection* const pLane = (*lane)->GetIPlanetConnectionPtr();
                Entity* const pNeighbour = pLane != nullptr ? pLane->GetOtherEndPoint(pBody) : nullptr;
                if (pNeighbour == nullptr)
                {
                    continue;
                }
                // Two wells of a ring can share a neighbour; the unique push keeps it from being
                // expanded twice in the next ring.
                next.PushBackUnique(pNeighbour);
                if (!planets.Contains(pNeighbour) && predicate(*pNeighbour))
                {
                    planets.PushBack(pNeighbour);
                }
            }
        }
        // Tested only after the whole ring is done, so all matches at the same distance are
        // returned together and not just the first.
        if (planets.Size() > 0)
        {
            return;
        }
        frontier.Clear();
        if (!continueOutward)
        {
            return;
        }
        // The visited wells are dropped here, once the whole ring has been marked, so lanes
        // leading back or across the ring add nothing. Without this the search would circle for
        // ever when no planet matches.
        for (EntityList::ConstIterator it = next.Begin(); it != next.End(); ++it)
        {
            if (!visited.Contains(*it))
            {
                frontier.PushBack(*it);
            }
        }
    }
}

// Both lists are added to and not cleared, so a caller that wants only this result passes them
// empty.
void PlayerAI::GatherOwnedPlanetsAndNeighbours(EntityList& owned, EntityList& neighbours) const
{
    const IPlayer& player = GetPlayer();
    const IsPlanetAttackable attackable(player.GetIndex());
    const ExpansionMission::PlanetWellTest isAttackable(attackable);
    const EntityList& planets = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        owned.PushBack(*it);
        EntityList threats;
        (*it)->GetIOrbitBodyPtr()->CollectNeighbours(threats, isAttackable);
        for (EntityList::ConstIterator threat = threats.Begin(); threat != threats.End(); ++threat)
        {
            // A well that threatens two owned planets is listed once.
            neighbours.PushBackUnique(*threat);
        }
    }
}

Entity* PlayerAI::FindClosestOwnedPlanet(const Entity* pShip, std::vector<Entity*>* pPath,
                                         bool allowEnemyPlanetsOnRoute, bool includeThreatened) const
{
    const IPlayer& player = GetPlayer();
    Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
    const Entity* const pShipWell = IChild::GetEntityOrbitBody(pShip);
    if (pGalaxy == nullptr || pShipWell == nullptr)
    {
        return nullptr;
    }
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    Entity* pBest = nullptr;
    std::vector<Entity*> bestRoute;
    std::vector<Entity*> route;
    const EntityList& owned = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = owned.Begin(); it != owned.End(); ++it)
    {
        // The ship's own well would win with no jumps at all, and the caller wants somewhere else
        // to go.
        if (*it == pShipWell)
        {
            continue;
        }
        const PlayerOrbitBodyInfo* const pInfo = GetWellView(*it, player.GetIndex());
        // This reads the strength last detected, not what is there now. A planet without a view
        // counts as unthreatened.
        if (!includeThreatened && pInfo != nullptr &&
            pInfo->GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength() != 0.0f)
        {
            continue;
        }
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), pShipWell, player.GetOwner(), *it);
        params.failIfEnemyPlanetFound = !allowEnemyPlanetsOnRoute;
        if (pathFinder.FindPath(&route, params) != PathFinder::Found)
        {
            continue;
        }
        // The null test is needed because bestRoute starts empty and no route is shorter than
        // that. Only a strictly shorter route replaces the best, so on a tie the planet earlier in
        // the owned list stays.
        if (pBest == nullptr || route.size() < bestRoute.size())
        {
            pBest = *it;
            bestRoute = route;
        }
    }
    // The route goes after whatever the caller's path already holds; when no planet is found the
    // path is left untouched.
    if (pBest != nullptr && pPath != nullptr)
    {
        pPath->insert(pPath->end(), bestRoute.begin(), bestRoute.end());
    }
    return pBest;
}

int PlayerAI::GetPathLengthFromOwnedPlanets(const Entity* pOrbitBody) const
{
    ASSERT_TEXT(pOrbitBody != nullptr && pOrbitBody->GetIOrbitBodyPtr() != nullptr,
                L"orbitBody->GetIOrbitBodyPtr() != NULL");
    const IPlayer& player = GetPlayer();
    Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
    int best = INT_MAX;
    if (pGalaxy == nullptr || pOrbitBody == nullptr)
    {
        return best;
    }
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    std::vector<Entity*> route;
    const EntityList& owned = player.GetOwnedPlanets();
    // Empty routes are skipped below, so 1 is the smallest possible result and the search can stop
    // there.
    for (EntityList::ConstIterator it = owned.Begin(); it != owned.End() && best > 1; ++it)
    {
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), pOrbitBody, player.GetOwner(), *it);
        // Counting jumps with phase gates off makes the route's size the distance; another cost
        // could choose a route with more jumps.
        params.costMode = PathFinder::COST_JUMPS;
        params.usePhaseGates = false;
        if (pathFinder.FindPath(&route, params) == PathFinder::Found && !route.empty() &&
            static_cast<int>(route.size()) < best)
        {
            best = static_cast<int>(route.size());
        }
    }
    return best;
}

int PlayerAI::GetPathLengthToPlayer(int playerIndex) const
{
    const Galaxy* const pGalaxy = GetPlayer().GetOwner()->GetGalaxy();
    const Entity* const pOther = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetAnyPlayer(playerIndex) : nullptr;
    int best = INT_MAX;
    if (pOther == nullptr)
    {
        return best;
    }
    const EntityList& owned = pOther->GetIPlayerPtr()->GetOwnedPlanets();
    // Takes the minimum over every pair of planets, with a path search for each: 4 of theirs and 5
    // of ours can cost 20 searches. The result stays the largest int if the other player owns
    // nothing or no route exists.
    for (EntityList::ConstIterator it = owned.Begin(); it != owned.End() && best > 1; ++it)
    {
        const int length = GetPathLengthFromOwnedPlanets(*it);
        best = length < best ? length : best;
    }
    return best;
}

bool PlayerAI::IsReadyToExpand(int minPlanets, float minutes) const
{
    const IPlayer& player = GetPlayer();
    const int maxOwned = player.GetMaxOwnedPlanetsCount();
    if (maxOwned >= minPlanets)
    {
        return true;
    }
    // Only a player that has never owned a planet looks at what its sensors tell of others; one
    // that had some and lost them has to wait for the clock.
    if (maxOwned == 0)
    {
        for (int i = 0; i < AllPlayerSensorInfo::MAX_NORMAL_PLAYER_COUNT && i < m_SensorInfo.GetPlayerCount(); ++i)
        {
            if (m_SensorInfo.GetPlayerSensorInfo(i).GetOwnedPlanetCount() >= minPlanets)
            {
                return true;
            }
        }
    }
    // The game time is compared in seconds: for 10 minutes it must be past 600.
    return g_TimeSystem.GetGameTime() > minutes * 60.0f;
}

} // namespace Yarv
