#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Kt/Core/GameEventType.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class GameEvent;

// What the game event system asks of the rest of the game. Most of it is machine-local (the local
// player, the camera, the selection, sounds): it decides only what this machine shows, never what
// the simulation does. Tests give the system an environment of their own.
class GameEventEnvironment
{
public:
    virtual ~GameEventEnvironment() = default;

    // The local player's index, -1 when this machine watches without a seat.
    virtual int32_t GetLocalPlayerIndex() const = 0;
    virtual bool IsSimulationStarted() const = 0;

    // Where an entity is: the orbit body it is at (itself for an orbit body; while it travels in
    // hyperspace, the orbit body its jump leads to), or null.
    virtual Entity* GetOrbitBody(Entity* pEntity) const = 0;
    // The entity an entity belongs to through its child part (a module's planet), or null.
    virtual Entity* GetParent(Entity* pEntity) const = 0;

    // The camera and the selection of this machine.
    virtual Entity* GetCameraFocusEntity() const = 0;
    virtual bool IsCameraNearOrbitBody(Entity* pOrbitBody) const = 0;
    virtual bool IsSelected(Entity* pEntity) const = 0;
    virtual bool IsAnySelected() const = 0;
    virtual void ClearSelection() = 0;
    virtual void AddToSelection(Entity* pEntity) = 0;
    virtual void RemoveFromSelection(Entity* pEntity) = 0;
    virtual bool IsShiftDown() const = 0;
    // An action of the user interface waits for its target; the target is handed over here.
    virtual bool IsActionTargeting() const = 0;
    virtual void SetActionTarget(Entity* pTarget) = 0;
    // The player has answered an event (the galaxy tutorial waits for it).
    virtual void OnRespondedToGameEvent() = 0;
    virtual void PerformFocusAction(const GameEvent& event) = 0;

    // Plays the race's sound for the event's kind, heard by the given player's race.
    virtual void PlayEventSound(GameEventType::Enum type, int32_t playerIndex) = 0;
    // A new planet was found by a player: his music may change.
    virtual void OnNewPlanetDiscovered(int32_t ownerPlayerIndex) = 0;
    virtual int32_t GetOwnerPlayerIndex(Entity* pEntity) const = 0;

    // Fleet facts for the under-attack notices.
    virtual bool IsFriendlyOrbitBody(Entity* pOrbitBody) const = 0;
    virtual void GetPlayerEntitiesAtOrbitBody(Entity* pOrbitBody, int32_t playerIndex,
                                              DynamicVector<Entity*, 1>& entities) const = 0;
    virtual float GetFleetStrength(Entity* pEntity) const = 0;
    virtual bool IsScout(Entity* pEntity) const = 0;
    virtual bool IsFriendlyEntityDetected(Entity* pEntity) const = 0;

    // The entity a saved id names once the galaxy is loaded, or null.
    virtual Entity* FindEntity(int32_t entityID) const = 0;
};

// The environment of the running game. The player, camera and sound systems do not exist yet:
// until they do, this machine has no local player, so events are raised but none is shown.
class GameEventGameEnvironment : public GameEventEnvironment
{
public:
    int32_t GetLocalPlayerIndex() const override;
    bool IsSimulationStarted() const override;
    Entity* GetOrbitBody(Entity* pEntity) const override;
    Entity* GetParent(Entity* pEntity) const override;
    Entity* GetCameraFocusEntity() const override { return nullptr; }
    bool IsCameraNearOrbitBody(Entity*) const override { return false; }
    bool IsSelected(Entity* pEntity) const override;
    bool IsAnySelected() const override;
    void ClearSelection() override;
    void AddToSelection(Entity* pEntity) override;
    void RemoveFromSelection(Entity* pEntity) override;
    bool IsShiftDown() const override;
    bool IsActionTargeting() const override { return false; }
    void SetActionTarget(Entity*) override {}
    void OnRespondedToGameEvent() override {}
    void PerformFocusAction(const GameEvent&) override {}
    void PlayEventSound(GameEventType::Enum, int32_t) override {}
    void OnNewPlanetDiscovered(int32_t) override {}
    int32_t GetOwnerPlayerIndex(Entity*) const override { return -1; }
    bool IsFriendlyOrbitBody(Entity*) const override { return false; }
    void GetPlayerEntitiesAtOrbitBody(Entity*, int32_t, DynamicVector<Entity*, 1>& entities) const override
    {
        entities.Clear();
    }
    float GetFleetStrength(Entity*) const override { return 0.0f; }
    bool IsScout(Entity* pEntity) const override;
    bool IsFriendlyEntityDetected(Entity*) const override { return false; }
    Entity* FindEntity(int32_t entityID) const override;
};

} // namespace Yarv
