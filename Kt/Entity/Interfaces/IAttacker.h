#pragma once

#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <vector>

namespace Yarv
{

// The attacker part of an entity: what the order code asks of it is declared here; its targets,
// ranges and weapons come with the attacker behaviour, and the bodies that stand in for them until
// then say so.
class IAttacker : public EntityInterface
{
public:
    explicit IAttacker(Entity* pOwner) : EntityInterface(pOwner) {}

    bool IsAutoAttackEnabled(UISimulationContext context) const;
    bool CanAttackTarget(const Entity* pTarget) const;
    // The player's choice (an attack order) and the unit's own (automatic attacks).
    void SetUserTarget(Entity* pTarget);
    void SetAITarget(Entity* pTarget);
    void ClearUserTarget();
    void ClearAITarget();
    // The target the attacker picks among those it was given; null when none will do.
    Entity* ChooseTarget(const std::vector<Entity*>& targets, bool isAutomatic, bool isUserOrder) const;

protected:
    ~IAttacker() = default;
};

} // namespace Yarv
