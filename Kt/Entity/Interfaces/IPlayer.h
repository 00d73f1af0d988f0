#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The player part of an entity. For now it knows only its owner; its state and operations come
// with the player behaviour.
class IPlayer : public EntityInterface
{
public:
    explicit IPlayer(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
