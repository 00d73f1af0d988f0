/*
 * Keeps the list of entities with a moving sound and has each reposition its sound on every
 * fiftieth tick, tick 0 included.
 */
#include "Kt/Galaxy/SoundPositionSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMovingSound.h"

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
    if (IMovingSound* pMovingSound = entity.GetIMovingSoundPtr())
    {
        if (IsAdmitted(&entity))
        {
            // An entity already dead when it was added was never admitted, so its sound is not
            // stopped here.
            pMovingSound->Stop();
        }
        Leave(entity);
    }
}

void SoundPositionSystem::Update(int tick)
{
    if (tick % UPDATE_PERIOD != 0)
    {
        return;
    }
    // The interface pointer needs no check: AddEntity admits only entities that have one.
    for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
    {
        (*it)->GetIMovingSoundPtr()->Update();
    }
}

} // namespace Yarv
