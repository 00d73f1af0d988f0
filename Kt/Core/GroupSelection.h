#pragma once

#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

class Entity;

// A set of entities gathered by one gesture (a band box, a fleet's icon, a hot-key group) that
// keeps only the entities of its best group class: a box drawn over warships and a planet selects
// the warships, one over an enemy ship and a planet the planet. Its class is that of its first
// entity, -1 while it is empty. Local to this machine; never read by the simulation.
class GroupSelection
{
public:
    static constexpr int NO_CLASS = -1;

    GroupSelection() = default;
    virtual ~GroupSelection() = default;
    GroupSelection(const GroupSelection&) = delete;
    GroupSelection& operator=(const GroupSelection&) = delete;

    // With a class limit of 0 or more, an entity of that class or a higher one is refused. A higher
    // class than the group's empties the group first; a lower one is refused.
    void Add(Entity* pEntity, int classLimit);
    void AddUnfiltered(Entity* pEntity);
    void Remove(const Entity* pEntity);
    void Clear() { m_Entities.Clear(); }

    const EntityList& GetEntities() const { return m_Entities; }
    Entity* GetFirstEntity() const { return m_Entities.Size() > 0 ? *m_Entities.Begin() : nullptr; }
    int GetClass() const;

    // Higher wins: orbit bodies 3, then, for the local player's view, peaceful others 1, enemies 2,
    // strike craft squads 10, combat ships 11, tactical modules 8, star bases 9, civilian modules
    // 5, module constructors 4, star base constructors 7, colony ships and envoys 6, the rest 0.
    static int GetEntityClass(const Entity* pEntity);
    // NO_CLASS for an empty list.
    static int GetLowestClass(const EntityList& entities);

private:
    EntityList m_Entities;
};

} // namespace Yarv
