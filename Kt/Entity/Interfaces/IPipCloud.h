#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The pip cloud part of an entity. For now it knows only its owner; its state and operations come
// with the pip cloud behaviour.
class IPipCloud : public EntityInterface
{
public:
    explicit IPipCloud(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
