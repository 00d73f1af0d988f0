#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The ship builder factory part of an entity. For now it knows only its owner; its state and operations come
// with the ship builder factory behaviour.
class IShipBuilderFactory : public EntityInterface
{
public:
    explicit IShipBuilderFactory(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
