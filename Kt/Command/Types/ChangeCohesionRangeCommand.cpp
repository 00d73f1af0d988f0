/*
 * Moves the fleets of the selected ships to one common cohesion range, the one after that of the
 * first fleet gathered. Execute sets it on the fleets, while Predict queues it as pending entries
 * and RevertPrediction drops the oldest ones. Each call finds the fleets afresh from the listed
 * entity ids.
 */
#include "Kt/Command/Types/ChangeCohesionRangeCommand.h"

#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Window/Support/HUD.h"

#include <vector>

namespace Yarv
{

namespace
{

// The fleets of the listed members, once per listed member, so that a prediction and its revert
// add and remove the same number of entries. Only the sender's own ships count when executing.
std::vector<IFleet*> GatherCohesionFleets(Galaxy& galaxy, const EntityListSettingCommandBase& command, bool isExecuting)
{
    std::vector<IFleet*> fleets;
    for (EntityIDList::ConstIterator i = command.entityIDs.Begin(); i != command.entityIDs.End(); ++i)
    {
        Entity* const pEntity =
            isExecuting ? CommandEntities::GetSenderOwnedEntity(galaxy, command, *i) : galaxy.GetEntityByID(*i);
        Entity* const pFleet = IFleetMember::GetEntityFleet(pEntity);
        if (pFleet != nullptr && pFleet->GetIFleetPtr() != nullptr)
        {
            // Duplicates are kept: a fleet with three listed ships appears three times, gets three
            // pending entries from Predict and loses three in RevertPrediction.
            fleets.push_back(pFleet->GetIFleetPtr());
        }
    }
    return fleets;
}

// None, Near, Far and round again.
CohesionRange::Enum GetNextCohesionRange(CohesionRange::Enum range)
{
    // With three ranges numbered from 0, Far is 2, and (2 + 1) % 3 gives 0, which is None.
    return static_cast<CohesionRange::Enum>((range + 1) % CohesionRange::EnumSize);
}

} // namespace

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
    const std::vector<IFleet*> fleets = GatherCohesionFleets(*galaxy, *this, true);
    if (fleets.empty())
    {
        return;
    }
    // Taken once, before the loop, because a fleet can be in the list repeatedly: stepping per
    // entry would move a fleet with two listed ships two ranges on instead of one.
    const CohesionRange::Enum next = GetNextCohesionRange(fleets.front()->GetCohesionRange());
    for (IFleet* pFleet : fleets)
    {
        pFleet->SetCohesionRange(next);
    }
}

void ChangeCohesionRangeCommand::Predict(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    const std::vector<IFleet*> fleets = GatherCohesionFleets(*galaxy, *this, false);
    if (fleets.empty())
    {
        return;
    }
    const CohesionRange::Enum next = GetNextCohesionRange(fleets.front()->GetCohesionRange(UISimulationContext::UI));
    for (IFleet* pFleet : fleets)
    {
        pFleet->GetPendingCohesionRange().AddPending(next);
    }
    // Comes after the loop, so that the grid is rebuilt with the pending ranges already in place.
    g_HUD.RebuildActionGrid();
}

void ChangeCohesionRangeCommand::RevertPrediction(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    for (IFleet* pFleet : GatherCohesionFleets(*galaxy, *this, false))
    {
        pFleet->GetPendingCohesionRange().RemoveOldest();
    }
}

} // namespace Yarv
