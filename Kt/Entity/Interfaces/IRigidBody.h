#pragma once

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The rigid body part of an entity. What the dynamics system asks of it is declared here; forces,
// momentum and integration come with the rigid body behaviour.
class IRigidBody : public EntityInterface
{
public:
    explicit IRigidBody(Entity* pOwner) : EntityInterface(pOwner) {}

    Vector3 GetLinearVelocity() const
    {
        return Vector3(); // Placeholder: the body's linear velocity, with the rigid body.
    }

protected:
    ~IRigidBody() = default;
};

} // namespace Yarv
