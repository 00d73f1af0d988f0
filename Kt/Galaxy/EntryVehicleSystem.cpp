/*
 * Runs each listed entry vehicle's own update; every entity of that type must have an
 * IEntryVehicle part.
 */
#include "Kt/Galaxy/EntryVehicleSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IEntryVehicle.h"
#include "Kt/Galaxy/EntityListSystem.h"

namespace Yarv
{

void EntryVehicleSystem::Update(Galaxy& galaxy)
{
    ForEachEntityOfType(galaxy, EntityType::EntryVehicle,
                        [](Entity& vehicle) { vehicle.GetIEntryVehiclePtr()->Update(); });
}

} // namespace Yarv
