#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The parent part of an entity. For now it knows only its owner; its state and operations come
// with the parent behaviour.
class IParent : public EntityInterface
{
public:
    explicit IParent(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
