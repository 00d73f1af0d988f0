#pragma once

namespace Yarv
{

class Entity;
class EntityDefName;
class GalaxyPosition;
class RandomStream;

// The computer players' planner of planet modules. For now it holds the free-spot search that
// module placement inside the simulation shares with it; the planner around it comes later.
class BuildPlanetModulesAI
{
public:
    // Attempts at a free spot before a search gives up.
    static constexpr int MAX_POSITION_TRIES = 24;

    // A free spot for the module type in its ring around the planet, drawn from the stream near
    // the preferred position: each try steps from the preferred position in a drawn direction of
    // the planet's plane, by a drawn distance between the module's smallest and largest placement
    // step that widens with each try, and is brought into the ring. False when no try is free.
    static bool FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                   const GalaxyPosition& preferred, GalaxyPosition& position);
    // The same around a spot drawn in the ring.
    static bool FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                   GalaxyPosition& position);
};

} // namespace Yarv
