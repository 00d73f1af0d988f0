#include "Kt/Command/Types/ChangeCohesionRangeCommand.h"

#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Galaxy/Galaxy.h"

#include <algorithm>
#include <vector>

namespace Yarv
{

ChangeCohesionRangeCommand::ChangeCohesionRangeCommand()
    : EntityListSettingCommandBase(CommandID::CHANGE_COHESION_RANGE)
{
}

void ChangeCohesionRangeCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    std::vector<IFleet*> fleets;
    for (EntityIDList::ConstIterator i = entityIDs.Begin(); i != entityIDs.End(); ++i)
    {
        Entity* const pFleet = IFleetMember::GetEntityFleet(CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i));
        if (pFleet != nullptr && std::find(fleets.begin(), fleets.end(), pFleet->GetIFleetPtr()) == fleets.end())
        {
            fleets.push_back(pFleet->GetIFleetPtr());
        }
    }
    if (fleets.empty())
    {
        return;
    }
    // None, Near, Far and round again. Placeholder: the local player's prediction pushes and its
    // revert pops the value, with the predicted simulation values.
    const CohesionRange::Enum next =
        static_cast<CohesionRange::Enum>((fleets.front()->GetCohesionRange() + 1) % CohesionRange::EnumSize);
    for (IFleet* pFleet : fleets)
    {
        pFleet->SetCohesionRange(next);
    }
}

} // namespace Yarv
