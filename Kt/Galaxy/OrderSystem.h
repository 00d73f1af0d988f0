#pragma once

#include "Kt/Entity/Support/IndexedEntityList.h"
#include "Kt/Entity/Support/NamerIndex.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>
#include <unordered_map>

namespace Yarv
{

class Entity;

// Every living entity with an order queue. An entity leaving the galaxy leaves the list with its
// order part's own leave step, and every listed unit drops the orders that target it.
class OrderSystem
{
public:
    OrderSystem();
    OrderSystem(const OrderSystem&) = delete;
    OrderSystem& operator=(const OrderSystem&) = delete;
    ~OrderSystem();

    void AddEntity(Entity& entity);
    void RemoveEntity(Entity& entity, bool isReleased);
    // From IOrder, when a listed unit comes to name an entity in its orders.
    void NoteUnitNamingEntities(Entity& unit);
    // After a load: the entities the loaded units name are noted.
    void OnLoaded();

    const EntityList& GetEntities() const { return m_orderList.GetList(); }
    // Whether the unit is among those noted as naming the entity: every listed unit that names it
    // is, and some whose orders moved on since. Only these are told of an entity that leaves.
    bool MayNameEntity(const Entity& unit, const Entity& named) const;

private:
    IndexedEntityList m_orderList;
    // Each listed unit's place in the list, in the order of addition: units told of an entity that
    // leaves are told in the list's order, as walking the whole list would.
    std::unordered_map<const Entity*, uint64_t> m_Places;
    uint64_t m_NextPlace = 0;
    // For each entity, the units that may name it.
    NamerIndex m_Namers;
};

} // namespace Yarv
