#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The cargo ship part of an entity. For now it knows only its owner; its state and operations come
// with the cargo ship behaviour.
class ICargoShip : public EntityInterface
{
public:
    explicit ICargoShip(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
