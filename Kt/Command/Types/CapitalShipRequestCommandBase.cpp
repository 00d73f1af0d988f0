/*
 * Stores a capital ship request and forwards its execution, prediction and revert to
 * ShipRequestExecution. The payload has no flag for adding or cancelling, so each of these methods
 * derives it by comparing the command id with ADD_CAPITAL_SHIP_REQUEST.
 */
#include "Kt/Command/Types/CapitalShipRequestCommandBase.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/Types/ShipRequestExecution.h"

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
    // Any id other than the add one counts as a cancel, so a subclass with a third id would cancel
    // requests.
    ShipRequestExecution::Execute(galaxy, *this, shipBuilderID, requestingPlayerIndex, capitalShipType,
                                  GetCommandId() == CommandID::ADD_CAPITAL_SHIP_REQUEST,
                                  ShipRequestExecution::capitalShipCalls);
}

void CapitalShipRequestCommandBase::Predict(Galaxy* galaxy)
{
    ShipRequestExecution::Predict(galaxy, shipBuilderID, requestingPlayerIndex, capitalShipType,
                                  GetCommandId() == CommandID::ADD_CAPITAL_SHIP_REQUEST, true);
}

void CapitalShipRequestCommandBase::RevertPrediction(Galaxy* galaxy)
{
    // The arguments must match those in Predict, so that the revert describes the same request
    // that was predicted.
    ShipRequestExecution::RevertPrediction(galaxy, shipBuilderID, requestingPlayerIndex, capitalShipType,
                                           GetCommandId() == CommandID::ADD_CAPITAL_SHIP_REQUEST, true);
}

} // namespace Yarv
