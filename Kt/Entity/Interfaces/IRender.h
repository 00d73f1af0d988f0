#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The render part of an entity. For now it knows only its owner; its state and operations come
// with the render behaviour.
class IRender : public EntityInterface
{
public:
    explicit IRender(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
