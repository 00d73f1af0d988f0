#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The mission attack planet part of an entity. For now it knows only its owner; its state and operations come
// with the mission attack planet behaviour.
class IMissionAttackPlanet : public EntityInterface
{
public:
    explicit IMissionAttackPlanet(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
