#include "Kt/Entity/Interfaces/IAttacker.h"

namespace Yarv
{

bool IAttacker::IsAutoAttackEnabled(UISimulationContext context) const
{
    return false; // Placeholder: the unit's auto-attack setting, with the attacker.
}

bool IAttacker::CanAttackTarget(const Entity* pTarget) const
{
    return false; // Placeholder: the target filters and alliances, with the attacker.
}

// Placeholder: the user and AI targets that these keep, with the attacker.
void IAttacker::SetUserTarget(Entity* pTarget) {}

void IAttacker::SetAITarget(Entity* pTarget) {}

void IAttacker::ClearUserTarget() {}

void IAttacker::ClearAITarget() {}

Entity* IAttacker::ChooseTarget(const std::vector<Entity*>& targets, bool isAutomatic, bool isUserOrder) const
{
    // Placeholder: the attacker's choice by range, filters and priorities, with the attacker;
    // until then the first target given.
    return targets.empty() ? nullptr : targets.front();
}

} // namespace Yarv
