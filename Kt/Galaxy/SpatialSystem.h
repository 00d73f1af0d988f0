#pragma once

#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

class Entity;

// Every entity that has a place in the galaxy, in the order it joined. Each tick the drawn ones keep
// the bases that drawing interpolates between, unless nothing is drawn (a headless game): only
// drawing reads those bases, never the simulation, and the checksums do not hold them.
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
    // Whether the game's frames reach a screen (true until told otherwise).
    void SetIsDrawn(bool isDrawn) { m_IsDrawn = isDrawn; }
    bool IsDrawn() const { return m_IsDrawn; }

    const EntityList& GetEntities() const { return m_Entities; }

private:
    EntityList m_Entities;
    bool m_IsDrawn = true;
};

} // namespace Yarv
