#pragma once

#include "Kt/Galaxy/Galaxy.h"

#include <unordered_map>
#include <unordered_set>

namespace Yarv
{

class Entity;

// Every living entity that moves by move segments. An entity leaving the galaxy leaves the list
// with its move part's own leave step, and every mover forgets it as a target.
class MoveSystem
{
public:
    MoveSystem() = default;
    MoveSystem(const MoveSystem&) = delete;
    MoveSystem& operator=(const MoveSystem&) = delete;
    ~MoveSystem();

    void AddEntity(Entity& entity);
    void RemoveEntity(Entity& entity, bool isReleased);
    // A buff or an owner changed the entity: every mover re-examines it as a target.
    void NotifyEntityChanged(const Entity& entity);
    // A mover took a segment with these targets (either may be null).
    void NoteTargets(const Entity* pTarget, const Entity* pCollisionTarget);

    const EntityList& GetEntities() const { return m_MoveEntityList; }

private:
    // Whether any mover's segment may name the entity: when not, no mover need hear of it.
    bool MayBeTarget(const Entity& entity);

    EntityList m_MoveEntityList;
    // Lookups only, never walked: where each mover stands in the list, so that leaving it costs no
    // search (a galaxy of 50,000 movers released at once would otherwise take quadratic time).
    std::unordered_map<const Entity*, EntityList::Iterator> m_Positions;
    // Every entity a segment has named since it was last rebuilt: more than the segments name now,
    // never less. Rebuilt from the segments when movers joined (a loaded mover brings its own).
    std::unordered_set<const Entity*> m_PossibleTargets;
    bool m_ArePossibleTargetsKnown = true;
};

} // namespace Yarv
