/*
 * Stores and sums a fleet by passing the work to its IFleet and IPlayerOwned parts, and picks its
 * icon. The brush comes from the player who owns the leader, so a change of leader or owner can
 * change the icon.
 */
#include "Kt/Entity/Types/Fleet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Player/PlayerDataDef.h"

namespace Yarv
{

void FleetDef::Load(Archive& archive) {}

void FleetDef::Save(Archive& archive) const {}

// IFleet stands before IPipCloudContainer in the base list, so the container whose address is
// taken here already exists. Swapping those bases would break that.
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

const wchar_t* Fleet::GetFleetIconBrushName(const PlayerDataDef& def, int iconIndex)
{
    const auto& icons = def.hudSkinData.fleetIcons;
    // The empty check also keeps the remainder below from dividing by zero.
    if (icons.Size() == 0 || iconIndex < 0)
    {
        return nullptr;
    }
    // With 3 icons, index 7 gives 7 % 3 = 1, the second icon.
    return icons[iconIndex % icons.Size()].c_str();
}

bool Fleet::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    // The race of the leader's owner lists its fleet icons; the fleet takes one by its icon index.
    const IPlayer* const pPlayer = CombatRules::GetOwnerPlayer(GetLeader());
    const wchar_t* const pBrush =
        pPlayer != nullptr ? GetFleetIconBrushName(pPlayer->GetDef().data, GetIconIndex()) : nullptr;
    // Only layer 0 needs the brush; higher layers go on with a null one.
    if (layer == 0 && pBrush == nullptr)
    {
        info = MainViewIconLayerInfo();
        return false;
    }
    return GetUnitLayeredIconInfo(layer, pBrush, false, info);
}

} // namespace Yarv
