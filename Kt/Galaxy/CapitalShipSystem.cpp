/*
 * Runs every capital ship's periodic update from the galaxy's own type list, so it keeps no list
 * itself.
 */
#include "Kt/Galaxy/CapitalShipSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Galaxy/EntityListSystem.h"

namespace Yarv
{

void CapitalShipSystem::Update(Galaxy& galaxy)
{
    ForEachEntityOfType(galaxy, EntityType::CapitalShip,
                        [](Entity& ship) { ship.GetICapitalShipPtr()->PeriodicUpdate(); });
}

} // namespace Yarv
