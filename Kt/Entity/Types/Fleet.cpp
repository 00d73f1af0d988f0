#include "Kt/Entity/Types/Fleet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

void FleetDef::Load(Archive& archive) {}

void FleetDef::Save(Archive& archive) const {}

Fleet::Fleet(const FleetDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IEmpireWindow(this), IFleet(this), IMainViewIcon(this),
      IPipCloudContainer(this, &IFleet::GetPipCloudContainer()), IPlayerOwned(this)
{
}

Fleet::~Fleet() = default;

void Fleet::Load(Archive& archive)
{
    IFleet::Read(archive);
    IPlayerOwned::Read(archive);
}

void Fleet::Save(Archive& archive) const
{
    IFleet::Write(archive);
    IPlayerOwned::Write(archive);
}

uint32_t Fleet::GetCheckSum() const
{
    return IFleet::GetCheckSum().GetBits() + IPlayerOwned::GetCheckSum();
}

bool Fleet::IsIconVisibleToCamera(const MainViewIconCamera&) const
{
    // A fleet's icon places itself beside its leader, from the members the camera lists.
    ASSERT(false);
    return true;
}

bool Fleet::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    // Placeholder: the race's fleet icon names this layer here, with the fleet icon's drawing.
    return GetUnitLayeredIconInfo(layer, nullptr, false, info);
}

} // namespace Yarv
