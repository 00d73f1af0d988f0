#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The move part of an entity. For now it knows only its owner; its state and operations come
// with the move behaviour.
class IMove : public EntityInterface
{
public:
    explicit IMove(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
