#include "Kt/Galaxy/CargoSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Support/CombatRules.h"

namespace Yarv
{

void CargoSystem::AddEntity(Entity& entity)
{
    if (CombatRules::IsCargoShip(&entity))
    {
        Admit(entity);
    }
}

void CargoSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (isReleased && CombatRules::IsCargoShip(&entity))
    {
        Leave(entity);
    }
    // Placeholder: every listed cargo ship's cargo part forgets the entity (its trade route ends), with
    // cargo ships.
}

// Placeholder: each listed cargo ship's cargo part advances its trade run, with cargo ships.
void CargoSystem::Update() {}

} // namespace Yarv
