#include "Kt/Galaxy/SquadSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Support/CombatLinks.h"

namespace Yarv
{

void SquadSystem::AddEntity(Entity& entity)
{
    if (CombatSquads::CanEntityHaveSquads(&entity))
    {
        Admit(entity);
    }
}

void SquadSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (!isReleased || !CombatSquads::CanEntityHaveSquads(&entity))
    {
        return;
    }
    Leave(entity);
    // Placeholder: every squad whose squad part names the entity as its owner hears that the owner
    // is gone, with squads.
}

// Placeholder: each carrier's squad owner part advances by the elapsed time, then each squad, with
// squads.
void SquadSystem::Update(Galaxy& galaxy, float elapsed) {}

// Placeholder: each squad's frequent step, with squads.
void SquadSystem::UpdateSquadsFrequent(Galaxy& galaxy) {}

} // namespace Yarv
