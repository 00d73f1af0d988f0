/*
 * Keeps the cannon shells in the inherited list, moves them at each Update and has them forget a
 * released planet.
 */
#include "Kt/Galaxy/CannonShellSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICannonShell.h"

namespace Yarv
{

void CannonShellSystem::AddEntity(Entity& entity)
{
    if (entity.GetICannonShellPtr() != nullptr)
    {
        Admit(entity);
    }
}

void CannonShellSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (entity.GetICannonShellPtr() != nullptr)
    {
        Leave(entity);
    }
    else if (entity.GetIPlanetPtr() != nullptr && isReleased)
    {
        // A planet leaving without being released does not get here, so shells may go on referring
        // to it until its release.
        for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
        {
            (*it)->GetICannonShellPtr()->ForgetEntity(&entity);
        }
    }
}

void CannonShellSystem::Update(float elapsed)
{
    for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
    {
        (*it)->GetICannonShellPtr()->Update(elapsed);
    }
}

} // namespace Yarv
