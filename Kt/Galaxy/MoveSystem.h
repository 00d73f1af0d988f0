#pragma once

#include "Kt/Galaxy/Galaxy.h"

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

    const EntityList& GetEntities() const { return m_MoveEntityList; }

private:
    EntityList m_MoveEntityList;
};

} // namespace Yarv
