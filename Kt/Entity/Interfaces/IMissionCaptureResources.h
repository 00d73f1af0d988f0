#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mission capture resources part of an entity. For now it knows only its owner; its state and operations come
// with the mission capture resources behaviour.
class IMissionCaptureResources : public EntityInterface
{
public:
    explicit IMissionCaptureResources(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
