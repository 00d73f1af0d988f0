#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The child part of an entity. For now it knows only its owner; its state and operations come
// with the child behaviour.
class IChild : public EntityInterface
{
public:
    explicit IChild(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
