#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The weapon part of an entity. For now it knows only its owner; its state and operations come
// with the weapon behaviour.
class IWeapon : public EntityInterface
{
public:
    explicit IWeapon(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
