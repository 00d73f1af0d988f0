#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Yarv
{

class Entity;

// For each entity, the entities that may name it: the attackers that may hold it as a target, the
// units whose orders or the movers whose segments may name it. A system told that an entity
// changes hands, dies or goes asks only these, instead of every entity it keeps.
//
// It names every namer and may name more: one that moved on keeps its place until the named
// entity is forgotten or its namers are pruned. So a namer may have left the caller's list, and
// its address may even be another entity's now. A caller checks that a namer is still one of its
// own before it touches it; one of its own that names the entity no more is asked for nothing.
//
// The namers are kept in no set order (the index is only looked up, never decides an order): a
// caller whose calls must come in its list's order sorts them by their places in it.
class NamerIndex
{
public:
    // Answers whether a noted namer is still the caller's own and still names the entity; it
    // checks the first (without touching the namer, which may have gone) before the second.
    using IsStillNamer = std::function<bool(Entity* pNamer, const Entity* pNamed)>;

    explicit NamerIndex(IsStillNamer isStillNamer) : m_IsStillNamer(std::move(isStillNamer)) {}

    // The namer names the entity now. Each pair is kept once, however often it is noted.
    void Note(const Entity* pNamed, Entity* pNamer);
    // Whether the namer is among the entity's noted namers.
    bool MayName(const Entity* pNamer, const Entity* pNamed) const;
    // Whether any namer has been noted for the entity since it was last forgotten.
    bool IsNamed(const Entity* pNamed) const { return m_Namers.count(pNamed) != 0; }
    // The entity's noted namers, copied: the callers' calls may note more.
    void CopyNamers(const Entity* pNamed, std::vector<Entity*>& outNamers) const;
    // The entity's noted namers that are still the caller's, copied in the order of their places in
    // its list: placeOf answers a namer's place there, or nothing for one that is no longer its own
    // (without touching it).
    template <typename PlaceOf>
    void CopyNamersInOrder(const Entity* pNamed, const PlaceOf& placeOf, std::vector<Entity*>& outNamers) const
    {
        outNamers.clear();
        const auto found = m_Namers.find(pNamed);
        if (found == m_Namers.end())
        {
            return;
        }
        std::vector<std::pair<uint64_t, Entity*>> placed;
        placed.reserve(found->second.entities.size());
        for (Entity* const pNamer : found->second.entities)
        {
            if (const std::optional<uint64_t> place = placeOf(pNamer))
            {
                placed.emplace_back(*place, pNamer);
            }
        }
        std::sort(placed.begin(), placed.end());
        for (const auto& [place, pNamer] : placed)
        {
            outNamers.push_back(pNamer);
        }
    }
    // No namer names the entity any more (it went, and its address may come back as another).
    void Forget(const Entity* pNamed);
    void Clear();

private:
    struct Namers
    {
        std::vector<Entity*> entities;
        // How many were left by the last prune: the next comes once the namers have doubled since.
        size_t prunedCount = 0;
    };
    using Pair = std::pair<const Entity*, const Entity*>;

    // The (named, namer) pairs noted: looked up on every note, which comes with every target an
    // attacker takes, so they lie in one flat table (open addressing, linear probing, at most half
    // full) rather than in a node per pair.
    class PairSet
    {
    public:
        // False when the pair was there already.
        bool Insert(const Pair& pair);
        bool Contains(const Pair& pair) const;
        void Erase(const Pair& pair);
        void Clear();

    private:
        size_t GetHome(const Pair& pair) const;
        // The slot holding the pair, or the empty slot where its probe ends.
        size_t Find(const Pair& pair) const;
        void Grow();

        // An empty slot holds a null named entity.
        std::vector<Pair> m_Slots;
        size_t m_Count = 0;
        int m_Shift = 64;
    };

    // Drops the namers that have gone or name the entity no more, but for the one being noted
    // (which may be noted just before it takes the entity).
    void Prune(const Entity* pNamed, Namers& namers, const Entity* pKept);

    IsStillNamer m_IsStillNamer;
    std::unordered_map<const Entity*, Namers> m_Namers;
    // Each (named, namer) pair noted, for the once-only check.
    PairSet m_Pairs;
};

} // namespace Yarv
