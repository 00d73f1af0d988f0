/*
 * Answers the path finder's questions about a galaxy by looking up the parts of the entities it is
 * handed. It caches nothing, so each answer reflects the entities and players as they are at the
 * moment of the call. Where a needed part is missing, the lookups made here fall back to a neutral
 * value such as null, false, zero or -1 instead of failing. The neighbour queries append to the
 * caller's vector, and questions about what a player knows or may use go through that player's
 * part or the well's record for that player.
 */
#include "Kt/Galaxy/PathFinderGalaxyWorld.h"

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"

#include <algorithm>

namespace Yarv
{

// Appends the far ends of the well's lanes to out without clearing it, so results can be gathered
// from several neighbour queries. A well without an orbit body adds nothing.
void PathFinderGalaxyWorld::GetPhaseLaneNeighbours(const Entity& well, std::vector<Entity*>& out) const
{
    const IOrbitBody* const pOrbitBody = well.GetIOrbitBodyPtr();
    if (pOrbitBody == nullptr)
    {
        return;
    }
    const EntityList& lanes = pOrbitBody->GetPhaseLaneConnections();
    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
    {
        const IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
        Entity* const pOther = pLane != nullptr ? pLane->GetOtherEndPoint(&well) : nullptr;
        const IOrbitBody* const pOtherBody = pOther != nullptr ? pOther->GetIOrbitBodyPtr() : nullptr;
        // The lane part, the far end and its orbit body may each be missing, and null is carried
        // along the chain to this one test. A far end that is not an available hyperspace node is
        // left out, so a search cannot step onto it through this list.
        if (pOtherBody != nullptr && pOtherBody->IsAvailableHyperspaceNode())
        {
            out.push_back(pOther);
        }
    }
}

Entity* PathFinderGalaxyWorld::GetTravelledWormholeEnd(const Entity& well, const Entity& player) const
{
    const IOrbitBody* const pOrbitBody = well.GetIOrbitBodyPtr();
    const IPlayer* const pPlayer = player.GetIPlayerPtr();
    // The order of the tests matters: the pointers are checked first, and the wormhole connection
    // is asked for only once the body is known to be a wormhole. A wormhole the player has not yet
    // travelled gives null, just like an ordinary well.
    if (pOrbitBody == nullptr || pPlayer == nullptr || !pOrbitBody->IsWormhole() ||
        !pPlayer->HasTravelledWormHoleConnection(pOrbitBody->GetWormholeConnection()))
    {
        return nullptr;
    }
    return pOrbitBody->GetWormholeDestination();
}

void PathFinderGalaxyWorld::GetPhaseGateNeighbours(const Entity& well, const Entity& player,
                                                   std::vector<Entity*>& out) const
{
    // A well carries the player's phase-gate effect exactly while it is one of the player's gate end
    // points: the effect's start and end add and remove it there.
    const IPlayer* const pPlayer = player.GetIPlayerPtr();
    if (pPlayer == nullptr)
    {
        return;
    }
    const EntityList& gates = pPlayer->GetPhaseGateEndPoints();
    // The cast only matches the list's element type. Gates connect to gates alone, so a well that
    // is not one of the player's end points has no neighbours here.
    if (!gates.Contains(const_cast<Entity*>(&well)))
    {
        return;
    }
    const Entity* const pStar = GetStarSystem(well);
    for (EntityList::ConstIterator i = gates.Begin(); i != gates.End(); ++i)
    {
        // Gates link only within one star system. The null test on pStar is needed because two
        // wells outside any system would both give null, compare equal and be joined by mistake.
        if (*i != &well && pStar != nullptr && GetStarSystem(**i) == pStar)
        {
            out.push_back(*i);
        }
    }
}

const Entity* PathFinderGalaxyWorld::GetStarSystem(const Entity& well)
{
    if (well.GetIStarPtr() != nullptr)
    {
        return &well;
    }
    const IChild* const pChild = well.GetIChildPtr();
    return pChild != nullptr ? pChild->GetStar() : nullptr;
}

// Gives the lane type as a plain number, or -1 when no lane leads directly from one well to the
// other, so callers have to handle -1 before treating the result as a type.
int PathFinderGalaxyWorld::GetConnectionType(const Entity& from, const Entity& to) const
{
    const IOrbitBody* const pOrbitBody = from.GetIOrbitBodyPtr();
    const Entity* const pConnection = pOrbitBody != nullptr ? pOrbitBody->FindConnectionTo(&to) : nullptr;
    const IPlanetConnection* const pLane = pConnection != nullptr ? pConnection->GetIPlanetConnectionPtr() : nullptr;
    return pLane != nullptr ? static_cast<int>(pLane->GetType()) : -1;
}

// Measures the straight line between the two positions, not the length of a route. An entity
// without a position gives 0, which reads the same as two entities at one spot.
float PathFinderGalaxyWorld::GetDistance(const Entity& from, const Entity& to) const
{
    const ISpatial* const pFrom = from.GetISpatialPtr();
    const ISpatial* const pTo = to.GetISpatialPtr();
    if (pFrom == nullptr || pTo == nullptr)
    {
        return 0.0f;
    }
    return GalaxyPosition::Difference(pFrom->GetSpatialPosition(), pTo->GetSpatialPosition()).GetLength();
}

float PathFinderGalaxyWorld::GetHyperspaceExitRadius(const Entity& well) const
{
    const IOrbitBody* const pOrbitBody = well.GetIOrbitBodyPtr();
    return pOrbitBody != nullptr ? pOrbitBody->GetHyperspaceExitRadius() : 0.0f;
}

bool PathFinderGalaxyWorld::IsStar(const Entity& well) const
{
    return well.GetIStarPtr() != nullptr;
}

// Reads the well's record for this player, so two players can get different answers for one well.
// No record counts as unexplored.
bool PathFinderGalaxyWorld::IsExplored(const Entity& well, const Entity& player) const
{
    const IOrbitBody* const pOrbitBody = well.GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo =
        pOrbitBody != nullptr ? pOrbitBody->GetPlayerOrbitBodyInfo(&player) : nullptr;
    return pInfo != nullptr && pInfo->IsExplored();
}

bool PathFinderGalaxyWorld::HasStarTravelResearch(const Entity& player) const
{
    const IPlayer* const pPlayer = player.GetIPlayerPtr();
    return pPlayer != nullptr && pPlayer->GetResearchBoolModifier(ResearchBoolModifierType::AllowGalaxyTravel);
}

// Works from what the player last detected, not from the present owner or ships. A well that
// changed hands unseen is still judged by the old sighting, and a well whose owner was never
// detected gives false.
bool PathFinderGalaxyWorld::IsKnownEnemyHeldWithForces(const Entity& well, const Entity& player) const
{
    const IOrbitBody* const pOrbitBody = well.GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo =
        pOrbitBody != nullptr ? pOrbitBody->GetPlayerOrbitBodyInfo(&player) : nullptr;
    const IPlayer* const pPlayer = player.GetIPlayerPtr();
    if (pInfo == nullptr || pPlayer == nullptr)
    {
        return false;
    }
    const Entity* const pLastOwner = pInfo->GetLastDetectedPlayerOwner();
    return pLastOwner != nullptr && pPlayer->IsEnemy(pLastOwner) &&
           pInfo->GetLastDetectedFleetInfoOfEnemyEntities().HasAnyStrength();
}

bool PathFinderGalaxyWorld::IsAssemblyRetreatWell(const Entity&, const Entity&) const
{
    // The attack mission's threat rating of the well is read here once the missions rate threats.
    return false;
}

bool PathFinderGalaxyWorld::HasTradePort(const Entity& well, const Entity& player) const
{
    const IPlayer* const pPlayer = player.GetIPlayerPtr();
    return pPlayer != nullptr && pPlayer->GetOwnedTradePortOrbitBodies().Contains(const_cast<Entity*>(&well));
}

bool PathFinderGalaxyWorld::IsPirateOrRebel(const Entity& player) const
{
    const IPlayer* const pPlayer = player.GetIPlayerPtr();
    return pPlayer != nullptr && (pPlayer->IsPirateRaider() || pPlayer->IsRebel());
}

PathFinder::Speeds PathFinderGalaxyWorld::GetSpeeds(const Entity& player, const Entity* pTraveller) const
{
    PathFinder::Speeds speeds;
    const IPlayer* const pPlayer = player.GetIPlayerPtr();
    if (pPlayer == nullptr)
    {
        // Without a player part the speeds keep the defaults of a newly made Speeds.
        return speeds;
    }
    const IShipPhysics* const pPhysics = pTraveller != nullptr ? pTraveller->GetIShipPhysicsPtr() : nullptr;
    // Without a ship, the route is timed at the speed of the player's usual ship.
    speeds.subSpaceSpeed =
        std::max(1.0f, pPhysics != nullptr ? pPhysics->GetMaxSpeedLinear() : pPlayer->GetAverageShipSpeed());
    // The two flags select the kind of jump: the first is set for travel between stars, the second
    // for a phase gate, and neither for a plain lane. Each speed is at least 1, so a time worked
    // out as distance over speed stays finite; a speed of 0 becomes 1, while 250 stays 250.
    speeds.phaseGateSpeed = std::max(1.0f, pPlayer->GetHyperspaceSpeed(false, true));
    speeds.phaseLaneSpeed = std::max(1.0f, pPlayer->GetHyperspaceSpeed(false, false));
    speeds.starLaneSpeed = std::max(1.0f, pPlayer->GetHyperspaceSpeed(true, false));
    return speeds;
}

Entity* PathFinderGalaxyWorld::GetOrbitBody(const Entity& traveller) const
{
    const IChild* const pChild = traveller.GetIChildPtr();
    return pChild != nullptr ? pChild->GetOrbitBody() : nullptr;
}

Entity* PathFinderGalaxyWorld::GetOwnerPlayer(const Entity& traveller) const
{
    const IPlayerOwned* const pOwned = traveller.GetIPlayerOwnedPtr();
    const int playerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
    const PlayerSystem& players = m_Galaxy.GetPlayerSystem();
    // An unowned traveller arrives here as -1 and becomes null, as does an index at or past the
    // player count. With 10 players, 0 to 9 are looked up.
    return playerIndex >= 0 && playerIndex < players.GetPlayerCount() ? players.GetAnyPlayer(playerIndex) : nullptr;
}

bool PathFinderGalaxyWorld::CanMove(const Entity& traveller) const
{
    return IShipPhysics::CanEntityMove(&traveller);
}

bool PathFinderGalaxyWorld::CanJumpBetweenWells(const Entity& traveller) const
{
    // Every frigate carries the module constructor part; only those that construct are held back.
    return IHyperspace::CanEntityHyperspace(&traveller);
}

int PathFinderGalaxyWorld::GetEntityIDLimit() const
{
    return m_Galaxy.GetNextEntityID();
}

} // namespace Yarv
