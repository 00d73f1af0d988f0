#include "Kt/Command/Types/ToggleAutoJoinFleetCommand.h"

#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Galaxy/Galaxy.h"

#include <vector>

namespace Yarv
{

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
    std::vector<IFleetMember*> members;
    for (EntityIDList::ConstIterator i = entityIDs.Begin(); i != entityIDs.End(); ++i)
    {
        Entity* const pEntity = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        if (pEntity != nullptr && pEntity->GetIFleetMemberPtr() != nullptr)
        {
            members.push_back(pEntity->GetIFleetMemberPtr());
        }
    }
    if (members.empty())
    {
        return;
    }
    // Placeholder: the local player's prediction pushes and its revert pops the value, with the
    // predicted simulation values.
    const bool isEnabled = !members.front()->IsAutoJoinFleetEnabled();
    for (IFleetMember* pMember : members)
    {
        pMember->SetAutoJoinFleetEnabled(isEnabled);
    }
}

} // namespace Yarv
