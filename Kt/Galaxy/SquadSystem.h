#pragma once

#include "Kt/Galaxy/EntityListSystem.h"

namespace Yarv
{

// Every entity that can carry squads, and the galaxy's squads: each half second the carriers'
// squad parts and then the squads advance, and the squads take a frequent step of their own.
class SquadSystem : public EntityListSystem
{
public:
    SquadSystem() : EntityListSystem(L"squadOwners.Size() == 0") {}

    // Entities that can have squads.
    void AddEntity(Entity& entity);
    // On release only: a carrier leaves the list (its squads lose it through its release).
    void RemoveEntity(Entity& entity, bool isReleased);
    // Squads that followed the entity as illusions follow nothing once it has left the galaxy.
    static void ForgetIllusionOwner(Galaxy& galaxy, const Entity& entity);
    void Update(Galaxy& galaxy, float elapsed);
    void UpdateSquadsFrequent(Galaxy& galaxy);
};

} // namespace Yarv
