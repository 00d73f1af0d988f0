#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The ship physics part of an entity. For now it knows only its owner; its state and operations come
// with the ship physics behaviour.
class IShipPhysics : public EntityInterface
{
public:
    explicit IShipPhysics(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
