/*
 * Connects the game event system to the running game by forwarding its questions to the global
 * game, selection and input objects. It keeps no state of its own, so each answer is the one that
 * holds at the moment of the call.
 */
#include "Kt/Core/GameEventEnvironment.h"

#include "Engine/DirectX/DirectInput.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

// The player the game's player system plays on this machine; -1 for a machine that only watches.
int32_t GameEventGameEnvironment::GetLocalPlayerIndex() const
{
    // While this is -1, GameEventSystem::AddEvent drops each event before any stamp, sound or
    // listing.
    return g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex();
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
    // This test comes before the child part, so an orbit body that is also a child still answers
    // with itself.
    if (pEntity->GetIOrbitBodyPtr() != nullptr)
    {
        return pEntity;
    }
    // An entity without a child part has no known place and gives null, which leaves its events
    // without an orbit body throttle.
    const IChild* const pChild = pEntity->GetIChildPtr();
    return pChild != nullptr ? pChild->GetBestOrbitBody() : nullptr;
}

Entity* GameEventGameEnvironment::GetParent(Entity* pEntity) const
{
    return IChild::GetEntityParent(pEntity);
}

bool GameEventGameEnvironment::IsScout(Entity* pEntity) const
{
    return IFrigate::IsScout(pEntity);
}

Entity* GameEventGameEnvironment::FindEntity(int32_t entityID) const
{
    return g_Game.GetGalaxy().GetEntityByID(entityID);
}

bool GameEventGameEnvironment::IsSelected(Entity* pEntity) const
{
    return g_Selection.IsSelected(pEntity);
}

bool GameEventGameEnvironment::IsAnySelected() const
{
    return g_Selection.GetSelectedEntities().Size() > 0;
}

void GameEventGameEnvironment::ClearSelection()
{
    g_Selection.SelectOnly(nullptr);
}

void GameEventGameEnvironment::AddToSelection(Entity* pEntity)
{
    g_Selection.Add(pEntity);
}

void GameEventGameEnvironment::RemoveFromSelection(Entity* pEntity)
{
    g_Selection.Remove(pEntity);
}

bool GameEventGameEnvironment::IsShiftDown() const
{
    return g_DirectInput.IsShiftDown();
}

} // namespace Yarv
