#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The cannon shell part of an entity. For now it knows only its owner; its state and operations come
// with the cannon shell behaviour.
class ICannonShell : public EntityInterface
{
public:
    explicit ICannonShell(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
