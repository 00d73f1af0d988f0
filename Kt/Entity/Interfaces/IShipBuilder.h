#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The ship builder part of an entity. For now it knows only its owner; its state and operations come
// with the ship builder behaviour.
class IShipBuilder : public EntityInterface
{
public:
    explicit IShipBuilder(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
