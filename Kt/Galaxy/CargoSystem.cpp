#include "Kt/Galaxy/CargoSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"

#include <cstddef>
#include <vector>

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
    if (isReleased && IsAdmitted(&entity))
    {
        // Its home forgets it.
        entity.GetICargoShipPtr()->OnEntityReleased(&entity);
        Leave(entity);
    }
    if (m_Entities.Size() == 0)
    {
        return;
    }
    // A home lost kills its ships, which may be told of their own deaths meanwhile: the walk goes
    // over a copy, an array rather than a list of pooled nodes, since every release makes one.
    std::vector<Entity*> ships;
    ships.reserve(static_cast<size_t>(m_Entities.Size()));
    for (EntityList::ConstIterator i = m_Entities.Begin(); i != m_Entities.End(); ++i)
    {
        ships.push_back(*i);
    }
    for (Entity* const pShip : ships)
    {
        if (pShip != &entity)
        {
            pShip->GetICargoShipPtr()->OnEntityReleased(&entity);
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
