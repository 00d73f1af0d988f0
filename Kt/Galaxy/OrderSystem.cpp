#include "Kt/Galaxy/OrderSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Yarv
{

OrderSystem::~OrderSystem()
{
    ASSERT_TEXT(m_orderList.Size() == 0, L"m_orderList.Size() == 0");
    ASSERT_TEXT(m_UnitsNamingEntities.Size() == 0, L"m_UnitsNamingEntities.Size() == 0");
}

void OrderSystem::AddEntity(Entity& entity)
{
    if (entity.GetIOrderPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        m_orderList.PushBack(&entity);
        m_Places[&entity] = m_NextPlace++;
        if (entity.GetIOrderPtr()->NamesAnyEntity())
        {
            NoteUnitNamingEntities(entity);
        }
    }
}

void OrderSystem::NoteUnitNamingEntities(Entity& unit)
{
    if (m_orderList.Contains(&unit) && !m_UnitsNamingEntities.Contains(&unit))
    {
        m_UnitsNamingEntities.PushBack(&unit);
    }
}

void OrderSystem::OnLoaded()
{
    m_UnitsNamingEntities.Clear();
    for (EntityList::ConstIterator i = m_orderList.Begin(); i != m_orderList.End(); ++i)
    {
        if ((*i)->GetIOrderPtr()->NamesAnyEntity())
        {
            m_UnitsNamingEntities.PushBack(*i);
        }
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
            m_UnitsNamingEntities.TryRemove(&entity);
        }
    }
    if (entity.GetISpatialPtr() == nullptr)
    {
        return;
    }
    // Only a unit that names some entity can name this one; the units are told in the list's order.
    std::vector<std::pair<uint64_t, Entity*>> naming;
    naming.reserve(static_cast<size_t>(m_UnitsNamingEntities.Size()));
    for (EntityList::ConstIterator i = m_UnitsNamingEntities.Begin(); i != m_UnitsNamingEntities.End(); ++i)
    {
        naming.emplace_back(m_Places.at(*i), *i);
    }
    std::sort(naming.begin(), naming.end());
    for (const auto& [place, pUnit] : naming)
    {
        pUnit->GetIOrderPtr()->ForgetEntity(&entity);
    }
    for (const auto& [place, pUnit] : naming)
    {
        if (!pUnit->GetIOrderPtr()->NamesAnyEntity())
        {
            m_UnitsNamingEntities.TryRemove(pUnit);
        }
    }
}

} // namespace Yarv
