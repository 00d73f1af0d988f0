#pragma once

#include "Kt/Galaxy/AttackSystem.h"
#include "Kt/Galaxy/BombPlanetSystem.h"
#include "Kt/Galaxy/CannonShellSystem.h"
#include "Kt/Galaxy/CargoSystem.h"
#include "Kt/Galaxy/PlanetModuleSystem.h"
#include "Kt/Galaxy/SoundPositionSystem.h"
#include "Kt/Galaxy/SquadSystem.h"

namespace Yarv
{

// The galaxy-wide systems of fighting units and structures that keep lists of their entities and no saved state:
// constructed and destroyed with the galaxy, filled again from the entities a load flushes in.
struct CombatSystems
{
    AttackSystem attack;
    BombPlanetSystem bombPlanet;
    CannonShellSystem cannonShells;
    CargoSystem cargo;
    PlanetModuleSystem planetModules;
    SoundPositionSystem soundPositions;
    SquadSystem squads;
};

} // namespace Yarv
