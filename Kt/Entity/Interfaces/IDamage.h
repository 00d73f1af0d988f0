#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The damage part of an entity. For now it knows only its owner; its state and operations come
// with the damage behaviour.
class IDamage : public EntityInterface
{
public:
    explicit IDamage(Entity* pOwner) : EntityInterface(pOwner) {}

    // An entity without a damage part is never dead.
    static bool IsEntityDead(const Entity* pEntity)
    {
        return false; // Placeholder: the dead flag of the damage part, with damage.
    }
};

} // namespace Yarv
