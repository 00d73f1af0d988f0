#pragma once

#include "Kt/Galaxy/EntityListSystem.h"

namespace Yarv
{

// Every cargo ship, living or dead until released: the raiders count them, and each advances its
// trade runs at the cargo step.
class CargoSystem : public EntityListSystem
{
public:
    CargoSystem() : EntityListSystem(L"cargoShips.Size() == 0") {}

    // Cargo ships.
    void AddEntity(Entity& entity);
    // A released cargo ship leaves the list; with either flag every cargo ship forgets the entity.
    void RemoveEntity(Entity& entity, bool isReleased);
    void Update();
};

} // namespace Yarv
