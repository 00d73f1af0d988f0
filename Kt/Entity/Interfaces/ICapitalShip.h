#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The capital ship part of an entity. For now it knows only its owner; its state and operations come
// with the capital ship behaviour.
class ICapitalShip : public EntityInterface
{
public:
    explicit ICapitalShip(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
