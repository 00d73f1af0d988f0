#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The planet bonus part of an entity. For now it knows only its owner; its state and operations come
// with the planet bonus behaviour.
class IPlanetBonus : public EntityInterface
{
public:
    explicit IPlanetBonus(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
