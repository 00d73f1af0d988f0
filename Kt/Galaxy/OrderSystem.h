#pragma once

#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

class Entity;

// Every living entity with an order queue. An entity leaving the galaxy leaves the list with its
// order part's own leave step, and every listed unit drops the orders that target it.
class OrderSystem
{
public:
    OrderSystem() = default;
    OrderSystem(const OrderSystem&) = delete;
    OrderSystem& operator=(const OrderSystem&) = delete;
    ~OrderSystem();

    void AddEntity(Entity& entity);
    void RemoveEntity(Entity& entity, bool isReleased);

    const EntityList& GetEntities() const { return m_orderList; }

private:
    EntityList m_orderList;
};

} // namespace Yarv
