#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The game event part of an entity. For now it knows only its owner; its state and operations come
// with the game event behaviour.
class IGameEvent : public EntityInterface
{
public:
    explicit IGameEvent(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
