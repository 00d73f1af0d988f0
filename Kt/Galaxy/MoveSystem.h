#pragma once

#include "Kt/Entity/Support/NamerIndex.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Yarv
{

class Entity;

// Every living entity that moves by move segments. An entity leaving the galaxy leaves the list
// with its move part's own leave step, and every mover forgets it as a target.
class MoveSystem
{
public:
    MoveSystem();
    MoveSystem(const MoveSystem&) = delete;
    MoveSystem& operator=(const MoveSystem&) = delete;
    ~MoveSystem();

    void AddEntity(Entity& entity);
    // The movers whose segments name the entity are told, unless isNamersTold is false.
    void RemoveEntity(Entity& entity, bool isReleased, bool isNamersTold = true);
    // A buff or an owner changed the entity: every mover whose segments name it re-examines it.
    void NotifyEntityChanged(const Entity& entity);
    // The mover took a segment with these targets (either may be null).
    void NoteTargets(Entity& mover, const Entity* pTarget, const Entity* pCollisionTarget);
    // Whether the mover is among those noted as naming the entity in a segment (always so while
    // the namers wait to be found again after a load).
    bool MayNameEntity(const Entity& mover, const Entity& named) const;

    const EntityList& GetEntities() const { return m_MoveEntityList; }

private:
    void NoteSegmentsOf(Entity& mover);
    // Calls the function with the move part of each listed mover that may name the entity, in the
    // list's order. The namers are found from every mover's segments when first asked after a load.
    template <typename Visit>
    void ForEachNamer(const Entity& entity, const Visit& visit);

    EntityList m_MoveEntityList;
    // Lookups only, never walked: where each mover stands in the list, so that leaving it costs no
    // search (a galaxy of 50,000 movers released at once would otherwise take quadratic time), and
    // its place in the order of addition, which is the list's order.
    struct Position
    {
        EntityList::Iterator iterator;
        uint64_t place = 0;
    };
    std::unordered_map<const Entity*, Position> m_Positions;
    uint64_t m_NextPlace = 0;
    // For each entity, the movers whose segments may name it: every one that does, maybe more.
    NamerIndex m_Namers;
    bool m_AreNamersKnown = true;
};

} // namespace Yarv
