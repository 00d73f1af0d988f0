#include "Kt/Core/GameEventEnvironment.h"

#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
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

// Orbit bodies are their own place; everything else is where the tree puts it for game logic.
Entity* GameEventGameEnvironment::GetOrbitBody(Entity* pEntity) const
{
    if (pEntity == nullptr)
    {
        return nullptr;
    }
    if (pEntity->GetIOrbitBodyPtr() != nullptr)
    {
        return pEntity;
    }
    const IChild* const pChild = pEntity->GetIChildPtr();
    return pChild != nullptr ? pChild->GetBestOrbitBody() : nullptr;
}

Entity* GameEventGameEnvironment::GetParent(Entity* pEntity) const
{
    return IChild::GetEntityParent(pEntity);
}

Entity* GameEventGameEnvironment::FindEntity(int32_t entityID) const
{
    return g_Game.GetGalaxy().GetEntityByID(entityID);
}

} // namespace Yarv
