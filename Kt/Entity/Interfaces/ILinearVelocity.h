#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The linear velocity part of an entity. For now it knows only its owner; its state and operations come
// with the linear velocity behaviour.
class ILinearVelocity : public EntityInterface
{
public:
    explicit ILinearVelocity(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
