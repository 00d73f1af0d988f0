#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The fleet part of an entity. For now it knows only its owner; its state and operations come
// with the fleet behaviour.
class IFleet : public EntityInterface
{
public:
    explicit IFleet(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
