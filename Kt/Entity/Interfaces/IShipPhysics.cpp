#include "Kt/Entity/Interfaces/IShipPhysics.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISpatial.h"

namespace Yarv
{

// Placeholder: the destination state (goal, position, facing, done flags, speed restriction) that
// these set, with ship physics.
void IShipPhysics::GoTo(const GalaxyPosition& position) {}

void IShipPhysics::GoThrough(const GalaxyPosition& position) {}

void IShipPhysics::GoToAtSpeed(const GalaxyPosition& position, float speed) {}

void IShipPhysics::Face(const Vector3& forward, float angleTolerance) {}

void IShipPhysics::SetAtRest() {}

void IShipPhysics::RestrictMaxSpeedLinear(float speed) {}

bool IShipPhysics::IsDone() const
{
    return false; // Placeholder: the done flags of the destination, with ship physics.
}

float IShipPhysics::GetCurrentStoppingDistance() const
{
    return 0.0f; // Placeholder: the stopping distance of the last step, with ship physics.
}

float IShipPhysics::GetTurnRadius() const
{
    return 0.0f; // Placeholder: the turn radius of the last step, with ship physics.
}

float IShipPhysics::GetDestinationReachedDistance() const
{
    // Placeholder: each entity type's own distance (fighters twice their radius), with ship physics.
    return 0.25f * ISpatial::GetEntityRadius(GetOwner());
}

void IShipPhysics::Update(float dt, GalaxyBasis& basis) {
} // Placeholder: steering and the rigid body, with ship physics.

bool IShipPhysics::CanEntityMove(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return false;
    }
    // Placeholder: a positive linear or strafe acceleration of the definition, with ship physics.
    return pEntity->GetISquadPtr() != nullptr || pEntity->GetIShipPhysicsPtr() != nullptr;
}

} // namespace Yarv
