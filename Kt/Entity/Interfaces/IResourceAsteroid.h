#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The resource asteroid part of an entity. For now it knows only its owner; its state and operations come
// with the resource asteroid behaviour.
class IResourceAsteroid : public EntityInterface
{
public:
    explicit IResourceAsteroid(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
