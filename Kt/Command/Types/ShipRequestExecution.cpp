#include "Kt/Command/Types/ShipRequestExecution.h"

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerDefEntities.h"

namespace Yarv
{

namespace ShipRequestExecution
{

const BuilderCalls capitalShipCalls{&IShipBuilder::GetCanRequestShipStatusForCapitalShip,
                                    &IShipBuilder::AddCapitalShipRequest, &IShipBuilder::GetNumCapitalShipRequests,
                                    &IShipBuilder::RemoveCapitalShipRequest,
                                    &PlayerDefEntities::IsCapitalShipBuildable};
const BuilderCalls frigateCalls{&IShipBuilder::GetCanRequestShipStatusForFrigate, &IShipBuilder::AddFrigateRequest,
                                &IShipBuilder::GetNumFrigateRequests, &IShipBuilder::RemoveFrigateRequest,
                                &PlayerDefEntities::IsFrigateBuildable};

void Execute(Galaxy* galaxy, const Command& command, int shipBuilderID, int requestingPlayerIndex,
             const EntityDefName& shipType, bool isAdd, const BuilderCalls& calls)
{
    const IPlayer* const pSender =
        galaxy != nullptr ? CommandEntities::GetSenderPlayer(*galaxy, command, requestingPlayerIndex) : nullptr;
    // Only a request can name a type of another race: a cancel finds no request of it.
    if (pSender == nullptr ||
        (isAdd && !CommandEntities::IsBuildableBySenderRace(*pSender, command, calls.isBuildableByRace, shipType)))
    {
        return;
    }
    Entity* const pBuilderEntity = galaxy->GetEntityByID(shipBuilderID);
    IShipBuilder* const pBuilder = pBuilderEntity != nullptr ? pBuilderEntity->GetIShipBuilderPtr() : nullptr;
    if (pBuilder == nullptr)
    {
        return;
    }
    if (isAdd)
    {
        if ((pBuilder->*calls.getCanRequestStatus)(shipType, requestingPlayerIndex, false, false, false,
                                                   UISimulationContext::Simulation) == CanRequestShipStatus::Ok)
        {
            (pBuilder->*calls.addRequest)(shipType, requestingPlayerIndex);
        }
    }
    else if ((pBuilder->*calls.getNumRequests)(shipType, requestingPlayerIndex, UISimulationContext::Simulation) > 0)
    {
        (pBuilder->*calls.removeRequest)(shipType, requestingPlayerIndex);
    }
}

} // namespace ShipRequestExecution

} // namespace Yarv
