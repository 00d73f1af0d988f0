#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mission build star base part of an entity. For now it knows only its owner; its state and operations come
// with the mission build star base behaviour.
class IMissionBuildStarBase : public EntityInterface
{
public:
    explicit IMissionBuildStarBase(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
