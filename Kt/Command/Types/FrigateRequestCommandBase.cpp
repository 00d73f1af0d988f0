#include "Kt/Command/Types/FrigateRequestCommandBase.h"

#include "Engine/Archive/Archive.h"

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

} // namespace Yarv
