#pragma once

#include "Kt/Galaxy/Galaxy.h"

#include <unordered_map>

namespace Yarv
{

class Entity;

// Every entity that has a place in the galaxy, in the order it joined. Each tick the drawn ones keep
// the bases that drawing interpolates between, unless nothing is drawn (a headless game): only
// drawing reads those bases, never the simulation, and the checksums do not hold them.
// The list keeps its order, which the sensors walk; each entity's position in it is kept beside it,
// so that a release costs the same however many entities the galaxy holds.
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
    // Only looked up, never walked: its order is the addresses'.
    std::unordered_map<const Entity*, EntityList::Iterator> m_Positions;
    bool m_IsDrawn = true;
};

} // namespace Yarv
