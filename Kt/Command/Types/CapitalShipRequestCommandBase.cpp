#include "Kt/Command/Types/CapitalShipRequestCommandBase.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

void CapitalShipRequestCommandBase::Load(Archive& archive)
{
    archive.ReadInt(L"shipBuilderID", shipBuilderID);
    archive.ReadInt(L"requestingPlayerIndex", requestingPlayerIndex);
    CommandPayload::ReadDefName(archive, L"capitalShipType", capitalShipType);
}

void CapitalShipRequestCommandBase::Save(Archive& archive) const
{
    archive.WriteInt(L"shipBuilderID", shipBuilderID);
    archive.WriteInt(L"requestingPlayerIndex", requestingPlayerIndex);
    archive.WriteSingleLine(L"capitalShipType", capitalShipType);
}

void CapitalShipRequestCommandBase::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr || CommandEntities::GetSenderPlayer(*galaxy, *this, requestingPlayerIndex) == nullptr)
    {
        return;
    }
    Entity* const pBuilderEntity = galaxy->GetEntityByID(shipBuilderID);
    IShipBuilder* const pBuilder = pBuilderEntity != nullptr ? pBuilderEntity->GetIShipBuilderPtr() : nullptr;
    if (pBuilder == nullptr)
    {
        return;
    }
    if (GetCommandId() == CommandID::ADD_CAPITAL_SHIP_REQUEST)
    {
        // A refused request (no factory, research, slots or resources) is dropped silently.
        if (pBuilder->GetCanRequestShipStatusForCapitalShip(capitalShipType, requestingPlayerIndex, false, false, false,
                                                            UISimulationContext::Simulation) ==
            CanRequestShipStatus::Ok)
        {
            pBuilder->AddCapitalShipRequest(capitalShipType, requestingPlayerIndex);
        }
    }
    else if (pBuilder->GetNumCapitalShipRequests(capitalShipType, requestingPlayerIndex,
                                                 UISimulationContext::Simulation) > 0)
    {
        pBuilder->RemoveCapitalShipRequest(capitalShipType, requestingPlayerIndex);
    }
}

} // namespace Yarv
