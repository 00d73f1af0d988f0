#include "Kt/Galaxy/CargoSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"

namespace Yarv
{

void CargoSystem::AddEntity(Entity& entity)
{
    if (ICargoShip::IsEntityCargoShip(&entity))
    {
        Admit(entity);
    }
}

void CargoSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (isReleased && m_Entities.Contains(&entity))
    {
        // Its home forgets it.
        entity.GetICargoShipPtr()->OnEntityReleased(&entity);
        Leave(entity);
    }
    // A home lost kills its ships, which may be told of their own deaths meanwhile: the walk goes
    // over a copy.
    const EntityList ships = m_Entities;
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        if (*i != &entity)
        {
            (*i)->GetICargoShipPtr()->OnEntityReleased(&entity);
        }
    }
}

void CargoSystem::Update()
{
    for (EntityList::ConstIterator i = m_Entities.Begin(); i != m_Entities.End(); ++i)
    {
        (*i)->GetICargoShipPtr()->UpdateCargoShip();
    }
}

} // namespace Yarv
