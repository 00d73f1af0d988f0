/*
 * Advances each star base by half a second on ticks 0, 50, 100 and so on, and returns at once on
 * the ticks between.
 */
#include "Kt/Galaxy/StarBaseSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Galaxy/EntityListSystem.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

void StarBaseSystem::Update(Galaxy& galaxy, int tick)
{
    if (tick % INTERVAL_TICKS != 0)
    {
        return;
    }
    ForEachEntityOfType(galaxy, EntityType::StarBase,
                        [](Entity& starBase) { starBase.GetIStarBasePtr()->Update(INTERVAL_SECONDS); });
}

} // namespace Yarv
