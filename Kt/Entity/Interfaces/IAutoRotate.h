#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The auto rotate part of an entity. For now it knows only its owner; its state and operations come
// with the auto rotate behaviour.
class IAutoRotate : public EntityInterface
{
public:
    explicit IAutoRotate(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
