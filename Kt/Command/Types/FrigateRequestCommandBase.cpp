/*
 * Carries a frigate order (builder, player and type) and passes each step on to
 * ShipRequestExecution. Commands that share this class differ by their command id, which decides
 * whether the order adds a request.
 */
#include "Kt/Command/Types/FrigateRequestCommandBase.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/Types/ShipRequestExecution.h"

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
    // The flag is true for ADD_FRIGATE_REQUEST alone; each other id that uses this class takes the
    // opposite path.
    ShipRequestExecution::Execute(galaxy, *this, shipBuilderID, requestingPlayerIndex, frigateType,
                                  GetCommandId() == CommandID::ADD_FRIGATE_REQUEST, ShipRequestExecution::frigateCalls);
}

void FrigateRequestCommandBase::Predict(Galaxy* galaxy)
{
    ShipRequestExecution::Predict(galaxy, shipBuilderID, requestingPlayerIndex, frigateType,
                                  GetCommandId() == CommandID::ADD_FRIGATE_REQUEST, false);
}

void FrigateRequestCommandBase::RevertPrediction(Galaxy* galaxy)
{
    // The arguments have to match those in Predict, add flag included, so that the revert concerns
    // the same order that was predicted.
    ShipRequestExecution::RevertPrediction(galaxy, shipBuilderID, requestingPlayerIndex, frigateType,
                                           GetCommandId() == CommandID::ADD_FRIGATE_REQUEST, false);
}

} // namespace Yarv
