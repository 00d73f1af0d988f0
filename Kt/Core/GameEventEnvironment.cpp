#include "Kt/Core/GameEventEnvironment.h"

#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

// The player system is not built yet: no machine has a local player.
int32_t GameEventGameEnvironment::GetLocalPlayerIndex() const
{
    return -1;
}

bool GameEventGameEnvironment::IsSimulationStarted() const
{
    return g_Game.IsSimulationStarted();
}

// Orbit bodies are their own place; where other entities are comes with the child part.
Entity* GameEventGameEnvironment::GetOrbitBody(Entity* pEntity) const
{
    return pEntity != nullptr && pEntity->GetIOrbitBodyPtr() != nullptr ? pEntity : nullptr;
}

// The child part does not know its parent yet.
Entity* GameEventGameEnvironment::GetParent(Entity*) const
{
    return nullptr;
}

Entity* GameEventGameEnvironment::FindEntity(int32_t entityID) const
{
    return g_Game.GetGalaxy().GetEntityByID(entityID);
}

} // namespace Yarv
