#pragma once

#include "Kt/Galaxy/EntityListSystem.h"

namespace Yarv
{

// Every living entity whose sound moves with it. Once per sound frame, on the ticks its period
// divides, each refreshes where its sound plays; presentation only, outside the simulation.
class SoundPositionSystem : public EntityListSystem
{
public:
    static constexpr int UPDATE_PERIOD = 50;

    SoundPositionSystem() : EntityListSystem(L"m_SoundEntityList.Size() == 0") {}

    // Entities with a moving sound, not dead.
    void AddEntity(Entity& entity);
    // Its sound stops and it leaves the list (either flag).
    void RemoveEntity(Entity& entity, bool isReleased);
    // From the sound frame, on the update steps the period divides: each listed entity's moving
    // sound takes its place, in list order.
    void Update(int tick);
};

} // namespace Yarv
