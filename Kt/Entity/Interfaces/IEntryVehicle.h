#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The entry vehicle part of an entity. For now it knows only its owner; its state and operations come
// with the entry vehicle behaviour.
class IEntryVehicle : public EntityInterface
{
public:
    explicit IEntryVehicle(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
