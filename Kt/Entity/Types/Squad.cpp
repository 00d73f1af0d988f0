/*
 * Connects a squad to its interface bases, which do most of the work once they have the entity and
 * their blocks of the definition. Load, Save and the checksum cover the same ten interfaces, so
 * state added to one of them belongs in all three. The attack type is borrowed from a fighter, and
 * the icon test relies on a distance recorded for the camera's current frame.
 */
#include "Kt/Entity/Types/Squad.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"

namespace Yarv
{

// SquadDef::Save writes the blocks in this same order; add a new block at the same place in both.
void SquadDef::Load(Archive& archive)
{
    attackerDef.Load(archive);
    hudDef.Load(archive);
    squadDef.Load(archive);
    unitSoundDef.Load(archive);
    renderDef.Load(archive);
    abilityContainerDef.Load(archive);
}

void SquadDef::Save(Archive& archive) const
{
    attackerDef.Save(archive);
    hudDef.Save(archive);
    squadDef.Save(archive);
    unitSoundDef.Save(archive);
    renderDef.Save(archive);
    abilityContainerDef.Save(archive);
}

// Bases are built before m_Def is bound, so their blocks come from the def argument; using m_Def
// in this list would read an unbound reference.
Squad::Squad(const SquadDef& def)
    : Entity(def), IAbilityContainer(this), IArchive(this), IAttacker(this, &def.attackerDef, true), IChild(this),
      ICheckSum(this), IEmpireWindow(this), IHUD(this), IMainViewIcon(this), IMove(this), IParent(this), IPing(this),
      IPlayerOwned(this), IRelease(this), IRender(this, def.renderDef, 10), IScuttle(this), ISpatial(this),
      IStats(this), ISquad(this, &def.squadDef), IUnitSound(this, &def.unitSoundDef), IUserInterface(this),
      IOrder(this), m_Def(def)
{
    IAbilityContainer::SetDefinition(&def.abilityContainerDef);
}

Squad::~Squad() = default;

void Squad::OnPlayerIndexChanged(int, bool isInitialOwner)
{
    // A later change of owner leaves this setting alone, while ISquad is told of each change.
    if (isInitialOwner)
    {
        // A squad goes after targets anywhere in its well.
        IAttacker::SetCanMoveToAttack(true);
    }
    ISquad::OnOwnerIndexChanged();
}

// A squad attacks as the weapons of its fighter type do.
AttackType::Enum Squad::GetMainAttackType() const
{
    const Entity* const pFighter = ISquad::GetFighterReference();
    const IWeaponOwner* const pWeapons = pFighter != nullptr ? pFighter->GetIWeaponOwnerPtr() : nullptr;
    // Invalid covers both a squad without a reference fighter and a fighter type without weapons.
    return pWeapons != nullptr ? pWeapons->GetMainAttackType() : AttackType::Invalid;
}

void Squad::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAttacker::Load(archive);
    IChild::Load(archive);
    IMove::Load(archive);
    IOrder::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
    IScuttle::LoadScuttle(archive);
    IStats::Load(archive);
    ISquad::Load(archive);
}

void Squad::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAttacker::Save(archive);
    IChild::Save(archive);
    IMove::Save(archive);
    IOrder::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
    IScuttle::SaveScuttle(archive);
    IStats::Save(archive);
    ISquad::Save(archive);
}

uint32_t Squad::GetCheckSum() const
{
    // The ownership and scuttle parts are wrapped in CheckSum first so that they can join the sum.
    return (IAbilityContainer::GetCheckSum() + IAttacker::GetCheckSum() + IChild::GetCheckSum() + IMove::GetCheckSum() +
            IOrder::GetCheckSum() + IParent::GetCheckSum() + CheckSum(IPlayerOwned::GetCheckSum()) +
            CheckSum(IScuttle::GetScuttleCheckSum()) + IStats::GetCheckSum() + ISquad::GetCheckSum())
        .GetBits();
}

void Squad::PrintCheckSum(File& file) const
{
    // The cast matches %d, so large sums print as negative: 4294967295 appears as -1.
    file.Printf(L"Squad:%d\n", static_cast<int>(GetCheckSum()));
    IMove::PrintCheckSum(file);
}

bool Squad::IsIconVisibleToCamera(const MainViewIconCamera& camera) const
{
    // Near enough, the fighters themselves are drawn.
    const IRender* const pRender = GetIRenderPtr();
    const float maxMeshDistance =
        g_GameplayConstantsSystem.IsStartedUp()
            ? g_GameplayConstantsSystem.GetVisibilityDistanceData().maxFighterMeshDistanceToCamera
            : 0.0f;
    // A record from frame 41 is stale for a camera at frame 42 and hides the icon. So does a
    // distance equal to the limit, and the negated comparison also rejects a NaN distance.
    if (GetNumRealFighters() <= 0 || pRender == nullptr ||
        pRender->GetCameraRecord(camera.cameraID).distanceFrame != camera.frame ||
        !(pRender->GetCameraRecord(camera.cameraID).distanceToCamera > maxMeshDistance))
    {
        return false;
    }
    return IsUnitIconVisible(camera);
}

bool Squad::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    return GetUnitLayeredIconInfo(layer, GetSquadDefinition().mainViewIcon.GetText(), false, info);
}

} // namespace Yarv
