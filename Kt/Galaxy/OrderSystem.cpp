#include "Kt/Galaxy/OrderSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrder.h"

#include <optional>
#include <vector>

namespace Yarv
{

OrderSystem::OrderSystem()
    : m_Namers([this](Entity* pUnit, const Entity* pNamed)
               { return m_orderList.Contains(pUnit) && pUnit->GetIOrderPtr()->NamesEntity(pNamed); })
{
}

OrderSystem::~OrderSystem()
{
    ASSERT_TEXT(m_orderList.Size() == 0, L"m_orderList.Size() == 0");
}

void OrderSystem::AddEntity(Entity& entity)
{
    if (entity.GetIOrderPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        m_orderList.PushBack(&entity);
        m_Places[&entity] = m_NextPlace++;
        NoteUnitNamingEntities(entity);
    }
}

void OrderSystem::NoteUnitNamingEntities(Entity& unit)
{
    if (m_orderList.Contains(&unit))
    {
        unit.GetIOrderPtr()->ForEachNamedEntity([this, &unit](const Entity* pNamed) { m_Namers.Note(pNamed, &unit); });
    }
}

bool OrderSystem::MayNameEntity(const Entity& unit, const Entity& named) const
{
    return m_Namers.MayName(&unit, &named);
}

void OrderSystem::OnLoaded()
{
    m_Namers.Clear();
    for (EntityList::ConstIterator i = m_orderList.Begin(); i != m_orderList.End(); ++i)
    {
        NoteUnitNamingEntities(**i);
    }
}

void OrderSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (IOrder* const pOrder = entity.GetIOrderPtr())
    {
        if (m_orderList.Contains(&entity))
        {
            pOrder->Leave(&entity);
            m_orderList.TryRemove(&entity);
            m_Places.erase(&entity);
        }
    }
    if (entity.GetISpatialPtr() == nullptr || !m_Namers.IsNamed(&entity))
    {
        return;
    }
    // Only a unit noted as naming it can name it. What a unit does as it forgets it (its next order
    // starts) can reach other units, so they are told in the list's order, as walking it would.
    std::vector<Entity*> naming;
    m_Namers.CopyNamersInOrder(
        &entity,
        [this](const Entity* pUnit)
        {
            const auto place = m_Places.find(pUnit);
            return place != m_Places.end() ? std::optional<uint64_t>(place->second) : std::nullopt;
        },
        naming);
    for (Entity* const pUnit : naming)
    {
        pUnit->GetIOrderPtr()->ForgetEntity(&entity);
    }
    if (isReleased)
    {
        // No order names it any more, and its address may come back as another entity.
        m_Namers.Forget(&entity);
    }
}

} // namespace Yarv
