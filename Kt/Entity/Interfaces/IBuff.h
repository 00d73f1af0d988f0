#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The buff part of an entity. For now it knows only its owner; its state and operations come
// with the buff behaviour.
class IBuff : public EntityInterface
{
public:
    explicit IBuff(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
