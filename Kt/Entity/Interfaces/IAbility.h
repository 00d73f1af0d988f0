#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The ability part of an entity. For now it knows only its owner; its state and operations come
// with the ability behaviour.
class IAbility : public EntityInterface
{
public:
    explicit IAbility(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
