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
    // for the planet's owner, turned into a free spot of the module's size by the well's search.
    // The same as the search below without a preferred position.
    static bool ChooseModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                     GalaxyPosition& position);
    // Where a structure of the role would best stand around the planet between the near and far
    // distances for the player: toward a threatened, neutral, unexplored or friendly neighbour,
    // beside a module it goes with, or else at a random point of the ring. The module type, when
    // given, moves a defence or a mine out by its reach.
    static GalaxyPosition ChoosePreferredPosition(int role, Entity* pPlanet, const Entity* pPlayer, float nearDistance,
                                                  float farDistance, const EntityDefName* pModuleType,
                                                  RandomStream& stream);

    // A free spot for the module type in its ring around the planet, drawn from the stream by the
    // gravity well's placement search from the preferred position (steps of two to eight times the
    // module's placement radius, keeping that radius clear of the well's ships, structures and
    // asteroids), and one the planet's modules accept. False when none is found.
    static bool FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                   const GalaxyPosition& preferred, GalaxyPosition& position);
    // The same from the owner's preferred spot for the module's role, or from a spot drawn in the
    // ring at a planet that nobody owns.
    static bool FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                   GalaxyPosition& position);
};

} // namespace Yarv
