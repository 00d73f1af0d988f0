#include "Kt/Galaxy/OrderSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrder.h"

namespace Yarv
{

OrderSystem::~OrderSystem()
{
    ASSERT_TEXT(m_orderList.Size() == 0, L"m_orderList.Size() == 0");
}

void OrderSystem::AddEntity(Entity& entity)
{
    if (entity.GetIOrderPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        m_orderList.PushBack(&entity);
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
        }
    }
    if (entity.GetISpatialPtr() == nullptr)
    {
        return;
    }
    for (EntityList::Iterator i = m_orderList.Begin(); i != m_orderList.End(); ++i)
    {
        (*i)->GetIOrderPtr()->ForgetEntity(&entity);
    }
}

} // namespace Yarv
