#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The moving sound part of an entity. For now it knows only its owner; its state and operations come
// with the moving sound behaviour.
class IMovingSound : public EntityInterface
{
public:
    explicit IMovingSound(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
