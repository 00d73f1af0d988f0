#pragma once

namespace Yarv
{

class Entity;
class EntityDefName;
class GalaxyPosition;
class RandomStream;

// The computer players' planner of planet modules. For now it holds where a module stands around
// its planet, which module placement inside the simulation shares with it; the planner that
// chooses which modules to build comes later.
class BuildPlanetModulesAI
{
public:
    // A free spot for the module type around the planet: the preferred spot of the module's role
    // for the planet's owner, turned into a free spot of the module's size by the search below.
    static bool ChooseModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                     GalaxyPosition& position);
    // Where a structure of the role would best stand around the planet between the near and far
    // distances for the player: toward a threatened, neutral, unexplored or friendly neighbour,
    // beside a module it goes with, or else at a random point of the ring. The module type, when
    // given, moves a defence or a mine out by its reach.
    static GalaxyPosition ChoosePreferredPosition(int role, Entity* pPlanet, const Entity* pPlayer, float nearDistance,
                                                  float farDistance, const EntityDefName* pModuleType,
                                                  RandomStream& stream);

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
