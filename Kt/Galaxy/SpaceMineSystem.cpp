/*
 * Walks the galaxy's space mines once per call, passing the elapsed time to each mine's activation
 * and then updating its scuttling; it keeps no state of its own.
 */
#include "Kt/Galaxy/SpaceMineSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Galaxy/EntityListSystem.h"

namespace Yarv
{

void SpaceMineSystem::Update(Galaxy& galaxy, float elapsed)
{
    ForEachEntityOfType(galaxy, EntityType::SpaceMine,
                        [elapsed](Entity& mine)
                        {
                            mine.GetISpaceMinePtr()->UpdateActivation(elapsed);
                            // Scuttling is optional, but the mine interface above is used
                            // unchecked.
                            if (IScuttle* pScuttle = mine.GetIScuttlePtr())
                            {
                                pScuttle->UpdateScuttle();
                            }
                        });
}

} // namespace Yarv
