#include "Kt/Command/Types/CapitalShipRequestCommandBase.h"

#include "Engine/Archive/Archive.h"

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

} // namespace Yarv
