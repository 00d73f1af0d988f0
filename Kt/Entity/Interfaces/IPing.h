#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The ping part of an entity. For now it knows only its owner; its state and operations come
// with the ping behaviour.
class IPing : public EntityInterface
{
public:
    explicit IPing(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
