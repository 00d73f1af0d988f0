#include "Kt/Entity/Types/PipCloud.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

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

bool PipCloud::IsIconVisibleToCamera(const MainViewIconCamera&) const
{
    // A pip cloud shows through its holder's icon.
    ASSERT(false);
    return false;
}

bool PipCloud::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    // Placeholder: the cloud's overlay brush names this layer here, with the pip clouds' drawing.
    return GetUnitLayeredIconInfo(layer, nullptr, false, info);
}

} // namespace Yarv
