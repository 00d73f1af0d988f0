#pragma once

#include "Kt/Galaxy/EntityListSystem.h"

namespace Yarv
{

// Every living entity that can bomb planets. It has no step of its own (bombing runs with each
// bomber's orders); it keeps the bombers so that a planet that leaves is forgotten by all of them.
class BombPlanetSystem : public EntityListSystem
{
public:
    BombPlanetSystem() : EntityListSystem(L"m_BombPlanetEntities.Size() == 0") {}

    // Entities with a bombing part, not dead.
    void AddEntity(Entity& entity);
    // Every bomber forgets a planet; then a bomber leaves the list (either flag).
    void RemoveEntity(Entity& entity, bool isReleased);
};

} // namespace Yarv
