#pragma once

#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

class Entity;

// Every entity that has a place in the galaxy, in the order it joined. Each tick the drawn ones keep
// the bases that drawing interpolates between.
class SpatialSystem
{
public:
    SpatialSystem() = default;
    SpatialSystem(const SpatialSystem&) = delete;
    SpatialSystem& operator=(const SpatialSystem&) = delete;
    ~SpatialSystem();

    void AddEntity(Entity& entity);
    // Only a released entity leaves: a dead one still has a place until then.
    void RemoveEntity(Entity& entity, bool isReleased);
    void Update(int tick);

    const EntityList& GetEntities() const { return m_Entities; }

private:
    EntityList m_Entities;
};

} // namespace Yarv
