#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class GalaxyBasis;
class GalaxyPosition;
class Vector3;

// The ship physics part of an entity: one destination that each physics step turns into thrust and
// turning. The goals that the move segments set and the answers they read back are declared here;
// the state that keeps them, the limits and the steering come with the ship physics, and the
// bodies that stand in for them until then say so.
class IShipPhysics : public EntityInterface
{
public:
    explicit IShipPhysics(Entity* pOwner) : EntityInterface(pOwner) {}

    // Fly to the position and stop there; fly through it; arrive at it at the speed.
    void GoTo(const GalaxyPosition& position);
    void GoThrough(const GalaxyPosition& position);
    void GoToAtSpeed(const GalaxyPosition& position, float speed);
    // Stay and turn to the direction, within the angle in radians.
    void Face(const Vector3& forward, float angleTolerance);
    // No destination: both parts done, no speed restriction.
    void SetAtRest();
    // A formation's speed limits its members.
    void RestrictMaxSpeedLinear(float speed);
    // Both the positional and the facing part of the goal are done.
    bool IsDone() const;
    float GetCurrentStoppingDistance() const;
    float GetTurnRadius() const;
    // The destination counts as reached closer than this.
    float GetDestinationReachedDistance() const;

    // One physics step moving the basis by dt.
    void Update(float dt, GalaxyBasis& basis);

    // Squads move; other entities move when their physics can accelerate.
    static bool CanEntityMove(const Entity* pEntity);

protected:
    ~IShipPhysics() = default;
};

} // namespace Yarv
