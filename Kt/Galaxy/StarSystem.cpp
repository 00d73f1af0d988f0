/*
 * Runs the ship builders of the stars on ticks that are multiples of 50, handing each the half
 * second of the interval, and clears rally targets that point at a given entity. It keeps no
 * state: both methods walk the galaxy's stars afresh and skip a star without a builder.
 */
#include "Kt/Galaxy/StarSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Galaxy/EntityListSystem.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

void StarSystem::Update(Galaxy& galaxy, int tick)
{
    if (tick % INTERVAL_TICKS != 0)
    {
        return;
    }
    ForEachEntityOfType(galaxy, EntityType::Star,
                        [](Entity& star)
                        {
                            if (IShipBuilder* const pBuilder = star.GetIShipBuilderPtr())
                            {
                                pBuilder->UpdateShipBuilder(INTERVAL_SECONDS);
                            }
                        });
}

void StarSystem::RemoveEntity(Galaxy& galaxy, const Entity& entity)
{
    ForEachEntityOfType(galaxy, EntityType::Star,
                        [&entity](Entity& star)
                        {
                            if (IShipBuilder* const pBuilder = star.GetIShipBuilderPtr())
                            {
                                pBuilder->ClearRallyTarget(&entity);
                            }
                        });
}

} // namespace Yarv
