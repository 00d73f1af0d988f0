#include "Kt/Core/GameEventEnvironment.h"

#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

// The player the game's player system plays on this machine; -1 for a machine that only watches.
int32_t GameEventGameEnvironment::GetLocalPlayerIndex() const
{
    return g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex();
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
