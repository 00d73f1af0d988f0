#include "Kt/Command/Types/ResearchUpgradeCommandBase.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void ResearchUpgradeCommandBase::Load(Archive& archive)
{
    archive.ReadInt(L"PlayerIndex", playerIndex);
    CommandPayload::ReadDefName(archive, L"ResearchSubjectType", researchSubjectType);
}

void ResearchUpgradeCommandBase::Save(Archive& archive) const
{
    archive.WriteInt(L"PlayerIndex", playerIndex);
    archive.WriteSingleLine(L"ResearchSubjectType", researchSubjectType);
}

} // namespace Yarv
