#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The orbiter part of an entity. For now it knows only its owner; its state and operations come
// with the orbiter behaviour.
class IOrbiter : public EntityInterface
{
public:
    explicit IOrbiter(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
