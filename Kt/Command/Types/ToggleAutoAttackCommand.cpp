/*
 * Switches auto attack for a list of entities as one group, with the first attacker deciding the
 * new state for all. Execute changes the real setting, Predict adds a pending value to each
 * attacker, and RevertPrediction takes the oldest one off again. All three gather their attackers
 * through the same helper.
 */
#include "Kt/Command/Types/ToggleAutoAttackCommand.h"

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

std::vector<IAttacker*> GatherToggledAttackers(Galaxy& galaxy, const ToggleAutoAttackCommand& command, bool isExecuting)
{
    std::vector<IAttacker*> attackers;
    for (Entity* pEntity : command.GatherListedEntities(galaxy, isExecuting))
    {
        // Listed entities that cannot attack are left out, so they neither decide the new state
        // nor receive it.
        if (IAttacker* const pAttacker = pEntity->GetIAttackerPtr())
        {
            attackers.push_back(pAttacker);
        }
    }
    return attackers;
}

} // namespace

ToggleAutoAttackCommand::ToggleAutoAttackCommand() : EntityListSettingCommandBase(CommandID::TOGGLE_AUTO_ATTACK) {}

void ToggleAutoAttackCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    const std::vector<IAttacker*> attackers = GatherToggledAttackers(*galaxy, *this, true);
    if (attackers.empty())
    {
        return;
    }
    // A mixed group ends up in one state: on, off, off becomes off for all three, and off, on
    // becomes on for both.
    const bool isEnabled = !attackers.front()->IsAutoAttackEnabled(UISimulationContext::Simulation);
    for (IAttacker* pAttacker : attackers)
    {
        pAttacker->SetAutoAttackEnabled(isEnabled);
    }
}

void ToggleAutoAttackCommand::Predict(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    const std::vector<IAttacker*> attackers = GatherToggledAttackers(*galaxy, *this, false);
    if (attackers.empty())
    {
        return;
    }
    // The new state is fixed before the loop adds pending values, so those cannot affect the
    // choice.
    const bool isEnabled = !attackers.front()->IsAutoAttackEnabled(UISimulationContext::UI);
    for (IAttacker* pAttacker : attackers)
    {
        pAttacker->GetPendingAutoAttackEnabled().AddPending(isEnabled);
    }
}

void ToggleAutoAttackCommand::RevertPrediction(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    // Attackers are gathered with the same flag as in Predict. The two lists need to match, since
    // each attacker gives up one entry here for the one it received there.
    for (IAttacker* pAttacker : GatherToggledAttackers(*galaxy, *this, false))
    {
        pAttacker->GetPendingAutoAttackEnabled().RemoveOldest();
    }
}

} // namespace Yarv
