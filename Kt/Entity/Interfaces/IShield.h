#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The shield part of an entity. For now it knows only its owner; its state and operations come
// with the shield behaviour.
class IShield : public EntityInterface
{
public:
    explicit IShield(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
