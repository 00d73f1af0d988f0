#include "Kt/Galaxy/SoundPositionSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"

namespace Yarv
{

void SoundPositionSystem::AddEntity(Entity& entity)
{
    if (entity.GetIMovingSoundPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        Admit(entity);
    }
}

void SoundPositionSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (entity.GetIMovingSoundPtr() != nullptr)
    {
        // Placeholder: the entity's moving sound stops here, with moving sounds.
        Leave(entity);
    }
}

void SoundPositionSystem::Update(int tick)
{
    if (tick % UPDATE_PERIOD != 0)
    {
        return;
    }
    // Placeholder: each listed entity's moving sound takes its position, in list order, with moving
    // sounds.
}

} // namespace Yarv
