#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The damage part of an entity. For now it knows only its owner; its state and operations come
// with the damage behaviour.
class IDamage : public EntityInterface
{
public:
    explicit IDamage(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
