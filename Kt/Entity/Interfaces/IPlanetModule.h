#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The planet module part of an entity. For now it knows only its owner; its state and operations come
// with the planet module behaviour.
class IPlanetModule : public EntityInterface
{
public:
    explicit IPlanetModule(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
