/*
 * Steps the auto-attack range of the selected attackers to one common value, counted from the
 * first attacker gathered. Execute reads and sets the simulation value, while Predict reads the UI
 * value and queues the result as pending entries, which RevertPrediction takes away again. All
 * three use the same helper to find the attackers.
 */
#include "Kt/Command/Types/ChangeAutoAttackRangeCommand.h"

#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Galaxy/Galaxy.h"

#include <vector>

namespace Yarv
{

namespace
{

std::vector<IAttacker*> GatherRangedAttackers(Galaxy& galaxy, const ChangeAutoAttackRangeCommand& command,
                                              bool isExecuting)
{
    std::vector<IAttacker*> attackers;
    for (Entity* pEntity : command.GatherListedEntities(galaxy, isExecuting))
    {
        // Entities without an attacker part are left out and the order is kept, which matters
        // because the front element decides the next range.
        if (IAttacker* const pAttacker = pEntity->GetIAttackerPtr())
        {
            attackers.push_back(pAttacker);
        }
    }
    return attackers;
}

// None, LocalArea, GravityWell and round again.
AutoAttackRange::Enum GetNextAutoAttackRange(AutoAttackRange::Enum range)
{
    // With three ranges numbered from 0, the last one gives (2 + 1) % 3 = 0 and the cycle closes.
    return static_cast<AutoAttackRange::Enum>((range + 1) % AutoAttackRange::Count);
}

} // namespace

ChangeAutoAttackRangeCommand::ChangeAutoAttackRangeCommand()
    : EntityListSettingCommandBase(CommandID::CHANGE_AUTO_ATTACK_RANGE)
{
}

void ChangeAutoAttackRangeCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    const std::vector<IAttacker*> attackers = GatherRangedAttackers(*galaxy, *this, true);
    if (attackers.empty())
    {
        return;
    }
    // Worked out once, before the loop, so that a mixed selection ends up equal: ranges 0, 2 and 1
    // all become 1.
    const AutoAttackRange::Enum next =
        GetNextAutoAttackRange(attackers.front()->GetAutoAttackRange(UISimulationContext::Simulation));
    for (IAttacker* pAttacker : attackers)
    {
        pAttacker->SetAutoAttackRange(next);
    }
}

void ChangeAutoAttackRangeCommand::Predict(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    const std::vector<IAttacker*> attackers = GatherRangedAttackers(*galaxy, *this, false);
    if (attackers.empty())
    {
        return;
    }
    const AutoAttackRange::Enum next =
        GetNextAutoAttackRange(attackers.front()->GetAutoAttackRange(UISimulationContext::UI));
    for (IAttacker* pAttacker : attackers)
    {
        pAttacker->GetPendingAutoAttackRange().AddPending(static_cast<int>(next));
    }
}

void ChangeAutoAttackRangeCommand::RevertPrediction(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    for (IAttacker* pAttacker : GatherRangedAttackers(*galaxy, *this, false))
    {
        // Removing the oldest entry leaves those of later, still unexecuted commands in place.
        pAttacker->GetPendingAutoAttackRange().RemoveOldest();
    }
}

} // namespace Yarv
