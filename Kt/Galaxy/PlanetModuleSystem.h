#pragma once

#include "Kt/Galaxy/EntityListSystem.h"

#include <cstdint>

namespace Yarv
{

class Galaxy;

// Every planet module, in the order the modules joined the galaxy: on every half second each living,
// finished module turns and tends its cargo ships, then every module's scuttle is brought up to
// date. The list is rebuilt from the entities a load flushes in, so nothing of it is saved.
class PlanetModuleSystem : public EntityListSystem
{
public:
    // Ticks between two module steps.
    static constexpr int32_t INTERVAL_TICKS = 50;

    PlanetModuleSystem() : EntityListSystem(L"allModules.Size() == 0") {}

    // Planet modules.
    void AddEntity(Entity& entity);
    // Only a released module leaves the list.
    void RemoveEntity(Entity& entity, bool isReleased);
    // Called on every tick; acts on ticks that are a multiple of the interval.
    void Update(int32_t tick);

    static void UpdateModule(Entity& module, float dt);
};

} // namespace Yarv
