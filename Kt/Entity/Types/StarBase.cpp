/*
 * Assembles a star base from its definition and its inherited interface parts, and answers what
 * those parts ask of it. Hull, shield, antimatter, culture, trade, weapon and squad figures start
 * from sums over its upgrades; the owner's research adds to weapon damage and grants extra
 * targets. Whether construction has finished decides if the base can be damaged, trade or build
 * squads, and it changes the scuttle time and the experience given. The mesh pointer is shared by
 * the constructor, the mesh hooks and the destructor, and effects come off before the mesh is
 * released. Load and Save walk the parts in the same order.
 */
#include "Kt/Entity/Types/StarBase.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/ChangingMesh.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Types/ShipCombat.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

namespace Yarv
{

// The parts are read in a fixed order which Save repeats. A part added here needs its counterpart
// at the same place in Save, so that what is written matches what is read.
void StarBaseDef::Load(Archive& archive)
{
    abilityContainerDef.Load(archive);
    attackerDef.Load(archive);
    damageDef.Read(archive);
    hudDef.Load(archive);
    userInterfaceDef.Load(archive);
    weaponOwnerDef.Load(archive);
    shieldDef.Load(archive);
    squadOwnerDef.Load(archive);
    starBaseDef.Load(archive);
    changeMeshDef.Load(archive);
    unitSoundDef.Load(archive);
    // The explosion name is a plain value without a Load of its own, so it is read here under a
    // key that Save must spell the same way.
    archive.ReadSingleLine(L"ExplosionName", explosionName);
    formationMemberDef.Load(archive);
    renderDef.Load(archive);
    tradePortDef.Load(archive);
    buildOverTimeDef.Load(archive);
    autoRotateDef.Load(archive);
    shipPhysicsDef.Load(archive);
    rigidBodyDef.Load(archive);
}

void StarBaseDef::Save(Archive& archive) const
{
    abilityContainerDef.Save(archive);
    attackerDef.Save(archive);
    damageDef.Write(archive);
    hudDef.Save(archive);
    userInterfaceDef.Save(archive);
    weaponOwnerDef.Save(archive);
    shieldDef.Save(archive);
    squadOwnerDef.Save(archive);
    starBaseDef.Save(archive);
    changeMeshDef.Save(archive);
    unitSoundDef.Save(archive);
    archive.WriteSingleLine(L"ExplosionName", explosionName);
    formationMemberDef.Save(archive);
    renderDef.Save(archive);
    tradePortDef.Save(archive);
    buildOverTimeDef.Save(archive);
    autoRotateDef.Save(archive);
    shipPhysicsDef.Save(archive);
    rigidBodyDef.Save(archive);
}

// The base initializers read the parameter def because m_Def is a member and is bound only after
// the bases are constructed. Several parts receive addresses inside def and m_Def is a reference
// to it, so the definition must outlive the star base.
StarBase::StarBase(const StarBaseDef& def)
    : Entity(def), IAbilityContainer(this, &def.abilityContainerDef), IAntiMatterPool(this), IArchive(this),
      IAttacker(this, &def.attackerDef, false), IAutoRotate(this, def.autoRotateDef),
      IBuildOverTime(this, def.buildOverTimeDef), IBuffContainer(this),
      IBuildEffectHolder(this), IChangeMesh<25>(this, &def.changeMeshDef), IChild(this), ICheckSum(this),
      ICollidable(this), ICultureRepel(this), IDamage(this, def.damageDef), IEmpireWindow(this),
      IFormationMember(this, &def.formationMemberDef), IHUD(this), ILinearVelocity(this), IMainViewIcon(this),
      IMesh(this), IMove(this), IName(this), IOrbiter(this), IParent(this), IPing(this), IPlayerOwned(this),
      IRelease(this), IRender(this, def.renderDef, 50), IRigidBody(this, def.rigidBodyDef), IScuttle(this),
      IShield(this, &def.shieldDef), IShipBuilderFactory(this), IShipPhysics(this, def.shipPhysicsDef), ISpatial(this),
      ISpatialModification(this), IStarBase(this, def.starBaseDef), IStats(this), ISquadOwner(this, &def.squadOwnerDef),
      ITradePort(this, def.tradePortDef), IUnitSound(this, &def.unitSoundDef), IUserInterface(this), IOrder(this),
      IWeaponOwner(this, &def.weaponOwnerDef), m_Def(def)
{
    // The mesh is chosen in the body because StarBase's overrides of the mesh hooks are not
    // reached by virtual calls from base constructors, and m_pMesh and m_FlairEffects do not exist
    // before the bases are done.
    UpdateMesh(*this);
    // A definition that lists no candidate shows the mesh named after it.
    if (GetMeshNameIndex() == -1)
    {
        ChangingMesh::Change(m_pMesh, def.GetName().GetText());
        // This path bypasses SetupMeshData, so the build effects are set up by hand. Flair effects
        // are left out, since their definition is looked up by a mesh index and there is none
        // here.
        InitBuildEffects();
    }
    m_ExplosionEffect.SetUp(&def.explosionName, this);
}

StarBase::~StarBase()
{
    // A reference entity keeps weapons of its own; a galaxy's star base released them already.
    DestroyWeapons(false);
    // Effects are detached first, while the mesh still exists. Both steps belong in this
    // destructor: once it ends, virtual calls from the base destructors no longer reach StarBase's
    // mesh hooks.
    OnBeforeMeshChange();
    ReleaseMeshData();
}

void StarBase::ChangeMesh(const wchar_t* meshName)
{
    ChangingMesh::Change(m_pMesh, meshName);
}

void StarBase::ReleaseMeshData()
{
    ChangingMesh::Release(m_pMesh);
}

// Counterpart of OnBeforeMeshChange: it puts back the flair and build effects which that method
// removes. The index selects the flair definition belonging to the chosen mesh.
void StarBase::SetupMeshData(int meshIndex)
{
    ChangingMesh::Setup(*this, m_pMesh, m_FlairEffects, GetFlairEffectsDef(meshIndex));
    InitBuildEffects();
}

void StarBase::OnBeforeMeshChange()
{
    ClearBuildEffects();
    ChangingMesh::Detach(*this, m_FlairEffects);
}

// Without an owning player the result is 0, which is neutral because callers add it or use it as
// an extra count.
float StarBase::GetOwnerResearchModifier(ResearchFloatModifierType::Enum type) const
{
    const IPlayer* const pOwner = PlanetContext::GetOwnerPlayer(*this);
    return pOwner != nullptr ? pOwner->GetResearchFloatModifier(type) : 0.0f;
}

// Turns a rate into a time factor by taking its reciprocal: a rate of 2 gives 0.5, so ships take
// half as long. A sum of 0 means no upgrade sets a rate; it yields 1 and avoids dividing by zero.
float StarBase::GetBuildTimeScalar() const
{
    const float rate = GetUpgradeSum(StarBaseUpgradePropertyType::FrigateBuildRate);
    return rate != 0.0f ? 1.0f / rate : 1.0f;
}

// The upgrade sum is the whole figure, with no fallback to the definition: a sum of 0 means a
// maximum of 0.
float StarBase::GetBaseMaxAntiMatter() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::MaxAntiMatterPoints);
}

float StarBase::GetBaseAntiMatterRestoreRate() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::AntiMatterRestoreRate);
}

float StarBase::GetBaseBuildTime(const Galaxy*) const
{
    return IBuildOverTime::GetBuildOverTimeDefinition().baseBuildTime;
}

// Time to build the star base itself. The qualified call takes IStarBase's scalar and not this
// class's GetBuildTimeScalar, which paces the ships it builds. A base time of 120 with a scalar of
// 0.5 gives 60, and a game speed multiplier of 2 then brings it to 30.
float StarBase::GetBuildTime() const
{
    float time = GetBaseBuildTime(GetGalaxy()) * IStarBase::GetBuildTimeScalar();
    // The game options hang off the galaxy, so a star base outside one keeps the time without the
    // game speed adjustment.
    if (const Galaxy* pGalaxy = GetGalaxy())
    {
        const GameOptions& options = pGalaxy->GetPlayerSystem().GetGameOptions();
        time /=
            ModifierToMultiplier(g_GameplayConstantsSystem.GetBuildSpeedData(options).moduleBuildRateGameSpeedScalar);
    }
    return time;
}

// An unowned star base is not held back by research. With an owner, construction goes on only
// while the prerequisites in the definition are met.
bool StarBase::CanProgressConstruction() const
{
    const IPlayer* const pOwner = PlanetContext::GetOwnerPlayer(*this);
    return pOwner == nullptr || pOwner->ArePrerequisitesMet(m_Def.starBaseDef.researchPrerequisites, false, false);
}

void StarBase::OnConstructionFinished(int playerIndex)
{
    // Only the message depends on having an orbit body; the antimatter below is granted either
    // way.
    if (IChild::GetEntityOrbitBody(this) != nullptr)
    {
        PlanetContext::RaiseGameEvent(*this, playerIndex, GameEventType::ModuleComplete,
                                      L"IDS_GAMEMESSAGE_MODULECOMPLETE");
    }
    // A new base starts with half a pool: a maximum of 400 adds 200. The maximum comes from the
    // upgrades, so they must count before this runs.
    IAntiMatterPool::AddAntiMatter(IAntiMatterPool::GetMaxAntiMatter() * 0.5f);
}

// An unfinished star base takes no damage. CanRegenerateNow returns this same answer, so a change
// here also changes when antimatter is restored.
bool StarBase::CanTakeDamage() const
{
    const IBuildOverTime* const pBuild = this;
    return !CombatBuffs::IsRegenerationDisabled(this) && pBuild->IsConstructionFinished();
}

float StarBase::GetBaseMaxHullPoints() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::MaxHullPoints);
}

float StarBase::GetBaseMaxShieldPoints() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::MaxShieldPoints);
}

float StarBase::GetBaseHullPointRestoreRate() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::HullPointRestoreRate);
}

float StarBase::GetBaseShieldPointRestoreRate() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::ShieldPointRestoreRate);
}

float StarBase::GetBaseArmorPoints() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::BaseArmorPoints);
}

float StarBase::GetBaseMaxMitigation() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::MaxShieldMitigation);
}

float StarBase::GetExperiencePointsForDestroying() const
{
    const float experience = m_Def.starBaseDef.experiencePointsForDestroying;
    const IBuildOverTime* const pBuild = this;
    return pBuild->IsConstructionFinished() ? experience : experience * pBuild->GetSimulationConstructionPerc();
}

// Runs while the upgrades are still held, which the price and culture checks below rely on.
// OnRelease drops them later, so work that needs upgrade figures belongs here.
void StarBase::OnDeath(Entity* pDealer)
{
    IStats::AddOne(pDealer, IStats::NumStarBasesKilled);
    // A dead base builds nothing more; the ship it was building is not drawn through its explosion.
    StopBuildEffects();
    const bool playsDeathEffects = ShouldPlayDeathEffects();
    if (playsDeathEffects)
    {
        CombatBuffs::OnOwnerDied(this, pDealer);
    }
    GiveSalvage(IStarBase::GetTotalPrice(), 1.0f);
    // OnRelease leaves the formation too, which covers a star base removed without dying.
    LeaveFormation();
    Entity* const pWell = IChild::GetEntityOrbitBody(this);
    // The orbit body's culture rates need refreshing only if this base was spreading culture. The
    // pointer tests cover a base with no parent body, or with a parent that is not an orbit body.
    if (GetUpgradeSum(StarBaseUpgradePropertyType::CultureSpreadRate) > 0.0f && pWell != nullptr &&
        pWell->GetIOrbitBodyPtr() != nullptr)
    {
        pWell->GetIOrbitBodyPtr()->GetCultureInfo().UpdateCultureRates();
    }
    PlanetContext::RaiseGameEvent(*this, IPlayerOwned::GetPlayerIndex(), GameEventType::PlayerStarbaseLost,
                                  L"IDS_GAMEMESSAGE_PLAYERSTARBASELOST");
}

// An unfinished base scuttles in no time. A finished one takes a share of its base build time,
// untouched by the build scalar or game speed: 120 at a share of 0.25 gives 30.
float StarBase::GetScuttleTime() const
{
    const IBuildOverTime* const pBuild = this;
    if (!pBuild->IsConstructionFinished())
    {
        return 0.0f;
    }
    return GetBaseBuildTime(GetGalaxy()) * g_GameplayConstantsSystem.GetEconomyData().percOfBuildTimeForScuttleTime;
}

float StarBase::GetBaseCultureRepelRate() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::EnemyCultureRepelRate);
}

float StarBase::GetBaseTradeIncomeRate() const
{
    return GetUpgradeSum(StarBaseUpgradePropertyType::BaseTradeIncomeRate);
}

// A positive income rate is what marks a star base as a trade port, so one without trade upgrades
// stays inactive even when finished.
bool StarBase::IsTradeActive() const
{
    const IBuildOverTime* const pBuild = this;
    return pBuild->IsConstructionFinished() && GetBaseTradeIncomeRate() > 0.0f;
}

float StarBase::GetDamageMultiplier() const
{
    float modifier = GetUpgradeSum(StarBaseUpgradePropertyType::WeaponDamage);
    if (IPlayerOwned::GetPlayerIndex() != -1)
    {
        // Research is added to the upgrade sum before the single conversion, so the two bonuses do
        // not compound: 0.2 and 0.1 are converted together as 0.3.
        modifier += GetOwnerResearchModifier(ResearchFloatModifierType::StarBaseWeaponDamageAdjustment);
    }
    return ModifierToMultiplier(modifier);
}

float StarBase::GetExtraTargetsPerBank() const
{
    if (IPlayerOwned::GetPlayerIndex() == -1)
    {
        return 0.0f;
    }
    // The inner cast drops the fraction, so a research sum of 1.9 grants 1 extra target; the outer
    // one only restores the return type.
    return static_cast<float>(
        static_cast<int>(GetOwnerResearchModifier(ResearchFloatModifierType::StarBaseWeaponTargetPerBankAdjustment)));
}

void StarBase::OnPlayerIndexChanged(int, bool isInitialOwner)
{
    // The mesh is loaded on the first assignment of an owner only; later changes of hands just
    // inform the squad owner.
    if (isInitialOwner)
    {
        CombatMesh::EnsureLoaded(m_pMesh);
    }
    ISquadOwner::OnOwnerIndexChanged();
}

bool StarBase::CanBuildSquads() const
{
    const IBuildOverTime* const pBuild = GetIBuildOverTimePtr();
    return !IDamage::IsDead() && pBuild != nullptr && pBuild->IsConstructionFinished() &&
           !IBuffContainer::IsConstructionBlocked();
}

// Fractions of a squad do not count: an upgrade sum of 2.7 gives 2, and whole bonus squads are
// added after the rounding.
int StarBase::GetCommandPoints() const
{
    return static_cast<int>(std::floor(GetUpgradeSum(StarBaseUpgradePropertyType::MaxNumSquads))) +
           ShipCombat::GetBonusSquads(*this);
}

float StarBase::GetExtraFightersPerSquad() const
{
    return ShipCombat::GetExtraFightersPerSquad(*this);
}

// Reads the parts in the order Save writes them, and the two lists must change together. The mesh
// and flair effects have no entries of their own here.
void StarBase::Load(Archive& archive)
{
    archive.ReadBlock(L"Basis", m_Basis);
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IAttacker::Load(archive);
    IBuildOverTime::LoadBuildOverTime(archive);
    IBuffContainer::Load(archive);
    IChangeMesh<25>::Load(archive);
    IChild::Load(archive);
    IDamage::Load(archive);
    IName::Read(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
    IScuttle::LoadScuttle(archive);
    IStats::Load(archive);
    ISquadOwner::Load(archive);
    IStarBase::Read(archive);
    ITradePort::LoadTradePort(archive);
    IWeaponOwner::Load(archive);
    m_ExplosionEffect.Load(archive);
    IMove::Load(archive);
    IShipPhysics::Load(archive);
    IRigidBody::Load(archive);
    IFormationMember::Load(archive);
}

void StarBase::Save(Archive& archive) const
{
    archive.WriteBlock(L"Basis", m_Basis);
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IAttacker::Save(archive);
    IBuildOverTime::SaveBuildOverTime(archive);
    IBuffContainer::Save(archive);
    IChangeMesh<25>::Save(archive);
    IChild::Save(archive);
    IDamage::Save(archive);
    IName::Write(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
    IScuttle::SaveScuttle(archive);
    IStats::Save(archive);
    ISquadOwner::Save(archive);
    IStarBase::Write(archive);
    ITradePort::SaveTradePort(archive);
    IWeaponOwner::Save(archive);
    m_ExplosionEffect.Save(archive);
    IMove::Save(archive);
    IShipPhysics::Save(archive);
    IRigidBody::Save(archive);
    IFormationMember::Save(archive);
}

// Adds the parts' checksums into one value. The CheckSum wrappers convert the parts that return a
// raw number, so that they can join the sum.
uint32_t StarBase::GetCheckSum() const
{
    return (CheckSum::FromGalaxyBasis(m_Basis) + IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() +
            IAttacker::GetCheckSum() + CheckSum(IBuildOverTime::GetBuildOverTimeCheckSum()) +
            IBuffContainer::GetCheckSum() + IChangeMesh<25>::GetCheckSum() + IDamage::GetCheckSum() +
            IName::GetCheckSum() + IOrbiter::GetCheckSum() + IOrder::GetCheckSum() +
            CheckSum(IPlayerOwned::GetCheckSum()) + ISpatial::GetSpatialCheckSum(this) +
            CheckSum(IScuttle::GetScuttleCheckSum()) + IStats::GetCheckSum() + ISquadOwner::GetCheckSum() +
            CheckSum(ITradePort::GetTradePortCheckSum()) + IWeaponOwner::GetCheckSum() + IMove::GetCheckSum() +
            IShipPhysics::GetCheckSum() + IRigidBody::GetCheckSum() + IFormationMember::GetCheckSum() +
            CheckSum(IStarBase::GetCheckSum()) + m_ExplosionEffect.GetCheckSumValue())
        .GetBits();
}

// Prints the parts one by one, so two logs can be compared to find which part differs. Arguments
// are matched to labels by position alone, so a new label needs its argument at the same place.
void StarBase::PrintCheckSum(File& file) const
{
    file.Printf(L"Ba=%d , AC=%d, AM=%d , AT=%d , BOT=%d , BC=%d , BE=%d , DA=%d , NA=%d , OR=%d , OD=%d , PL=%d , "
                L"SPa=%d, SC=%d , ST=%d, SqO=%d , TP=%d , WO=%d , IM=%d , IS=%d , IR=%d , IF=%d\n",
                CheckSum::FromGalaxyBasis(m_Basis).GetValue(), IAbilityContainer::GetCheckSum().GetValue(),
                IAntiMatterPool::GetCheckSum().GetValue(), IAttacker::GetCheckSum().GetValue(),
                CheckSum(IBuildOverTime::GetBuildOverTimeCheckSum()).GetValue(),
                IBuffContainer::GetCheckSum().GetValue(), CheckSum(GetBuildEffectHolderCheckSum()).GetValue(),
                IDamage::GetCheckSum().GetValue(), IName::GetCheckSum().GetValue(), IOrbiter::GetCheckSum().GetValue(),
                IOrder::GetCheckSum().GetValue(), CheckSum(IPlayerOwned::GetCheckSum()).GetValue(),
                ISpatial::GetSpatialCheckSum(this).GetValue(), CheckSum(IScuttle::GetScuttleCheckSum()).GetValue(),
                IStats::GetCheckSum().GetValue(), ISquadOwner::GetCheckSum().GetValue(),
                CheckSum(ITradePort::GetTradePortCheckSum()).GetValue(), IWeaponOwner::GetCheckSum().GetValue(),
                IMove::GetCheckSum().GetValue(), IShipPhysics::GetCheckSum().GetValue(),
                IRigidBody::GetCheckSum().GetValue(), IFormationMember::GetCheckSum().GetValue());
    IStarBase::PrintCheckSum(file);
}

// Weapons and squads go before the upgrades, because GetDamageMultiplier and GetCommandPoints read
// their figures from those upgrades.
void StarBase::OnRelease()
{
    DestroyWeapons(true);
    ReleaseSquads();
    IStarBase::ReleaseUpgrades();
    LeaveFormation();
}

bool StarBase::IsIconVisibleToCamera(const MainViewIconCamera& camera) const
{
    // The icon disappears together with the mesh once the death explosion hides it.
    return m_ExplosionEffect.IsMeshVisible() && IsUnitIconVisible(camera);
}

bool StarBase::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    return GetUnitLayeredIconInfo(layer, IStarBase::GetDefinition().mainViewIcon.c_str(), true, info);
}

} // namespace Yarv
