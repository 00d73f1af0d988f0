#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The planet connection part of an entity. For now it knows only its owner; its state and operations come
// with the planet connection behaviour.
class IPlanetConnection : public EntityInterface
{
public:
    explicit IPlanetConnection(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
