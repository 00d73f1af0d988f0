#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The space mine part of an entity. For now it knows only its owner; its state and operations come
// with the space mine behaviour.
class ISpaceMine : public EntityInterface
{
public:
    explicit ISpaceMine(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
