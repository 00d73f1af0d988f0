#include "Kt/Entity/Types/PipCloud.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"

namespace Yarv
{

void PipCloudDef::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"pipCloudType", m_PipCloudType, PipCloudType::Count, PipCloudType::ToString);
}

void PipCloudDef::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"pipCloudType", m_PipCloudType, PipCloudType::ToString);
}

PipCloud::PipCloud(const PipCloudDef& def) : Entity(def), IArchive(this), IMainViewIcon(this), IPipCloud(this) {}

PipCloud::~PipCloud() = default;

void PipCloud::Load(Archive& archive) {}

void PipCloud::Save(Archive& archive) const {}

} // namespace Yarv
