/*
 * Maps entity ids to entries in a hash table where a null pEntity marks a free slot. Find, Insert
 * and Erase all go through FindSlot, which probes from the id's home slot to its entry or to the
 * first free slot. Insert grows the table before it would pass half full, so a probe always ends.
 * Growing, erasing and clearing move or drop entries, so no Entry pointer or reference may be kept
 * across them.
 */
#include "Kt/Galaxy/EntityIDIndex.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

namespace
{

constexpr int INITIAL_SHIFT = 22; // 1024 slots: 32 - 22 bits of the hash
constexpr uint32_t FIBONACCI_MULTIPLIER = 2654435769U;

} // namespace

EntityIDIndex::EntityIDIndex() : m_Count(0), m_Shift(INITIAL_SHIFT)
{
    m_Slots.assign(size_t{1} << (32 - m_Shift), Entry{-1, nullptr, {}, false});
}

// With the initial shift, id 1 lands in slot 632 and id 2 in slot 241.
int EntityIDIndex::GetHomeSlot(int32_t entityID) const
{
    // Ids come in creation order; multiplying spreads neighbours over the table.
    return static_cast<int>((static_cast<uint32_t>(entityID) * FIBONACCI_MULTIPLIER) >> m_Shift);
}

int EntityIDIndex::FindSlot(int32_t entityID) const
{
    const int mask = static_cast<int>(m_Slots.size()) - 1;
    for (int slot = GetHomeSlot(entityID);; slot = (slot + 1) & mask)
    {
        const Entry& entry = m_Slots[slot];
        if (entry.pEntity == nullptr || entry.entityID == entityID)
        {
            return slot;
        }
    }
}

EntityIDIndex::Entry* EntityIDIndex::Find(int32_t entityID)
{
    Entry& entry = m_Slots[FindSlot(entityID)];
    return entry.pEntity != nullptr ? &entry : nullptr;
}

const EntityIDIndex::Entry* EntityIDIndex::Find(int32_t entityID) const
{
    const Entry& entry = m_Slots[FindSlot(entityID)];
    return entry.pEntity != nullptr ? &entry : nullptr;
}

EntityIDIndex::Entry& EntityIDIndex::Insert(int32_t entityID, Entity* pEntity)
{
    ASSERT(pEntity != NULL);
    // 1024 slots take 512 entries; the 513th gives 1026 > 1024 and doubles the table first.
    if ((m_Count + 1) * 2 > static_cast<int>(m_Slots.size()))
    {
        Grow();
    }
    Entry& entry = m_Slots[FindSlot(entityID)];
    // An id already present keeps its entity, so the caller compares pEntity to notice a
    // duplicate.
    if (entry.pEntity == nullptr)
    {
        entry = Entry{entityID, pEntity, {}, false};
        ++m_Count;
    }
    return entry;
}

void EntityIDIndex::Erase(int32_t entityID)
{
    const int mask = static_cast<int>(m_Slots.size()) - 1;
    int hole = FindSlot(entityID);
    if (m_Slots[hole].pEntity == nullptr)
    {
        return;
    }
    --m_Count;
    // Backward shift: every later entry of the probe run whose home lies at or before the hole
    // moves into it, so lookups never stop early at a gap.
    for (int slot = (hole + 1) & mask;; slot = (slot + 1) & mask)
    {
        const Entry& entry = m_Slots[slot];
        if (entry.pEntity == nullptr)
        {
            break;
        }
        const int home = GetHomeSlot(entry.entityID);
        const int distanceToHole = (hole - home) & mask;
        const int distanceToSlot = (slot - home) & mask;
        // With home 5, hole 6 and slot 7 the distances are 1 and 2, so the entry moves; with home
        // 7 they are 1023 and 0 in 1024 slots, so it stays.
        if (distanceToHole <= distanceToSlot)
        {
            m_Slots[hole] = entry;
            hole = slot;
        }
    }
    m_Slots[hole] = Entry{-1, nullptr, {}, false};
}

void EntityIDIndex::Clear()
{
    m_Shift = INITIAL_SHIFT;
    m_Slots.assign(size_t{1} << (32 - m_Shift), Entry{-1, nullptr, {}, false});
    m_Count = 0;
}

void EntityIDIndex::Grow()
{
    std::vector<Entry> previous;
    previous.swap(m_Slots);
    // One less bit of shift doubles the table and changes the home slots, so entries are placed
    // anew.
    --m_Shift;
    m_Slots.assign(size_t{1} << (32 - m_Shift), Entry{-1, nullptr, {}, false});
    const int mask = static_cast<int>(m_Slots.size()) - 1;
    for (const Entry& entry : previous)
    {
        if (entry.pEntity == nullptr)
        {
            continue;
        }
        int slot = GetHomeSlot(entry.entityID);
        while (m_Slots[slot].pEntity != nullptr)
        {
            slot = (slot + 1) & mask;
        }
        m_Slots[slot] = entry;
    }
}

} // namespace Yarv
