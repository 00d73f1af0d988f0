#include "Kt/Entity/Types/PipCloud.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PipCloudDef::Load(Archive& archive)
{
    pipCloudDef.Load(archive);
}

void PipCloudDef::Save(Archive& archive) const
{
    pipCloudDef.Save(archive);
}

PipCloud::PipCloud(const PipCloudDef& def)
    : Entity(def), IArchive(this), IMainViewIcon(this), IPipCloud(this, &def.pipCloudDef), ICheckSum(this)
{
}

PipCloud::~PipCloud() = default;

void PipCloud::Load(Archive& archive)
{
    IPipCloud::Read(archive);
}

void PipCloud::Save(Archive& archive) const
{
    IPipCloud::Write(archive);
}

uint32_t PipCloud::GetCheckSum() const
{
    return IPipCloud::GetCheckSum().GetBits();
}

} // namespace Yarv
