#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The unit sound part of an entity. For now it knows only its owner; its state and operations come
// with the unit sound behaviour.
class IUnitSound : public EntityInterface
{
public:
    explicit IUnitSound(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
