#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class EntityDefName;

// The ability container part of an entity: its five ability slots. What the order code asks of it
// is declared here; the abilities themselves come with the ability behaviour.
class IAbilityContainer : public EntityInterface
{
public:
    static constexpr int MAX_ABILITIES = 5;

    explicit IAbilityContainer(Entity* pOwner) : EntityInterface(pOwner) {}

    // The ability entity in the slot (0 to 4), null when the slot is empty.
    Entity* GetAbility(int slot) const
    {
        return nullptr; // Placeholder: the container's ability entities, with abilities.
    }
    // The slot of the ability of that definition, -1 when the container has none.
    int GetAbilityIndex(const EntityDefName& abilityDefName) const
    {
        return -1; // Placeholder: the container's ability entities, with abilities.
    }
};

} // namespace Yarv
