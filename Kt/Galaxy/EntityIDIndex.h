#pragma once

#include "Engine/DataStructures/ListIteratorBase.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

class Entity;

// The galaxy's index of its entities by id, so that commands and saves resolve ids in constant
// time. Open addressing with linear probing over a power-of-two table kept at most half full;
// erasing shifts the following entries back, so no tombstones build up over a long game.
//
// Only growing walks the table, to move its entries: an order that depends on how ids hash must
// never reach the simulation. The galaxy's lists hold the order.
class EntityIDIndex
{
public:
    struct Entry
    {
        int32_t entityID;
        Entity* pEntity;
        // The entity's place in its type list; stands nowhere until the entity is added.
        ListIterator<Entity*> position;
        bool isReleased;
    };

    EntityIDIndex();

    Entry* Find(int32_t entityID);
    const Entry* Find(int32_t entityID) const;
    // The entry of the id, made for pEntity when there is none yet.
    Entry& Insert(int32_t entityID, Entity* pEntity);
    void Erase(int32_t entityID);
    void Clear();
    int Size() const { return m_Count; }

private:
    int FindSlot(int32_t entityID) const;
    int GetHomeSlot(int32_t entityID) const;
    void Grow();

    std::vector<Entry> m_Slots;
    int m_Count;
    int m_Shift;
};

} // namespace Yarv
