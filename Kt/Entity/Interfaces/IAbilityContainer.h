#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The ability container part of an entity. For now it knows only its owner; its state and operations come
// with the ability container behaviour.
class IAbilityContainer : public EntityInterface
{
public:
    explicit IAbilityContainer(Entity* pOwner) : EntityInterface(pOwner) {}
};

} // namespace Yarv
