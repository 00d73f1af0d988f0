/*
 * Turns a frigate definition into a ship whose hull, shields, armor and weapons depend on its
 * level, and carries it through saving, change of owner, death and release. FrigateDef::Load
 * prepares one weapon set per level up front, so SetFrigateLevel merely stores the level and
 * points the weapon owner at another set. The mesh can change during the ship's life, unlike a
 * fighter's, so flair effects are attached and detached around each change. Load, Save and
 * GetCheckSum walk the same long list of parts and have to be kept in step. Rules shared with
 * other ships are left to ShipCombat.
 */
#include "Kt/Entity/Types/Frigate.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Support/ChangingMesh.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Entity/Support/EntityQueries.h"
#include "Kt/Entity/Support/MovementContext.h"
#include "Kt/Entity/Types/ShipCombat.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

namespace
{

// Pulls any number into 0 to LEVEL_COUNT - 1: -1 becomes 0, and LEVEL_COUNT becomes LEVEL_COUNT -
// 1. The level indexes arrays elsewhere without a further check, so this is what keeps those reads
// in bounds.
int ClampFrigateLevel(int level)
{
    return level < 0 ? 0 : (level >= IFrigateDefinition::LEVEL_COUNT ? IFrigateDefinition::LEVEL_COUNT - 1 : level);
}

} // namespace

void FrigateDef::Load(Archive& archive)
{
    attackerDef.Load(archive);
    fleetMemberDef.Load(archive);
    bombPlanetDef.Load(archive);
    frigateDef.Load(archive);
    damageDef.Read(archive);
    hudDef.Load(archive);
    userInterfaceDef.Load(archive);
    weaponSets[0].Load(archive);
    // Copied before any scaling, so each level is worked out from the file's figures and not from
    // the level below. Without weapon levels the copies stay equal, and SetFrigateLevel can still
    // pick a set by level without asking.
    weaponSets[1] = weaponSets[0];
    weaponSets[2] = weaponSets[0];
    archive.ReadBool(L"hasWeaponLevels", hasWeaponLevels);
    if (hasWeaponLevels)
    {
        IFrigateDefinition::ReadLevelValue(archive, L"weaponDamageMult", true, weaponDamageMult);
        IFrigateDefinition::ReadLevelValue(archive, L"weaponCooldownMult", true, weaponCooldownMult);
        // Level 0 must keep a factor of 1 because Save writes weaponSets[0] as it stands after
        // scaling. With a factor of 2, a damage of 10 would be saved as 20 and become 40 on the
        // next load.
        ASSERT_TEXT(weaponDamageMult.values[0] == 1.0f, L"m_weaponDamageMult.GetValueAtLevel(0) == 1.f");
        ASSERT_TEXT(weaponCooldownMult.values[0] == 1.0f, L"m_weaponCooldownMult.GetValueAtLevel(0) == 1.f");
        for (int level = 0; level < IFrigateDefinition::LEVEL_COUNT; ++level)
        {
            IWeaponOwnerDefinition& set = weaponSets[level];
            for (int i = 0; i < set.m_weaponDefs.Size(); ++i)
            {
                IWeaponDefinition& weapon = set.m_weaponDefs[i];
                // Multiplies in place. With a base cooldown of 4 and factors of 1, 0.9 and 0.8,
                // the levels get 4, 3.6 and 3.2.
                weapon.m_PreBuffCooldownTime *= weaponCooldownMult.values[level];
                for (int bank = 0; bank < WeaponBank::Count; ++bank)
                {
                    weapon.m_DamagePerBank[bank] *= weaponDamageMult.values[level];
                }
            }
            // Has to come after the loops, so that it works from the scaled cooldowns and damages
            // and not from those copied from level 0.
            set.Derive();
        }
    }
    rigidBodyDef.Load(archive);
    shieldDef.Load(archive);
    shipPhysicsDef.Load(archive);
    squadOwnerDef.Load(archive);
    archive.ReadInt(L"maxNumCommandPoints", maxNumCommandPoints);
    unitSoundDef.Load(archive);
    changeMeshDef.Load(archive);
    archive.ReadString(L"ExhaustParticleSystemName", exhaustParticleSystemName.GetText(), 256);
    archive.ReadSingleLine(L"ExplosionName", explosionName);
    archive.ReadString(L"HyperspaceChargingSoundID", hyperspaceChargingSoundID.GetText(), 256);
    archive.ReadString(L"HyperspaceTravelSoundID", hyperspaceTravelSoundID.GetText(), 256);
    archive.ReadString(L"EngineSoundID", engineSoundID.GetText(), 256);
    abilityContainerDef.Load(archive);
    archive.ReadFloat(L"MaxAntiMatter", maxAntiMatter);
    archive.ReadFloat(L"AntiMatterRestoreRate", antiMatterRestoreRate);
    cargoShipDef.Load(archive);
    formationMemberDef.Load(archive);
    renderDef.Load(archive);
    envoyDef.Load(archive);
}

// The file holds the level-0 set as read; the other levels follow from the multipliers.
void FrigateDef::Save(Archive& archive) const
{
    attackerDef.Save(archive);
    fleetMemberDef.Save(archive);
    bombPlanetDef.Save(archive);
    frigateDef.Save(archive);
    damageDef.Write(archive);
    hudDef.Save(archive);
    userInterfaceDef.Save(archive);
    weaponSets[0].Save(archive);
    archive.WriteBool(L"hasWeaponLevels", hasWeaponLevels);
    // Load reads the two multipliers under the same flag, so writing them without it would put the
    // rest of the file out of step.
    if (hasWeaponLevels)
    {
        IFrigateDefinition::WriteLevelValue(archive, L"weaponDamageMult", true, weaponDamageMult);
        IFrigateDefinition::WriteLevelValue(archive, L"weaponCooldownMult", true, weaponCooldownMult);
    }
    rigidBodyDef.Save(archive);
    shieldDef.Save(archive);
    shipPhysicsDef.Save(archive);
    squadOwnerDef.Save(archive);
    archive.WriteInt(L"maxNumCommandPoints", maxNumCommandPoints);
    unitSoundDef.Save(archive);
    changeMeshDef.Save(archive);
    archive.WriteString(L"ExhaustParticleSystemName", exhaustParticleSystemName.GetText(), 256);
    archive.WriteSingleLine(L"ExplosionName", explosionName);
    archive.WriteString(L"HyperspaceChargingSoundID", hyperspaceChargingSoundID.GetText(), 256);
    archive.WriteString(L"HyperspaceTravelSoundID", hyperspaceTravelSoundID.GetText(), 256);
    archive.WriteString(L"EngineSoundID", engineSoundID.GetText(), 256);
    abilityContainerDef.Save(archive);
    archive.WriteFloat(L"MaxAntiMatter", maxAntiMatter);
    archive.WriteFloat(L"AntiMatterRestoreRate", antiMatterRestoreRate);
    cargoShipDef.Save(archive);
    formationMemberDef.Save(archive);
    renderDef.Save(archive);
    envoyDef.Save(archive);
}

// Bases are built before members, so the list reads def and not m_Def. The weapon owner starts on
// the level-0 set, and SetFrigateLevel moves it on. The parts keep addresses inside the
// definition, which therefore has to outlive the ship.
Frigate::Frigate(const FrigateDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this),
      IAttacker(this, &def.attackerDef, true), IBombPlanet(this, &def.bombPlanetDef), IBuffContainer(this),
      ICargoShip(this, def.cargoShipDef), IChangeMesh<10>(this, &def.changeMeshDef), IChild(this), ICheckSum(this),
      ICollidable(this), IDamage(this, def.damageDef), IEmpireWindow(this), IFleetMember(this, &def.fleetMemberDef),
      IFormationMember(this, &def.formationMemberDef), IFrigate(this, def.frigateDef), IHUD(this), IHyperspace(this),
      ILinearVelocity(this), IMainViewIcon(this), IMesh(this), IMissionRosterMember(this), IModuleConstructor(this),
      IMove(this), IMovingSound(this), IOrbiter(this), IParent(this), IPing(this), IPlayerOwned(this), IRelease(this),
      IRender(this, def.renderDef, 10), IRigidBody(this, def.rigidBodyDef), IScuttle(this),
      IShield(this, &def.shieldDef), IShipPhysics(this, def.shipPhysicsDef), ISpatial(this), ISpatialModification(this),
      IStats(this), ISquadOwner(this, &def.squadOwnerDef), IUnitSound(this, &def.unitSoundDef), IUserInterface(this),
      IOrder(this), IWeaponOwner(this, &def.weaponSets[0]), IEnvoy(this, def.envoyDef), m_Def(def),
      m_HyperspaceChargingSound(def.hyperspaceChargingSoundID.GetText()),
      m_HyperspaceTravelSound(def.hyperspaceTravelSoundID.GetText()), m_EngineSound(def.engineSoundID.GetText())
{
    IAbilityContainer::SetDefinition(&def.abilityContainerDef);
    // Done in the body, when all bases and members exist and virtual calls reach Frigate's own
    // overrides.
    UpdateMesh(*this);
    // A definition that lists no candidate shows the mesh named after it.
    if (GetMeshNameIndex() == -1)
    {
        // An index of -1 means no mesh was chosen from the list, so without this step the ship
        // would stay without a mesh and with a radius of 0.
        ChangingMesh::Change(m_pMesh, def.GetName().GetText());
    }
    m_ExplosionEffect.SetUp(&def.explosionName, this);
}

// Shields and hull mend only in normal space: a ship charging its jump still does, one in transit not.
bool Frigate::CanRegenerateNow() const
{
    // Both conditions must hold, so a buff that disables regeneration stops it in normal space as
    // well.
    return IHyperspace::IsInNormalSpace(this) && !IBuffContainer::IsRegenerationDisabled();
}

Frigate::~Frigate()
{
    // A reference entity keeps weapons of its own; a galaxy's frigate released them already.
    DestroyWeapons(false);
    // Effects are detached while the mesh they were set up with is still held; only then is the
    // mesh given back.
    OnBeforeMeshChange();
    ReleaseMeshData();
}

void Frigate::ChangeMesh(const wchar_t* meshName)
{
    ChangingMesh::Change(m_pMesh, meshName);
}

void Frigate::ReleaseMeshData()
{
    ChangingMesh::Release(m_pMesh);
}

void Frigate::SetupMeshData(int meshIndex)
{
    // The effects are looked up by mesh index, so each hull brings its own set and an index must
    // belong to the list in the definition.
    ChangingMesh::Setup(*this, m_pMesh, m_FlairEffects, GetFlairEffectsDef(meshIndex));
}

void Frigate::OnBeforeMeshChange()
{
    ChangingMesh::Detach(*this, m_FlairEffects);
}

// A ship without a mesh has a radius of 0 and counts as a point.
float Frigate::GetSpatialRadius() const
{
    // The mesh's bounding radius read here rather than through the combat mesh helpers: target search
    // and the collision grid ask it of every ship near them.
    return m_pMesh != nullptr ? m_pMesh->GetData().BoundingRadius : 0.0f;
}

void Frigate::SetFrigateLevel(int level)
{
    // Out-of-range requests are corrected without notice, so callers that need the real level have
    // to read it back.
    m_Level = ClampFrigateLevel(level);
    // Passes an address inside the definition, not a copy, so ships of one type and level share a
    // set and must not alter it. Level and set change together here; storing m_Level alone would
    // leave the ship with the weapons of its old level.
    SetWeaponOwnerDefinition(&m_Def.weaponSets[m_Level]);
}

// The parts in the frigate's order, after the basis and the level; those without state yet take
// their places as they gain it.
void Frigate::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IBuffContainer::Load(archive);
    // m_Basis is overwritten directly below, so the change of place and size has to be noted by
    // hand for those who keep copies.
    ISpatial::NotePlaceChange();
    ISpatial::NoteSizeChange();
    archive.ReadBlock(L"Basis", m_Basis);
    // Starts at 0 so that the level is defined even if the read leaves it alone.
    int level = 0;
    archive.ReadInt(L"level", level);
    // Applied before the attacker and weapon parts load, so that they find the weapon set of the
    // saved level in place. Going through the setter also clamps a level that does not fit.
    SetFrigateLevel(level);
    IAttacker::Load(archive);
    IBombPlanet::Load(archive);
    IChild::Load(archive);
    IDamage::Load(archive);
    IFleetMember::Load(archive);
    IFormationMember::Load(archive);
    IHyperspace::Load(archive);
    LoadRosterMember(archive);
    IMove::Load(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
    IRigidBody::Load(archive);
    IScuttle::LoadScuttle(archive);
    IShipPhysics::Load(archive);
    IStats::Load(archive);
    ISquadOwner::Load(archive);
    ICargoShip::ReadCargoShip(archive);
    IModuleConstructor::Read(archive);
    IWeaponOwner::Load(archive);
    IChangeMesh<10>::Load(archive);
    m_ExplosionEffect.Load(archive);
    IEnvoy::Load(archive);
}

void Frigate::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    // Only the number is stored; hull, shield and weapon figures follow from it and the definition
    // on load.
    archive.WriteInt(L"level", m_Level);
    IAttacker::Save(archive);
    IBombPlanet::Save(archive);
    IChild::Save(archive);
    IDamage::Save(archive);
    IFleetMember::Save(archive);
    IFormationMember::Save(archive);
    IHyperspace::Save(archive);
    SaveRosterMember(archive);
    IMove::Save(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
    IRigidBody::Save(archive);
    IScuttle::SaveScuttle(archive);
    IShipPhysics::Save(archive);
    IStats::Save(archive);
    ISquadOwner::Save(archive);
    ICargoShip::WriteCargoShip(archive);
    IModuleConstructor::Write(archive);
    IWeaponOwner::Save(archive);
    IChangeMesh<10>::Save(archive);
    m_ExplosionEffect.Save(archive);
    IEnvoy::Save(archive);
}

uint32_t Frigate::GetCheckSum() const
{
    // Parts that return plain numbers are wrapped in CheckSum first so that they add up like the
    // rest. The module constructor takes part through its planet alone. The spatial sum has no
    // part of its own in Save, so this list is not simply a copy of that one.
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            CheckSum::FromGalaxyBasis(m_Basis) + CheckSum(m_Level) + IAttacker::GetCheckSum() +
            IBombPlanet::GetCheckSum() + IChild::GetCheckSum() + IDamage::GetCheckSum() + IFleetMember::GetCheckSum() +
            IFormationMember::GetCheckSum() + IHyperspace::GetCheckSum() + GetRosterMemberCheckSum() +
            IMove::GetCheckSum() + IOrbiter::GetCheckSum() + IOrder::GetCheckSum() + IParent::GetCheckSum() +
            CheckSum(IPlayerOwned::GetCheckSum()) + IRigidBody::GetCheckSum() +
            CheckSum(IScuttle::GetScuttleCheckSum()) + IShipPhysics::GetCheckSum() +
            ISpatial::GetSpatialCheckSum(this) + IStats::GetCheckSum() + ISquadOwner::GetCheckSum() +
            IChangeMesh<10>::GetCheckSum() + IWeaponOwner::GetCheckSum() +
            CheckSum::FromEntity(IModuleConstructor::GetPlanet()) + CheckSum(ICargoShip::GetCargoShipCheckSum()) +
            m_ExplosionEffect.GetCheckSumValue() + IEnvoy::GetCheckSum())
        .GetBits();
}

void Frigate::PrintCheckSum(File& file) const
{
    // Taken out beforehand only to keep the long argument list readable; it is printed as MR.
    const int missionRoster = GetRosterMemberCheckSum().GetValue();
    // The arguments must match the labels in number and order, as nothing ties a value to its
    // label. Level, child, parent, stats, module planet, cargo, explosion and envoy are summed in
    // GetCheckSum but have no column here, so two lines can agree while the totals differ.
    file.Printf(L"Ba=%d , AT=%d , AC=%d , AM=%d, BO=%d , BU=%d , DA=%d , IF=%d , FO=%d , HY=%d , MR=%d , MO=%d , "
                L"OR=%d , OD=%d , PL=%d , IR=%d , SC=%d, SPh=%d , SPa=%d , SO=%d, WO=%d CM=%d\n",
                CheckSum::FromGalaxyBasis(m_Basis).GetValue(), IAttacker::GetCheckSum().GetValue(),
                IAbilityContainer::GetCheckSum().GetValue(), IAntiMatterPool::GetCheckSum().GetValue(),
                IBombPlanet::GetCheckSum().GetValue(), IBuffContainer::GetCheckSum().GetValue(),
                IDamage::GetCheckSum().GetValue(), IFleetMember::GetCheckSum().GetValue(),
                IFormationMember::GetCheckSum().GetValue(), IHyperspace::GetCheckSum().GetValue(), missionRoster,
                IMove::GetCheckSum().GetValue(), IOrbiter::GetCheckSum().GetValue(), IOrder::GetCheckSum().GetValue(),
                static_cast<int>(IPlayerOwned::GetCheckSum()), IRigidBody::GetCheckSum().GetValue(),
                CheckSum(IScuttle::GetScuttleCheckSum()).GetValue(), IShipPhysics::GetCheckSum().GetValue(),
                ISpatial::GetSpatialCheckSum(this).GetValue(), ISquadOwner::GetCheckSum().GetValue(),
                IWeaponOwner::GetCheckSum().GetValue(), IChangeMesh<10>::GetCheckSum().GetValue());
    // The movement parts print more detail of their own after the summary line.
    IMove::PrintCheckSum(file);
    IShipPhysics::PrintCheckSum(file);
}

void Frigate::OnRelease()
{
    // Everything that ties the ship to others is undone here and not in the destructor: its
    // weapons and squads go first, then it leaves its formation and its fleet, so that neither
    // goes on counting a released ship.
    DestroyWeapons(true);
    ReleaseSquads();
    LeaveFormation();
    LeaveFleet();
}

bool Frigate::CanBuildSquads() const
{
    return ShipCombat::CanBuildSquads(*this);
}

int Frigate::GetCommandPoints() const
{
    // A definition with 4 points and a bonus of 2 gives 6. The bonus is asked for on each call, so
    // a change in it counts at once.
    return m_Def.maxNumCommandPoints + ShipCombat::GetBonusSquads(*this);
}

// Enemy strength seen at the frigate's well slows its hangars.
float Frigate::GetFighterBuildRateMultiplier() const
{
    const Entity* const pWell = IChild::GetEntityOrbitBody(this);
    const int playerIndex = IPlayerOwned::GetPlayerIndex();
    // The order of the tests matters: pWell is dereferenced only after the null check, and the
    // player index is used only once it is known not to be negative. A ship between wells or
    // without an owner builds at the normal rate of 1.
    if (pWell == nullptr || playerIndex < 0 || !MovementContext::HasPlayerSeenEnemyFleetAt(*pWell, playerIndex))
    {
        return 1.0f;
    }
    return ModifierToMultiplier(
        g_GameplayConstantsSystem.GetDamageData().enemyDPSInOrbitBodyISquadOwnerBuildRateScalar);
}

float Frigate::GetExtraFightersPerSquad() const
{
    return ShipCombat::GetExtraFightersPerSquad(*this);
}

void Frigate::OnPlayerIndexChanged(int, bool isInitialOwner)
{
    // Runs on each change of owner, the first included, while the block below runs once for the
    // initial owner.
    ISquadOwner::OnOwnerIndexChanged();
    // The new owner's research chooses the hull before the weapons take its points.
    UpdateMesh(*this);
    if (isInitialOwner)
    {
        // Comes after UpdateMesh, so the mesh made ready is the hull just chosen and not the one
        // from the constructor. ShipCombat's setup follows once that mesh is loaded.
        CombatMesh::EnsureLoaded(m_pMesh);
        ShipCombat::SetUpInGalaxy(*this);
    }
}

bool Frigate::CanTakeDamage() const
{
    return ShipCombat::CanTakeDamage(*this);
}

float Frigate::GetBaseMaxHullPoints() const
{
    // Reads the array without a check and relies on m_Level having been clamped, as do the other
    // getters by level below. The value changes as soon as the level does, with nothing cached.
    return m_Def.frigateDef.maxHullPoints.values[m_Level];
}

float Frigate::GetBaseMaxShieldPoints() const
{
    return m_Def.frigateDef.maxShieldPoints.values[m_Level];
}

float Frigate::GetBaseHullPointRestoreRate() const
{
    return m_Def.frigateDef.hullPointRestoreRate.values[m_Level];
}

float Frigate::GetBaseShieldPointRestoreRate() const
{
    return m_Def.frigateDef.shieldPointRestoreRate.values[m_Level];
}

float Frigate::GetBaseArmorPoints() const
{
    return m_Def.frigateDef.baseArmorPoints.values[m_Level];
}

float Frigate::GetBaseMaxMitigation() const
{
    return m_Def.frigateDef.maxMitigation.values[m_Level];
}

float Frigate::GetExperiencePointsForDestroying() const
{
    // Higher levels can be worth more to the one who destroys them, since this too is listed per
    // level.
    return m_Def.frigateDef.experiencePointsForDestroying.values[m_Level];
}

void Frigate::OnDeath(Entity* pDealer)
{
    IStats::AddOne(pDealer, IStats::NumFrigatesKilled);
    // Asked once and kept, so that the salvage and the shared death handling act on the same
    // answer even if the death changes the ship's state in between.
    const bool playsDeathEffects = ShouldPlayDeathEffects();
    if (playsDeathEffects)
    {
        // The price is passed as the definition gives it, with no regard to the ship's level, and
        // nothing is paid when death effects are not to play.
        GiveSalvage(m_Def.frigateDef.basePrice, 1.0f);
    }
    ShipCombat::OnDeath(*this, pDealer, playsDeathEffects);
    // Called for every frigate, with no check of its role here, and after the shared handling.
    OnCargoShipKilled(pDealer);
}

bool Frigate::CanConstructModules() const
{
    // IsFrigateWithRole returns a test object, which is then applied to this ship; the role alone
    // decides.
    return EntityQueries::IsFrigateWithRole(FrigateRoleType::ModuleConstructor)(this);
}

bool Frigate::IsIconVisibleToCamera(const MainViewIconCamera& camera) const
{
    // Cargo frigates are hidden by default: the icon needs both settings that are set up and the
    // option turned on. IsSetup comes first so that GetBool is not asked before there are settings
    // to read.
    if (IFrigate::IsCargoFrigate(this) &&
        !(Settings::IsSetup() && Settings::GetBool(SettingIndex::ShowCargoShipMainViewIcons)))
    {
        return false;
    }
    // Tied to the explosion, so the icon goes at the moment the dying ship's mesh is hidden.
    return m_ExplosionEffect.IsMeshVisible() && IsUnitIconVisible(camera);
}

bool Frigate::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    // The brush is named by the ship's definition, whereas a fleet's depends on the owner of its
    // leader.
    return GetUnitLayeredIconInfo(layer, IFrigate::GetDefinition().mainViewIcon.GetText(), true, info);
}

EntitySound* Frigate::GetCurrentLoopSound()
{
    // Chosen anew on each call from the jump state, with wormhole travel sharing the hyperspace
    // sound. Any other state falls back to the engine, so the result is never null, while a docked
    // fighter gives none.
    switch (IHyperspace::GetState())
    {
        case IHyperspace::STATE_CHARGING:
            return &m_HyperspaceChargingSound;
        case IHyperspace::STATE_HYPERSPACE:
        case IHyperspace::STATE_WORMHOLE:
            return &m_HyperspaceTravelSound;
        default:
            return &m_EngineSound;
    }
}

} // namespace Yarv
