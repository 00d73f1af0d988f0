#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The collidable part of an entity. For now it knows only its owner; its state and operations come
// with the collidable behaviour.
class ICollidable : public EntityInterface
{
public:
    explicit ICollidable(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
