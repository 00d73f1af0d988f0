#pragma once

#include "Kt/Galaxy/EntityListSystem.h"

namespace Yarv
{

// Every cannon shell in flight, moved every tenth of a second until it lands.
class CannonShellSystem : public EntityListSystem
{
public:
    CannonShellSystem() : EntityListSystem(L"cannonShells.Size() == 0") {}

    // Entities with a cannon shell part.
    void AddEntity(Entity& entity);
    // A planet that goes is forgotten by every shell flying at it; a shell leaves (either flag).
    void RemoveEntity(Entity& entity, bool isReleased);
    // Each shell's flight, in the order they were fired.
    void Update(float elapsed);
};

} // namespace Yarv
