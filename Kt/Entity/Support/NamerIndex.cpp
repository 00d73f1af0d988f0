/*
 * Keeps two records of who names whom: a list of namers for each named entity, and a flat hash set
 * of the same pairs that tells at once whether a pair is new. Note adds to both, while Prune and
 * Forget remove from both, and the two must stay in step. Entity pointers serve here as keys and
 * are not dereferenced.
 */
#include "Kt/Entity/Support/NamerIndex.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// Below this many namers an entity's list is never pruned.
constexpr size_t UNPRUNED_NAMERS = 16;
// A power of two, as the probe's mask and the hash shift require; doubling keeps it one.
constexpr size_t FIRST_PAIR_SLOTS = 1024;

} // namespace

void NamerIndex::Note(const Entity* pNamed, Entity* pNamer)
{
    // A null named entity would look like an empty slot, so it is turned away before the insert.
    if (pNamed == nullptr || !m_Pairs.Insert(Pair(pNamed, pNamer)))
    {
        return;
    }
    Namers& namers = m_Namers[pNamed];
    namers.entities.push_back(pNamer);
    // The first prune comes at 16 namers; if 10 survive it, the next comes at 36.
    if (namers.entities.size() >= 2 * namers.prunedCount + UNPRUNED_NAMERS)
    {
        Prune(pNamed, namers, pNamer);
    }
}

bool NamerIndex::MayName(const Entity* pNamer, const Entity* pNamed) const
{
    return m_Pairs.Contains(Pair(pNamed, pNamer));
}

void NamerIndex::CopyNamers(const Entity* pNamed, std::vector<Entity*>& outNamers) const
{
    outNamers.clear();
    const auto found = m_Namers.find(pNamed);
    if (found != m_Namers.end())
    {
        outNamers = found->second.entities;
    }
}

void NamerIndex::Forget(const Entity* pNamed)
{
    const auto found = m_Namers.find(pNamed);
    if (found == m_Namers.end())
    {
        return;
    }
    for (const Entity* const pNamer : found->second.entities)
    {
        m_Pairs.Erase(Pair(pNamed, pNamer));
    }
    m_Namers.erase(found);
}

void NamerIndex::Clear()
{
    m_Namers.clear();
    m_Pairs.Clear();
}

void NamerIndex::Prune(const Entity* pNamed, Namers& namers, const Entity* pKept)
{
    const auto gone = std::remove_if(namers.entities.begin(), namers.entities.end(),
                                     [&](Entity* pNamer)
                                     {
                                         if (pNamer == pKept || m_IsStillNamer(pNamer, pNamed))
                                         {
                                             return false;
                                         }
                                         // A pair left in the set would make a later Note return
                                         // early, and the namer would stay missing from the list.
                                         m_Pairs.Erase(Pair(pNamed, pNamer));
                                         return true;
                                     });
    namers.entities.erase(gone, namers.entities.end());
    namers.prunedCount = namers.entities.size();
}

bool NamerIndex::PairSet::Insert(const Pair& pair)
{
    // At most half full means that a probe can end at an empty slot: 512 pairs fit in 1024 slots,
    // and the next insert doubles them.
    if (2 * (m_Count + 1) > m_Slots.size())
    {
        Grow();
    }
    const size_t slot = Find(pair);
    if (m_Slots[slot].first != nullptr)
    {
        return false;
    }
    m_Slots[slot] = pair;
    ++m_Count;
    return true;
}

bool NamerIndex::PairSet::Contains(const Pair& pair) const
{
    // A zero count also covers a table with no slots, which Find could not probe.
    return m_Count != 0 && m_Slots[Find(pair)].first != nullptr;
}

void NamerIndex::PairSet::Erase(const Pair& pair)
{
    if (m_Count == 0)
    {
        return;
    }
    size_t hole = Find(pair);
    if (m_Slots[hole].first == nullptr)
    {
        return;
    }
    --m_Count;
    // Every pair after the hole in its run that may move back into it does, so that no probe ever
    // stops short of a pair at an empty slot.
    const size_t mask = m_Slots.size() - 1;
    for (size_t next = (hole + 1) & mask; m_Slots[next].first != nullptr; next = (next + 1) & mask)
    {
        const size_t home = GetHome(m_Slots[next]);
        // A pair whose home lies after the hole stays, as its probe starts past the hole. With 8
        // slots, hole 6 and next 1, homes 7, 0 and 1 stay, while home 5 moves back.
        const bool isHomeAfterHole = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!isHomeAfterHole)
        {
            m_Slots[hole] = m_Slots[next];
            hole = next;
        }
    }
    m_Slots[hole] = Pair(nullptr, nullptr);
}

void NamerIndex::PairSet::Clear()
{
    m_Slots.clear();
    m_Count = 0;
    m_Shift = 64;
}

size_t NamerIndex::PairSet::GetHome(const Pair& pair) const
{
    const auto named = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pair.first));
    const auto namer = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pair.second));
    const uint64_t mixed = (named * 0x9E3779B97F4A7C15ull) ^ (namer * 0xC2B2AE3D27D4EB4Full);
    // Keeps the product's top bits: 1024 slots give a shift of 54 and so a result below 1024.
    return static_cast<size_t>((mixed ^ (mixed >> 29)) * 0xFF51AFD7ED558CCDull >> m_Shift);
}

size_t NamerIndex::PairSet::Find(const Pair& pair) const
{
    const size_t mask = m_Slots.size() - 1;
    size_t slot = GetHome(pair);
    while (m_Slots[slot].first != nullptr && m_Slots[slot] != pair)
    {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void NamerIndex::PairSet::Grow()
{
    std::vector<Pair> old(m_Slots.empty() ? FIRST_PAIR_SLOTS : 2 * m_Slots.size(), Pair(nullptr, nullptr));
    old.swap(m_Slots);
    m_Shift = 64;
    for (size_t size = m_Slots.size(); size > 1; size /= 2)
    {
        --m_Shift;
    }
    for (const Pair& pair : old)
    {
        if (pair.first != nullptr)
        {
            // Find needs the new shift and mask, so pairs are placed only after both are set.
            m_Slots[Find(pair)] = pair;
        }
    }
}

} // namespace Yarv
