/*
 * Gives tests the planets still free to settle around a player's home star, in the order of the
 * galaxy's planet list.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"

#include <vector>

namespace Yarv::Testing
{

// The colonisable planets of the player's home star that nobody owns.
inline std::vector<Entity*> FreeHomeSystemPlanets(Galaxy& galaxy, const IPlayer& player)
{
    std::vector<Entity*> free;
    // The player must have a home planet, as its star is the one compared against.
    const Entity* const pStar = player.GetHomePlanet()->GetIChildPtr()->GetStar();
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (auto it = planets.Begin(); it != planets.End(); ++it)
    {
        // An owner index of -1 means unowned, which also drops the home planet while the player
        // holds it.
        if ((*it)->GetIChildPtr()->GetStar() == pStar && (*it)->GetIPlanetPtr()->GetDefinition().isColonizable &&
            IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == -1)
        {
            free.push_back(*it);
        }
    }
    return free;
}

} // namespace Yarv::Testing
