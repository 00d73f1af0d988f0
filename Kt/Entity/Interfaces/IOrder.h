#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The order part of an entity. For now it knows only its owner; its state and operations come
// with the order behaviour.
class IOrder : public EntityInterface
{
public:
    explicit IOrder(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
