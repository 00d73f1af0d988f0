#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The planet part of an entity. For now it knows only its owner; its state and operations come
// with the planet behaviour.
class IPlanet : public EntityInterface
{
public:
    explicit IPlanet(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
