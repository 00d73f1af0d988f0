#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The fleet member part of an entity. For now it knows only its owner; its state and operations come
// with the fleet member behaviour.
class IFleetMember : public EntityInterface
{
public:
    explicit IFleetMember(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
