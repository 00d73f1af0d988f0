#include "Kt/Command/Types/EntityListSettingCommandBase.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void EntityListSettingCommandBase::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"entityIDCount", L"entityID", entityIDs);
}

void EntityListSettingCommandBase::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"entityIDCount", L"entityID", entityIDs);
}

} // namespace Yarv
