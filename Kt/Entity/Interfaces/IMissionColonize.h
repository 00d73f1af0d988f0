#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mission colonize part of an entity. For now it knows only its owner; its state and operations come
// with the mission colonize behaviour.
class IMissionColonize : public EntityInterface
{
public:
    explicit IMissionColonize(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
