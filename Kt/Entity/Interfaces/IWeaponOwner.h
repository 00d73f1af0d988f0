#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The weapon owner part of an entity. For now it knows only its owner; its state and operations come
// with the weapon owner behaviour.
class IWeaponOwner : public EntityInterface
{
public:
    explicit IWeaponOwner(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
