#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The pip cloud container part of an entity. For now it knows only its owner; its state and operations come
// with the pip cloud container behaviour.
class IPipCloudContainer : public EntityInterface
{
public:
    explicit IPipCloudContainer(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
