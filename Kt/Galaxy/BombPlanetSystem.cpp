/*
 * Keeps the living bombers in the inherited list and has each of them forget a planet that goes.
 */
#include "Kt/Galaxy/BombPlanetSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IDamage.h"

namespace Yarv
{

void BombPlanetSystem::AddEntity(Entity& entity)
{
    if (entity.GetIBombPlanetPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        Admit(entity);
    }
}

void BombPlanetSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (entity.GetIPlanetPtr() != nullptr)
    {
        for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
        {
            (*it)->GetIBombPlanetPtr()->ForgetPlanet(&entity);
        }
    }
    // This comes after the walk, so an entity that is both planet and bomber is told to forget
    // itself before it leaves.
    if (entity.GetIBombPlanetPtr() != nullptr)
    {
        Leave(entity);
    }
}

} // namespace Yarv
