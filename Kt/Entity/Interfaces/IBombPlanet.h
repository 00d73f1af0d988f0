#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The bomb planet part of an entity. For now it knows only its owner; its state and operations come
// with the bomb planet behaviour.
class IBombPlanet : public EntityInterface
{
public:
    explicit IBombPlanet(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
