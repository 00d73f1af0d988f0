#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The rigid body part of an entity. For now it knows only its owner; its state and operations come
// with the rigid body behaviour.
class IRigidBody : public EntityInterface
{
public:
    explicit IRigidBody(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
