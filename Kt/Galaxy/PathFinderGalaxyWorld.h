#pragma once

#include "Kt/Galaxy/PathFinder.h"

namespace Yarv
{

class Galaxy;

// The path finder's view of a galaxy: wells, lanes and positions through the entities' parts, and
// the player model's answers where the player model holds them.
class PathFinderGalaxyWorld : public PathFinder::World
{
public:
    explicit PathFinderGalaxyWorld(const Galaxy& galaxy) : m_Galaxy(galaxy) {}

    void GetPhaseLaneNeighbours(const Entity& well, std::vector<Entity*>& out) const override;
    Entity* GetTravelledWormholeEnd(const Entity& well, const Entity& player) const override;
    void GetPhaseGateNeighbours(const Entity& well, const Entity& player, std::vector<Entity*>& out) const override;
    int GetConnectionType(const Entity& from, const Entity& to) const override;
    float GetDistance(const Entity& from, const Entity& to) const override;
    float GetHyperspaceExitRadius(const Entity& well) const override;
    bool IsStar(const Entity& well) const override;
    bool IsExplored(const Entity& well, const Entity& player) const override;
    bool HasStarTravelResearch(const Entity& player) const override;
    bool IsKnownEnemyHeldWithForces(const Entity& well, const Entity& player) const override;
    bool IsAssemblyRetreatWell(const Entity& well, const Entity& player) const override;
    bool HasTradePort(const Entity& well, const Entity& player) const override;
    bool IsPirateOrRebel(const Entity& player) const override;
    PathFinder::Speeds GetSpeeds(const Entity& player, const Entity* pTraveller) const override;
    Entity* GetOrbitBody(const Entity& traveller) const override;
    Entity* GetOwnerPlayer(const Entity& traveller) const override;
    bool CanMove(const Entity& traveller) const override;
    bool CanJumpBetweenWells(const Entity& traveller) const override;
    int GetEntityIDLimit() const override;

private:
    // The star a well belongs to: itself for a star, null outside any system.
    static const Entity* GetStarSystem(const Entity& well);

    const Galaxy& m_Galaxy;
};

} // namespace Yarv
