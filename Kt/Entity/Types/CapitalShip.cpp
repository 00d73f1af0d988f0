/*
 * Assembles a capital ship from many interface parts that share its mesh, basis and experience
 * level, and ties them to its definition. The definition's Load and Save carry the data blocks
 * from which the constructor sets up the parts. A change of owner picks the mesh again, and the
 * first owner also triggers the set-up in the galaxy; per-level figures are then looked up
 * whenever they are asked for. Death reports the loss and gives salvage, while release lets go of
 * weapons, squads, formation and fleet. Load, Save and GetCheckSum cover the same stored parts, so
 * they must change together.
 */
#include "Kt/Entity/Types/CapitalShip.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ChangingMesh.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Types/ShipCombat.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cmath>

namespace Yarv
{

// Reads the blocks in the order and under the labels that Save writes them, so a field added to
// one belongs at the same place in the other.
void CapitalShipDef::Load(Archive& archive)
{
    abilityContainerDef.Load(archive);
    attackerDef.Load(archive);
    fleetMemberDef.Load(archive);
    bombPlanetDef.Load(archive);
    capitalShipDef.Load(archive);
    changeMeshDef.Load(archive);
    damageDef.Read(archive);
    userInterfaceDef.Load(archive);
    hudDef.Load(archive);
    weaponOwnerDef.Load(archive);
    rigidBodyDef.Load(archive);
    shieldDef.Load(archive);
    shipPhysicsDef.Load(archive);
    squadOwnerDef.Load(archive);
    unitSoundDef.Load(archive);
    // The 256 limits what is written into the buffer behind GetText, so that buffer must be at
    // least this large; Save passes the same number.
    archive.ReadString(L"ExhaustParticleSystemName", exhaustParticleSystemName.GetText(), 256);
    archive.ReadSingleLine(L"ExplosionName", explosionName);
    archive.ReadBlock(L"CommandPoints", commandPoints);
    archive.ReadBlock(L"weaponCooldownDecreasePerc", weaponCooldownDecreasePerc);
    archive.ReadBlock(L"weaponDamageIncreasePerc", weaponDamageIncreasePerc);
    archive.ReadString(L"HyperspaceChargingSoundID", hyperspaceChargingSoundID.GetText(), 256);
    archive.ReadString(L"HyperspaceTravelSoundID", hyperspaceTravelSoundID.GetText(), 256);
    archive.ReadString(L"EngineSoundID", engineSoundID.GetText(), 256);
    formationMemberDef.Load(archive);
    renderDef.Load(archive);
}

void CapitalShipDef::Save(Archive& archive) const
{
    abilityContainerDef.Save(archive);
    attackerDef.Save(archive);
    fleetMemberDef.Save(archive);
    bombPlanetDef.Save(archive);
    capitalShipDef.Save(archive);
    changeMeshDef.Save(archive);
    damageDef.Write(archive);
    userInterfaceDef.Save(archive);
    hudDef.Save(archive);
    weaponOwnerDef.Save(archive);
    rigidBodyDef.Save(archive);
    shieldDef.Save(archive);
    shipPhysicsDef.Save(archive);
    squadOwnerDef.Save(archive);
    unitSoundDef.Save(archive);
    archive.WriteString(L"ExhaustParticleSystemName", exhaustParticleSystemName.GetText(), 256);
    archive.WriteSingleLine(L"ExplosionName", explosionName);
    archive.WriteBlock(L"CommandPoints", commandPoints);
    archive.WriteBlock(L"weaponCooldownDecreasePerc", weaponCooldownDecreasePerc);
    archive.WriteBlock(L"weaponDamageIncreasePerc", weaponDamageIncreasePerc);
    archive.WriteString(L"HyperspaceChargingSoundID", hyperspaceChargingSoundID.GetText(), 256);
    archive.WriteString(L"HyperspaceTravelSoundID", hyperspaceTravelSoundID.GetText(), 256);
    archive.WriteString(L"EngineSoundID", engineSoundID.GetText(), 256);
    formationMemberDef.Save(archive);
    renderDef.Save(archive);
}

// Several parts are handed addresses inside def, as is the explosion effect, so the definition
// must stay alive and in place for as long as the ship does. The 10 given to IRender is the number
// of ticks per basis sample, where debris uses 50.
CapitalShip::CapitalShip(const CapitalShipDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this),
      IAttacker(this, &def.attackerDef, true), IBombPlanet(this, &def.bombPlanetDef), IBuffContainer(this),
      ICapitalShip(this, def.capitalShipDef), IChangeMesh<10>(this, &def.changeMeshDef), IChild(this), ICheckSum(this),
      ICollidable(this), ICultureRepel(this), IDamage(this, def.damageDef), IEmpireWindow(this), IExperience(this),
      IFleetMember(this, &def.fleetMemberDef), IFormationMember(this, &def.formationMemberDef), IHUD(this),
      IHyperspace(this), ILinearVelocity(this), IMainViewIcon(this), IMesh(this), IMissionRosterMember(this),
      IMove(this), IMovingSound(this), IName(this), IOrbiter(this), IParent(this), IPing(this), IPlayerOwned(this),
      IRelease(this), IRender(this, def.renderDef, 10), IRigidBody(this, def.rigidBodyDef), IScuttle(this),
      IShield(this, &def.shieldDef), IShipPhysics(this, def.shipPhysicsDef), ISpatial(this), ISpatialModification(this),
      IStats(this), ISquadOwner(this, &def.squadOwnerDef), IUnitSound(this, &def.unitSoundDef), IUserInterface(this),
      IOrder(this), IWeaponOwner(this, &def.weaponOwnerDef), m_Def(def),
      m_HyperspaceChargingSound(def.hyperspaceChargingSoundID.GetText()),
      m_HyperspaceTravelSound(def.hyperspaceTravelSoundID.GetText()), m_EngineSound(def.engineSoundID.GetText())
{
    IAbilityContainer::SetDefinition(&def.abilityContainerDef);
    // Virtual calls made from a constructor body stop at this class, so the mesh overrides below
    // are the ones that can run here, not those of a class derived further.
    UpdateMesh(*this);
    // A definition that lists no candidate shows the mesh named after it.
    if (GetMeshNameIndex() == -1)
    {
        ChangingMesh::Change(m_pMesh, def.GetName().GetText());
    }
    m_ExplosionEffect.SetUp(&def.explosionName, this);
}

// Like the other per-level getters, this looks the value up at the current experience level on
// each call and keeps no copy, so a gained level counts at once without any refresh.
float CapitalShip::GetBaseMaxAntiMatter() const
{
    return m_Def.capitalShipDef.maxAntiMatter.GetValue(GetExperienceLevel());
}

float CapitalShip::GetBaseAntiMatterRestoreRate() const
{
    return m_Def.capitalShipDef.antiMatterRestoreRate.GetValue(GetExperienceLevel());
}

// Antimatter mends only in normal space: a ship charging its jump still does, one in transit not.
bool CapitalShip::CanRegenerateNow() const
{
    // Both conditions must hold: a buff that disables regeneration stops it in normal space too.
    return IHyperspace::IsInNormalSpace(this) && !IBuffContainer::IsRegenerationDisabled();
}

float CapitalShip::GetBaseCultureRepelRate() const
{
    return m_Def.capitalShipDef.cultureProtectRate.GetValue(GetExperienceLevel());
}

int CapitalShip::GetBaseMaxSquads() const
{
    // Rounds down, so a level whose command points come to 2.9 gives 2 squads, and the third
    // arrives only when the value reaches 3.
    return static_cast<int>(std::floor(m_Def.commandPoints.GetValue(GetExperienceLevel())));
}

bool CapitalShip::CanBuildSquads() const
{
    return ShipCombat::CanBuildSquads(*this);
}

// The bonus is added after the base has been rounded down, so a fraction in the definition is lost
// and cannot join with the bonus: 2.9 with a bonus of 1 gives 3.
int CapitalShip::GetCommandPoints() const
{
    return GetBaseMaxSquads() + ShipCombat::GetBonusSquads(*this);
}

float CapitalShip::GetExtraFightersPerSquad() const
{
    return ShipCombat::GetExtraFightersPerSquad(*this);
}

CapitalShip::~CapitalShip()
{
    // A reference entity keeps weapons of its own; a galaxy's ship released them already.
    DestroyWeapons(false);
    // The flair effects are detached while the mesh is still held; only then may the mesh itself
    // be released. The bases and members are still whole at this point, because they are destroyed
    // after this body ends.
    OnBeforeMeshChange();
    ReleaseMeshData();
}

void CapitalShip::ChangeMesh(const wchar_t* meshName)
{
    ChangingMesh::Change(m_pMesh, meshName);
}

void CapitalShip::ReleaseMeshData()
{
    ChangingMesh::Release(m_pMesh);
}

// Sets up the flair effects defined for the mesh at meshIndex and keeps them in m_FlairEffects,
// the same store that OnBeforeMeshChange detaches from before the mesh goes.
void CapitalShip::SetupMeshData(int meshIndex)
{
    ChangingMesh::Setup(*this, m_pMesh, m_FlairEffects, GetFlairEffectsDef(meshIndex));
}

void CapitalShip::OnBeforeMeshChange()
{
    ChangingMesh::Detach(*this, m_FlairEffects);
}

// The size follows the current mesh, so choosing another mesh can change the radius as well as the
// look.
float CapitalShip::GetSpatialRadius() const
{
    return CombatMesh::GetRadius(m_pMesh);
}

// The parts in the alphabetical order of their interfaces, after the basis; those without state yet
// take their places as they gain it.
void CapitalShip::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IBuffContainer::Load(archive);
    // The basis is read straight into m_Basis, past any setter, so the spatial part has to be told
    // here that place and size may differ.
    ISpatial::NotePlaceChange();
    ISpatial::NoteSizeChange();
    archive.ReadBlock(L"Basis", m_Basis);
    IAttacker::Load(archive);
    IBombPlanet::Load(archive);
    ICapitalShip::Load(archive);
    IChangeMesh<10>::Load(archive);
    IChild::Load(archive);
    IDamage::Load(archive);
    IFleetMember::Load(archive);
    IFormationMember::Load(archive);
    IHyperspace::Load(archive);
    LoadRosterMember(archive);
    IMove::Load(archive);
    IName::Read(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
    IRigidBody::Load(archive);
    IScuttle::LoadScuttle(archive);
    IShipPhysics::Load(archive);
    IStats::Load(archive);
    ISquadOwner::Load(archive);
    IWeaponOwner::Load(archive);
    m_ExplosionEffect.Load(archive);
}

// Writes the parts in the order in which Load reads them. The two spatial notes in Load have no
// counterpart, since they store nothing.
void CapitalShip::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IAttacker::Save(archive);
    IBombPlanet::Save(archive);
    ICapitalShip::Save(archive);
    IChangeMesh<10>::Save(archive);
    IChild::Save(archive);
    IDamage::Save(archive);
    IFleetMember::Save(archive);
    IFormationMember::Save(archive);
    IHyperspace::Save(archive);
    SaveRosterMember(archive);
    IMove::Save(archive);
    IName::Write(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
    IRigidBody::Save(archive);
    IScuttle::SaveScuttle(archive);
    IShipPhysics::Save(archive);
    IStats::Save(archive);
    ISquadOwner::Save(archive);
    IWeaponOwner::Save(archive);
    m_ExplosionEffect.Save(archive);
}

// Adds up the checksums of all the parts that Save writes, plus the spatial part, which is not
// saved. The player and scuttle parts return plain numbers, so they are wrapped in CheckSum before
// they join the sum.
uint32_t CapitalShip::GetCheckSum() const
{
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            CheckSum::FromGalaxyBasis(m_Basis) + IAttacker::GetCheckSum() + IBombPlanet::GetCheckSum() +
            ICapitalShip::GetCheckSum() + IChangeMesh<10>::GetCheckSum() + IChild::GetCheckSum() +
            IDamage::GetCheckSum() + IFleetMember::GetCheckSum() + IFormationMember::GetCheckSum() +
            IHyperspace::GetCheckSum() + GetRosterMemberCheckSum() + IMove::GetCheckSum() + IName::GetCheckSum() +
            IOrbiter::GetCheckSum() + IOrder::GetCheckSum() + IParent::GetCheckSum() +
            CheckSum(IPlayerOwned::GetCheckSum()) + IRigidBody::GetCheckSum() +
            CheckSum(IScuttle::GetScuttleCheckSum()) + IShipPhysics::GetCheckSum() +
            ISpatial::GetSpatialCheckSum(this) + IStats::GetCheckSum() + ISquadOwner::GetCheckSum() +
            IWeaponOwner::GetCheckSum() + m_ExplosionEffect.GetCheckSumValue())
        .GetBits();
}

void CapitalShip::PrintCheckSum(File& file) const
{
    const int missionRoster = GetRosterMemberCheckSum().GetValue();
    // Labels and arguments are matched by position alone, so a new value needs its label at the
    // same place in the format text. Each %d expects an int, hence the cast of the owner's plain
    // number.
    file.Printf(L"Ba=%d , AC=%d, AM=%d , AT=%d , BO=%d , BU=%d , CA=%d , DA=%d , IF=%d , F=%d , HY=%d , MR=%d , "
                L"MO=%d , NA=%d , OR=%d , OD=%d , PL=%d , IR=%d , SPh=%d , SPa=%d, SC=%d , SU=%d , WO=%d\n",
                CheckSum::FromGalaxyBasis(m_Basis).GetValue(), IAbilityContainer::GetCheckSum().GetValue(),
                IAntiMatterPool::GetCheckSum().GetValue(), IAttacker::GetCheckSum().GetValue(),
                IBombPlanet::GetCheckSum().GetValue(), IBuffContainer::GetCheckSum().GetValue(),
                ICapitalShip::GetCheckSum().GetValue(), IDamage::GetCheckSum().GetValue(),
                IFleetMember::GetCheckSum().GetValue(), IFormationMember::GetCheckSum().GetValue(),
                IHyperspace::GetCheckSum().GetValue(), missionRoster, IMove::GetCheckSum().GetValue(),
                IName::GetCheckSum().GetValue(), IOrbiter::GetCheckSum().GetValue(), IOrder::GetCheckSum().GetValue(),
                static_cast<int>(IPlayerOwned::GetCheckSum()), IRigidBody::GetCheckSum().GetValue(),
                IShipPhysics::GetCheckSum().GetValue(), ISpatial::GetSpatialCheckSum(this).GetValue(),
                CheckSum(IScuttle::GetScuttleCheckSum()).GetValue(), ISquadOwner::GetCheckSum().GetValue(),
                IWeaponOwner::GetCheckSum().GetValue());
    // These three parts add details of their own after the summary line. The qualified names
    // matter: a bare PrintCheckSum would call this method again without end.
    IMove::PrintCheckSum(file);
    IShipPhysics::PrintCheckSum(file);
    ICapitalShip::PrintCheckSum(file);
}

// Lets go of what ties the ship to others while it is still a complete object. The destructor
// calls DestroyWeapons again with false, for ships that never came through here.
void CapitalShip::OnRelease()
{
    DestroyWeapons(true);
    ReleaseSquads();
    LeaveFormation();
    LeaveFleet();
}

// Runs for the first owner and for later ones; the squads and the mesh are brought up to date each
// time, but the rest happens once.
void CapitalShip::OnPlayerIndexChanged(int, bool isInitialOwner)
{
    ISquadOwner::OnOwnerIndexChanged();
    // The new owner's research chooses the hull before the weapons take its points.
    UpdateMesh(*this);
    if (isInitialOwner)
    {
        // The mesh data must be in memory before the ship is set up in the galaxy, as the weapons
        // take their points from the hull.
        CombatMesh::EnsureLoaded(m_pMesh);
        ShipCombat::SetUpInGalaxy(*this);
    }
}

bool CapitalShip::CanTakeDamage() const
{
    return ShipCombat::CanTakeDamage(*this);
}

float CapitalShip::GetBaseMaxHullPoints() const
{
    return m_Def.capitalShipDef.maxHullPoints.GetValue(GetExperienceLevel());
}

float CapitalShip::GetBaseMaxShieldPoints() const
{
    return m_Def.capitalShipDef.maxShieldPoints.GetValue(GetExperienceLevel());
}

float CapitalShip::GetBaseHullPointRestoreRate() const
{
    return m_Def.capitalShipDef.hullPointRestoreRate.GetValue(GetExperienceLevel());
}

float CapitalShip::GetBaseShieldPointRestoreRate() const
{
    return m_Def.capitalShipDef.shieldPointRestoreRate.GetValue(GetExperienceLevel());
}

float CapitalShip::GetBaseArmorPoints() const
{
    return m_Def.capitalShipDef.armorPointsFromExperience.GetValue(GetExperienceLevel());
}

float CapitalShip::GetBaseMaxMitigation() const
{
    return m_Def.capitalShipDef.maxMitigation.GetValue(GetExperienceLevel());
}

float CapitalShip::GetExperiencePointsForDestroying() const
{
    const auto& levels = g_GameplayConstantsSystem.GetCapitalShipData().levels;
    // The table comes from the gameplay constants, not from the ship's definition, and is indexed
    // by the level counted from 0. There is no range check, so it needs an entry for every level a
    // ship can reach.
    return levels[GetExperienceLevel()].experienceGainedForDestroying;
}

// Credits the kill to the dealer's statistics, tells the player, and then hands over to the shared
// combat handling. TellLoss reads the ship's owner, name and gravity well, so it runs before that
// handling.
void CapitalShip::OnDeath(Entity* pDealer)
{
    IStats::AddOne(pDealer, IStats::NumCapitalShipsKilled);
    TellLoss();
    ShipCombat::OnDeath(*this, pDealer, true);
    GiveSalvage(m_Def.capitalShipDef.basePrice, 1.0f);
}

// Informs only the active player, and does nothing if there is none or the ship has no owner. The
// player's own loss raises an event with title and details, a noticed ally's loss raises one with
// a title alone, and other losses pass in silence.
void CapitalShip::TellLoss()
{
    const int active = PlanetContext::GetActivePlayerIndex(*this);
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(this);
    if (active == -1 || owner == -1)
    {
        return;
    }
    Entity* const pWell = IChild::GetEntityOrbitBody(this);
    const wchar_t* const shipName = GameEventText::EntityName(this);
    // A ship with no orbit body still gets its message: the well's name becomes an empty text and
    // the event carries a null well.
    const wchar_t* const wellName = pWell != nullptr ? GameEventText::EntityName(pWell) : L"";
    const wchar_t* const typeName = GameEventText::Show(GetDefinition().nameStringID.GetText());
    // Levels count from 0 in the code but from 1 in the messages, so level 0 is shown as 1 and
    // level 5 as 6.
    const int shownLevel = GetExperienceLevel() + 1;
    if (owner == active)
    {
        const GameEvent::Text title = GameEventText::Format(L"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPLOST", shipName);
        const GameEvent::Text detail =
            GameEventText::Format(L"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPLOSTDETAILS", shownLevel, typeName, wellName);
        PlanetContext::RaiseGameEvent(
            *this, active, GameEvent(GameEventType::PlayerCapitalShipLost, title.GetText(), detail.GetText(), pWell));
    }
    else if (PlanetContext::IsNoticedAlly(*this, active, owner))
    {
        const GameEvent::Text title =
            GameEventText::Format(L"IDS_GAMEMESSAGE_ALLYCAPITALSHIPLOST", shipName, shownLevel, typeName, wellName);
        PlanetContext::RaiseGameEvent(*this, active,
                                      GameEvent(GameEventType::AllyCapitalShipLost, title.GetText(), pWell));
        // The taunt needs the galaxy's player system, so without a galaxy the event above is all
        // that happens.
        if (const Galaxy* const pGalaxy = GetGalaxy())
        {
            PlayerDiplomacyAI::SendTaunt(owner, TauntType::AllyCapitalShipLost, shipName, pGalaxy->GetPlayerSystem());
        }
    }
}

void CapitalShip::AddExperience(float amount)
{
    // The qualifier picks the capital ship part's version; without it the method would call itself
    // forever.
    ICapitalShip::AddExperience(amount);
}

float CapitalShip::GetCooldownMultiplier() const
{
    // The definition holds the decrease as a positive figure, so it is negated first: 0.1 goes in
    // as a modifier of -0.1, while GetDamageMultiplier passes its 0.1 unchanged.
    return ModifierToMultiplier(-m_Def.weaponCooldownDecreasePerc.GetValue(GetExperienceLevel()));
}

float CapitalShip::GetDamageMultiplier() const
{
    return ModifierToMultiplier(m_Def.weaponDamageIncreasePerc.GetValue(GetExperienceLevel()));
}

bool CapitalShip::IsIconVisibleToCamera(const MainViewIconCamera& camera) const
{
    // Once the explosion has hidden the mesh, the icon goes too, whatever the camera would show.
    return m_ExplosionEffect.IsMeshVisible() && IsUnitIconVisible(camera);
}

bool CapitalShip::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    return GetUnitLayeredIconInfo(layer, ICapitalShip::GetDefinition().mainViewIcon.GetText(), true, info);
}

// Picks the loop from the hyperspace state: charging has its own sound, jump and wormhole share
// the travel sound, and every other state falls back to the engine. The returned sound is a member
// of the ship, so the pointer must not outlive it.
EntitySound* CapitalShip::GetCurrentLoopSound()
{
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
