#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/PlanetBonuses.h"
#include "Kt/Entity/Support/PlanetModules.h"

namespace Yarv
{

// The planet part of an entity. For now it holds the planet's module register and its bonus and
// artifact records; the rest of its state and operations come with the planet behaviour.
class IPlanet : public EntityInterface
{
public:
    explicit IPlanet(Entity* pOwner)
        : EntityInterface(pOwner), modules(pOwner), bonuses(pOwner, modules), artifacts(pOwner, modules)
    {
    }

    PlanetModules modules;
    PlanetBonuses bonuses;
    PlanetArtifacts artifacts;
};

} // namespace Yarv
