#include "Kt/Galaxy/PathFinderGalaxyWorld.h"

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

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
        if (pOtherBody != nullptr && pOtherBody->IsAvailableHyperspaceNode())
        {
            out.push_back(pOther);
        }
    }
}

Entity* PathFinderGalaxyWorld::GetTravelledWormholeEnd(const Entity&, const Entity&) const
{
    // The player's list of travelled wormholes is read here once the player model keeps it.
    return nullptr;
}

void PathFinderGalaxyWorld::GetPhaseGateNeighbours(const Entity&, const Entity&, std::vector<Entity*>&) const
{
    // The player's phase-gate wells of the well's star system are added here once the player model
    // and the buffs keep them.
}

int PathFinderGalaxyWorld::GetConnectionType(const Entity& from, const Entity& to) const
{
    const IOrbitBody* const pOrbitBody = from.GetIOrbitBodyPtr();
    const Entity* const pConnection = pOrbitBody != nullptr ? pOrbitBody->FindConnectionTo(&to) : nullptr;
    const IPlanetConnection* const pLane = pConnection != nullptr ? pConnection->GetIPlanetConnectionPtr() : nullptr;
    return pLane != nullptr ? static_cast<int>(pLane->GetType()) : -1;
}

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

bool PathFinderGalaxyWorld::IsKnownEnemyHeldWithForces(const Entity&, const Entity&) const
{
    // Placeholder: the player's record of the well keeps its last known owner but no detected enemy
    // fleet strength until ships and sensors exist; without strength the rule never refuses.
    return false;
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

PathFinder::Speeds PathFinderGalaxyWorld::GetSpeeds(const Entity&, const Entity*) const
{
    // The traveller's top speed and the player's hyperspace speeds are read here once the ship
    // physics and the research model keep them; until then every leg is timed at speed 1.
    return PathFinder::Speeds();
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
    return playerIndex >= 0 && playerIndex < players.GetPlayerCount() ? players.GetAnyPlayer(playerIndex) : nullptr;
}

bool PathFinderGalaxyWorld::CanMove(const Entity& traveller) const
{
    // The ship physics' own answer (a disabled engine, say) joins here once it is built.
    return traveller.GetIMovePtr() != nullptr;
}

bool PathFinderGalaxyWorld::CanJumpBetweenWells(const Entity& traveller) const
{
    return traveller.GetIHyperspacePtr() != nullptr && traveller.GetISquadPtr() == nullptr &&
           traveller.GetIModuleConstructorPtr() == nullptr && CanMove(traveller);
}

int PathFinderGalaxyWorld::GetEntityIDLimit() const
{
    return m_Galaxy.GetNextEntityID();
}

} // namespace Yarv
