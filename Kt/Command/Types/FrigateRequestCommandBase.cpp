#include "Kt/Command/Types/FrigateRequestCommandBase.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

void FrigateRequestCommandBase::Load(Archive& archive)
{
    archive.ReadInt(L"shipBuilderID", shipBuilderID);
    archive.ReadInt(L"requestingPlayerIndex", requestingPlayerIndex);
    CommandPayload::ReadDefName(archive, L"frigateType", frigateType);
}

void FrigateRequestCommandBase::Save(Archive& archive) const
{
    archive.WriteInt(L"shipBuilderID", shipBuilderID);
    archive.WriteInt(L"requestingPlayerIndex", requestingPlayerIndex);
    archive.WriteSingleLine(L"frigateType", frigateType);
}

void FrigateRequestCommandBase::Execute(Galaxy* galaxy)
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
    if (GetCommandId() == CommandID::ADD_FRIGATE_REQUEST)
    {
        // A refused request (no factory, research, slots or resources) is dropped silently.
        if (pBuilder->GetCanRequestShipStatusForFrigate(frigateType, requestingPlayerIndex, false, false, false,
                                                        UISimulationContext::Simulation) == CanRequestShipStatus::Ok)
        {
            pBuilder->AddFrigateRequest(frigateType, requestingPlayerIndex);
        }
    }
    else if (pBuilder->GetNumFrigateRequests(frigateType, requestingPlayerIndex, UISimulationContext::Simulation) > 0)
    {
        pBuilder->RemoveFrigateRequest(frigateType, requestingPlayerIndex);
    }
}

} // namespace Yarv
