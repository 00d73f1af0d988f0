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
    // From the sound frame. Placeholder: the game's sound frame calls it, with moving sounds.
    void Update(int tick);
};

} // namespace Yarv
