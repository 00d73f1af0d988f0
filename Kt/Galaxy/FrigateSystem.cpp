/*
 * Calls PeriodicUpdate on each listed frigate; the galaxy's schedule runs this step every 100
 * ticks.
 */
#include "Kt/Galaxy/FrigateSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Galaxy/EntityListSystem.h"

namespace Yarv
{

void FrigateSystem::Update(Galaxy& galaxy)
{
    ForEachEntityOfType(galaxy, EntityType::Frigate, [](Entity& ship) { ship.GetIFrigatePtr()->PeriodicUpdate(); });
}

} // namespace Yarv
