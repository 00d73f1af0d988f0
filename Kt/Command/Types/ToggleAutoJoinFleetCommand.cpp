/*
 * Flips the auto-join setting of the listed ships as one group: the first usable member decides
 * the new value and the others take it. Execute sets the flag itself, while Predict queues a
 * pending value that RevertPrediction later takes off. The three share one gathering helper, so
 * they skip unusable ids in the same way.
 */
#include "Kt/Command/Types/ToggleAutoJoinFleetCommand.h"

#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Galaxy/Galaxy.h"

#include <vector>

namespace Yarv
{

namespace
{

// The listed fleet members; only the sender's own ships count when executing.
std::vector<IFleetMember*> GatherAutoJoinMembers(Galaxy& galaxy, const EntityListSettingCommandBase& command,
                                                 bool isExecuting)
{
    std::vector<IFleetMember*> members;
    for (EntityIDList::ConstIterator i = command.entityIDs.Begin(); i != command.entityIDs.End(); ++i)
    {
        Entity* const pEntity =
            isExecuting ? CommandEntities::GetSenderOwnedEntity(galaxy, command, *i) : galaxy.GetEntityByID(*i);
        // An id without an entity, or an entity that is no fleet member, is left out, so the
        // result can be shorter than the id list; its order is kept.
        if (pEntity != nullptr && pEntity->GetIFleetMemberPtr() != nullptr)
        {
            members.push_back(pEntity->GetIFleetMemberPtr());
        }
    }
    return members;
}

} // namespace

ToggleAutoJoinFleetCommand::ToggleAutoJoinFleetCommand()
    : EntityListSettingCommandBase(CommandID::TOGGLE_AUTO_JOIN_FLEET)
{
}

void ToggleAutoJoinFleetCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    const std::vector<IFleetMember*> members = GatherAutoJoinMembers(*galaxy, *this, true);
    if (members.empty())
    {
        return;
    }
    // A mixed selection ends uniform: with the first ship on and the second off, isEnabled is
    // false and both end up off.
    const bool isEnabled = !members.front()->IsAutoJoinFleetEnabled(UISimulationContext::Simulation);
    for (IFleetMember* pMember : members)
    {
        pMember->SetAutoJoinFleetEnabled(isEnabled);
    }
}

void ToggleAutoJoinFleetCommand::Predict(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    const std::vector<IFleetMember*> members = GatherAutoJoinMembers(*galaxy, *this, false);
    if (members.empty())
    {
        return;
    }
    // Read in the UI context, so the flip starts from the value the UI goes by, not from the
    // simulation's.
    const bool isEnabled = !members.front()->IsAutoJoinFleetEnabled(UISimulationContext::UI);
    for (IFleetMember* pMember : members)
    {
        pMember->GetPendingAutoJoinFleetEnabled().AddPending(isEnabled);
    }
}

void ToggleAutoJoinFleetCommand::RevertPrediction(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    // The ids are looked up again, so a ship that is gone since Predict is simply skipped.
    for (IFleetMember* pMember : GatherAutoJoinMembers(*galaxy, *this, false))
    {
        pMember->GetPendingAutoJoinFleetEnabled().RemoveOldest();
    }
}

} // namespace Yarv
