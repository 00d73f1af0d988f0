/*
 * Runs a structure in orbit around a planet, from its construction through its combat figures to
 * its removal. The inherited parts hold most of the state; the code here fixes their order in
 * archives, adds up their check sums and picks the values that depend on whether construction has
 * finished. Build time and slot checks come from the planet's module list, with a fallback for a
 * module that has no planet. When construction finishes, the planet and its owner are brought up
 * to date, and a module that names a mine type gives way to that mine.
 */
#include "Kt/Entity/Types/PlanetModuleOrbit.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Support/ChangingMesh.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

void PlanetModuleOrbitDef::Load(Archive& archive)
{
    // Save writes the same blocks in the same order, so a key added to one method needs the same
    // place in the other.
    abilityContainerDef.Load(archive);
    archive.ReadFloat(L"MaxAntiMatter", maxAntiMatter);
    archive.ReadFloat(L"AntiMatterRestoreRate", antiMatterRestoreRate);
    damageDef.Read(archive);
    planetModule.Load(archive);
    changeMeshDef.Load(archive);
    archive.ReadSingleLine(L"ExplosionName", explosionName);
    buildOverTime.Load(archive);
}

void PlanetModuleOrbitDef::Save(Archive& archive) const
{
    abilityContainerDef.Save(archive);
    archive.WriteFloat(L"MaxAntiMatter", maxAntiMatter);
    archive.WriteFloat(L"AntiMatterRestoreRate", antiMatterRestoreRate);
    damageDef.Write(archive);
    planetModule.Save(archive);
    changeMeshDef.Save(archive);
    archive.WriteSingleLine(L"ExplosionName", explosionName);
    buildOverTime.Save(archive);
}

PlanetModuleOrbit::PlanetModuleOrbit(const PlanetModuleOrbitDef& def)
    : Entity(def), IAbilityContainer(this, &def.abilityContainerDef), IAntiMatterPool(this), IArchive(this),
      IAutoRotate(this), IBuildOverTime(this, def.buildOverTime),
      IBuffContainer(this), IChangeMesh<10>(this, &def.changeMeshDef), IChild(this), ICheckSum(this), ICollidable(this),
      IDamage(this, def.damageDef), IEmpireWindow(this), IFormationMember(this), IHUD(this), ILinearVelocity(this),
      IMainViewIcon(this), IMesh(this), IOrbiter(this), IParent(this), IPing(this),
      IPlanetModule(this, def.planetModule), IPlayerOwned(this), IRelease(this), IRender(this), IScuttle(this),
      IShield(this), ISpatial(this), ISpatialModification(this), IStats(this), IUnitSound(this, nullptr),
      IUserInterface(this), IOrder(this), m_OrbitDef(def)
{
    // Runs in the constructor body, after the base parts and m_OrbitDef are set, because it is
    // handed the whole module.
    UpdateMesh(*this);
    // The effect gets the address of the name inside the definition, not a string of its own.
    m_ExplosionEffect.SetUp(&def.explosionName, this);
}

// Both conditions must hold: a finished module under a buff that disables regeneration gets none,
// and neither does an unfinished one without such a buff.
bool PlanetModuleOrbit::CanRegenerateNow() const
{
    return IBuildOverTime::IsConstructionFinished() && !IBuffContainer::IsRegenerationDisabled();
}

// Full value even during construction, as with the shield maximum below; the restore rates, armor
// and mitigation read 0 until the build is done.
float PlanetModuleOrbit::GetBaseMaxHullPoints() const
{
    return m_OrbitDef.planetModule.maxHullPoints;
}

float PlanetModuleOrbit::GetBaseMaxShieldPoints() const
{
    return m_OrbitDef.planetModule.maxShieldPoints;
}

// Zero during construction, so an unfinished module restores no hull points through its
// definition's rate.
float PlanetModuleOrbit::GetBaseHullPointRestoreRate() const
{
    return IBuildOverTime::IsConstructionFinished() ? m_OrbitDef.planetModule.hullPointRestoreRate : 0.0f;
}

float PlanetModuleOrbit::GetBaseShieldPointRestoreRate() const
{
    return IBuildOverTime::IsConstructionFinished() ? m_OrbitDef.planetModule.shieldPointRestoreRate : 0.0f;
}

float PlanetModuleOrbit::GetBaseArmorPoints() const
{
    return IBuildOverTime::IsConstructionFinished() ? m_OrbitDef.planetModule.baseArmorPoints : 0.0f;
}

// An unfinished module has no base mitigation, just as it has no base armor.
float PlanetModuleOrbit::GetBaseMaxMitigation() const
{
    return IBuildOverTime::IsConstructionFinished() ? m_OrbitDef.planetModule.maxShieldMitigation : 0.0f;
}

// An unfinished module pays in proportion to its progress: one worth 40 that is destroyed with
// GetConstructionPerc at 0.25 gives 10, and a finished one gives the full 40.
float PlanetModuleOrbit::GetExperiencePointsForDestroying() const
{
    const float experience = m_OrbitDef.planetModule.experiencePointsForDestroying;
    return IBuildOverTime::IsConstructionFinished() ? experience : experience * IBuildOverTime::GetConstructionPerc();
}

PlanetModuleOrbit::~PlanetModuleOrbit()
{
    // Virtual calls made in a destructor stop at this class, so overrides in a derived module are
    // not reached from here.
    OnBeforeMeshChange();
    ReleaseMeshData();
}

void PlanetModuleOrbit::ChangeMesh(const wchar_t* meshName)
{
    ChangingMesh::Change(m_pMesh, meshName);
}

void PlanetModuleOrbit::ReleaseMeshData()
{
    ChangingMesh::Release(m_pMesh);
}

void PlanetModuleOrbit::SetupMeshData(int meshIndex)
{
    // The flair definition is looked up by the same index as the mesh, so the effects match the
    // look that was chosen.
    ChangingMesh::Setup(*this, m_pMesh, m_FlairEffects, GetFlairEffectsDef(meshIndex));
}

float PlanetModuleOrbit::GetSpatialRadius() const
{
    // Taken from the mesh held now, so a mesh change can alter the radius and, through it, the
    // closest zoom distance. A radius of 40 with the multiplier of 1.25 gives a zoom limit of 50.
    return CombatMesh::GetRadius(m_pMesh);
}

float PlanetModuleOrbit::GetMinZoomDistance() const
{
    // Module definitions keep no user-interface block yet: the multiplier of 1.25 that the other
    // structures default to applies.
    return MODULE_MIN_ZOOM_DISTANCE_MULT * GetSpatialRadius();
}

// Takes the flair effects off while the mesh is still held; the destructor calls this before
// ReleaseMeshData for that reason.
void PlanetModuleOrbit::OnBeforeMeshChange()
{
    ChangingMesh::Detach(*this, m_FlairEffects);
}

PlanetModuleOrbit* PlanetModuleOrbit::FromEntity(Entity* pEntity)
{
    // Only the module kinds carry the planet module part, and each derives from this class with
    // Entity as its first base.
    return pEntity != nullptr && pEntity->GetIPlanetModulePtr() != nullptr ? static_cast<PlanetModuleOrbit*>(pEntity)
                                                                           : nullptr;
}

const PlanetModuleOrbit* PlanetModuleOrbit::FromEntity(const Entity* pEntity)
{
    // The const is cast away just to share the test of the other overload, which changes nothing;
    // the result goes back to the caller as const.
    return FromEntity(const_cast<Entity*>(pEntity));
}

// The parts before the owner (abilities, antimatter, meshes, damage) and the others after the basis
// (build over time and buffs before the tree links, the empire window between them, orbit, orders,
// statistics, scuttling, explosion, formation after) take their places in this order as they gain
// state.
void PlanetModuleOrbit::Load(Archive& archive)
{
    // Each read has its write at the same position in Save. A part that gains state, or moves, has
    // to do so in both methods and usually in GetCheckSum as well.
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IChangeMesh<10>::Load(archive);
    IDamage::Load(archive);
    IPlayerOwned::Read(archive);
    IPlanetModule::Read(archive);
    archive.ReadBlock(L"Basis", m_Basis);
    IBuildOverTime::LoadBuildOverTime(archive);
    IBuffContainer::Load(archive);
    IChild::Load(archive);
    IFormationMember::Load(archive);
    IParent::Load(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IStats::Load(archive);
    IScuttle::LoadScuttle(archive);
    m_ExplosionEffect.Load(archive);
}

void PlanetModuleOrbit::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IChangeMesh<10>::Save(archive);
    IDamage::Save(archive);
    IPlayerOwned::Write(archive);
    IPlanetModule::Write(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IBuildOverTime::SaveBuildOverTime(archive);
    IBuffContainer::Save(archive);
    IChild::Save(archive);
    IFormationMember::Save(archive);
    IParent::Save(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IStats::Save(archive);
    IScuttle::SaveScuttle(archive);
    m_ExplosionEffect.Save(archive);
}

uint32_t PlanetModuleOrbit::GetCheckSum() const
{
    // The terms are added as unsigned numbers, so an overflow wraps around and the order of the
    // terms does not affect the result.
    return IPlayerOwned::GetCheckSum() + IPlanetModule::GetCheckSum() + CheckSum::FromGalaxyBasis(m_Basis).GetBits() +
           IBuildOverTime::GetBuildOverTimeCheckSum() + IChild::GetCheckSum().GetBits() +
           IFormationMember::GetCheckSum().GetBits() + IParent::GetCheckSum().GetBits() +
           IOrbiter::GetCheckSum().GetBits() + IOrder::GetCheckSum().GetBits() + IScuttle::GetScuttleCheckSum() +
           ISpatial::GetSpatialCheckSum(this).GetBits() + IAbilityContainer::GetCheckSum().GetBits() +
           IAntiMatterPool::GetCheckSum().GetBits() + IBuffContainer::GetCheckSum().GetBits() +
           IChangeMesh<10>::GetCheckSum().GetBits() + IDamage::GetCheckSum().GetBits() +
           IStats::GetCheckSum().GetBits() + m_ExplosionEffect.GetCheckSumValue().GetBits();
}

void PlanetModuleOrbit::PrintCheckSum(File& file) const
{
    // The first number is the total, and the tagged ones let two differing logs be traced to a
    // part. The arguments must follow the tags exactly, 18 numbers in all. Sums that arrive as
    // plain integers are wrapped in CheckSum so that GetValue prints them in the same form as the
    // rest.
    file.Printf(
        L"%d: AC-%d AM-%d DA-%d PO-%d PM-%d BA-%d BOT-%d BC-%d CH-%d PA-%d OB-%d OD-%d ST-%d SC-%d SP-%d EX-%d "
        L"FO-%d\n",
        CheckSum(GetCheckSum()).GetValue(), IAbilityContainer::GetCheckSum().GetValue(),
        IAntiMatterPool::GetCheckSum().GetValue(), IDamage::GetCheckSum().GetValue(),
        CheckSum(IPlayerOwned::GetCheckSum()).GetValue(), CheckSum(IPlanetModule::GetCheckSum()).GetValue(),
        CheckSum::FromGalaxyBasis(m_Basis).GetValue(), CheckSum(IBuildOverTime::GetBuildOverTimeCheckSum()).GetValue(),
        IBuffContainer::GetCheckSum().GetValue(), IChild::GetCheckSum().GetValue(), IParent::GetCheckSum().GetValue(),
        IOrbiter::GetCheckSum().GetValue(), IOrder::GetCheckSum().GetValue(), IStats::GetCheckSum().GetValue(),
        CheckSum(IScuttle::GetScuttleCheckSum()).GetValue(), ISpatial::GetSpatialCheckSum(this).GetValue(),
        m_ExplosionEffect.GetCheckSumValue().GetValue(), IFormationMember::GetCheckSum().GetValue());
    IDamage::PrintCheckSum(file);
    IBuffContainer::PrintCheckSum(file);
}

// The owner's research divides the time: a base of 60 with a multiplier of 1.25 gives 48. Without
// a galaxy, an owner or a player part, the definition's time stands unchanged.
float PlanetModuleOrbit::GetBaseBuildTime(const Galaxy* pGalaxy) const
{
    const float baseBuildTime = IBuildOverTime::GetBuildOverTimeDefinition().baseBuildTime;
    const int ownerIndex = IPlayerOwned::GetPlayerIndex();
    // An owner index of -1 means nobody owns the module, so it must not reach the player lookup.
    const Entity* const pOwner =
        (pGalaxy != nullptr && ownerIndex != -1) ? pGalaxy->GetPlayerSystem().GetAnyPlayer(ownerIndex) : nullptr;
    const IPlayer* const pPlayer = pOwner != nullptr ? pOwner->GetIPlayerPtr() : nullptr;
    return pPlayer != nullptr
               ? baseBuildTime /
                     pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::ModuleBuildRateAdjustment)
               : baseBuildTime;
}

// The planet's module list answers by definition name when there is a planet; otherwise the module
// uses its own base time, adjusted by research alone.
float PlanetModuleOrbit::GetBuildTime() const
{
    Entity* const pPlanet = IPlanetModule::GetPlanet();
    const IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    return pIPlanet != nullptr ? pIPlanet->modules.GetModuleBuildTime(GetEntityDef()->GetName())
                               : GetBaseBuildTime(GetGalaxy());
}

// Tests the owner's prerequisites first, then the planet's slots. A missing owner skips the first
// test and a missing planet passes the second, so neither absence holds up construction.
bool PlanetModuleOrbit::CanProgressConstruction() const
{
    const IPlayer* const pOwner = PlanetContext::GetPlayer(*this, IPlayerOwned::GetPlayerIndex());
    if (pOwner != nullptr && !pOwner->ArePrerequisitesMet(IPlanetModule::GetDefinition().prerequisites, false, false))
    {
        return false;
    }
    Entity* const pPlanet = IPlanetModule::GetPlanet();
    const IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    // The module already stands among the planet's modules: its own slots count, so the test
    // passes while the planet is not over its limit.
    return pIPlanet == nullptr ||
           pIPlanet->modules.HasModuleSlotAvailable(GetEntityDef()->GetName(), false, false, true, false, nullptr);
}

void PlanetModuleOrbit::OnConstructionFinished(int playerIndex)
{
    Galaxy* const pGalaxy = GetGalaxy();
    if (IPlayer* pFinisher = PlanetContext::GetPlayer(*this, playerIndex))
    {
        // The player passed in gets the field tier update; the completion event below goes to the
        // module's owner, looked up separately.
        pFinisher->UpdateFieldTiers();
    }
    const int ownerIndex = IPlayerOwned::GetPlayerIndex();
    Entity* const pPlanet = IPlanetModule::GetPlanet();
    bool isAnnounced = true;
    if (IPlanetModule::GetDefinition().planetModuleRoleType == PlanetModuleRoleType::SPACEMINE)
    {
        // A batch of mines is announced once, when its last one is done.
        const IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
        ASSERT_TEXT(pIPlanet != nullptr, L"planet != 0");
        // Counts of 3 and 5 keep the event back, while 5 and 5 let it through. Without a planet
        // there is nothing to count, so a mine module is not announced.
        isAnnounced = pIPlanet != nullptr &&
                      pIPlanet->modules.CountPlanetOwnedModulesOfRole(PlanetModuleRoleType::SPACEMINE, false) ==
                          pIPlanet->modules.CountPlanetOwnedModulesOfRole(PlanetModuleRoleType::SPACEMINE, true);
    }
    if (isAnnounced)
    {
        PlanetContext::RaiseGameEvent(*this, ownerIndex, GameEventType::ModuleComplete,
                                      L"IDS_GAMEMESSAGE_MODULECOMPLETE");
    }
    if (IPlanetModule::GetDefinition().cultureSpreadRate > 0.0f && pPlanet != nullptr &&
        pPlanet->GetIOrbitBodyPtr() != nullptr)
    {
        // Only a module that spreads culture itself can change the rates by being finished, so
        // others skip the update.
        pPlanet->GetIOrbitBodyPtr()->GetCultureInfo().UpdateCultureRates();
    }
    // A finished module's pool starts half full.
    if (pGalaxy != nullptr)
    {
        // Emptying the pool first makes the result independent of what it held: with a maximum of
        // 200 it ends at 100, whether it stood at 0 or at 150.
        IAntiMatterPool::RemoveAntiMatter(IAntiMatterPool::GetCurrentAntiMatter());
        IAntiMatterPool::AddAntiMatter(IAntiMatterPool::GetMaxAntiMatter(pGalaxy) * 0.5f);
    }
    // Placeholder: the tutorial hears of the structure, with the tutorials.
    if (pGalaxy != nullptr && SwapForSpaceMine(*pGalaxy))
    {
        // The swap has already killed this module, so the player update below is left out.
        return;
    }
    // The finished module earns, costs upkeep and counts at once.
    if (pGalaxy != nullptr)
    {
        pGalaxy->GetPlayerSystem().UpdatePlayers(0.0f);
    }
}

// Returns true when a mine has taken the module's place and the module has been killed; on false
// the module is untouched and carries on as a normal structure.
bool PlanetModuleOrbit::SwapForSpaceMine(Galaxy& galaxy)
{
    const EntityDefName& mineType = IPlanetModule::GetDefinition().swapMineType;
    if (!mineType.IsValid() || mineType.GetIndex() == -1)
    {
        return false;
    }
    Entity* const pMine = galaxy.CreateEntity(mineType);
    ISpaceMine* const pPart = pMine != nullptr ? pMine->GetISpaceMinePtr() : nullptr;
    if (pPart == nullptr)
    {
        ASSERT_TEXT(false, L"mine->GetISpaceMinePtr() != NULL");
        if (pMine != nullptr)
        {
            // An entity without the mine part cannot stand in for the module, so it is released
            // rather than left in the galaxy.
            galaxy.ReleaseEntity(pMine);
        }
        return false;
    }
    pPart->OnCreated(IPlayerOwned::GetPlayerIndex());
    if (IChild* const pChild = pMine->GetIChildPtr())
    {
        // The mine hangs from the same orbit body as the module did.
        pChild->SetParent(IChild::GetOrbitBody());
    }
    if (ISpatialModification* const pPlace = pMine->GetISpatialModificationPtr())
    {
        pPlace->SetSpatialBasis(m_Basis);
    }
    // A new mine has no destination: it stays where the module stood.
    if (IShipPhysics* const pPhysics = pMine->GetIShipPhysicsPtr())
    {
        pPhysics->SetAtRest();
    }
    // Comes after the handover, because the owner, parent and basis given to the mine are read
    // from this module.
    IDamage::Kill(false);
    // Runs once the mine is in place and the module killed, so detection takes account of both
    // changes.
    galaxy.GetSensorSystem().UpdateDetection();
    return true;
}

void PlanetModuleOrbit::OnRelease()
{
    Entity* const pPlanet = IPlanetModule::GetPlanet();
    IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    if (pIPlanet != nullptr)
    {
        // Takes the module off the planet's list so that the planet does not go on referring to a
        // released entity.
        pIPlanet->modules.RemoveModule(this, true);
    }
    // Outside the planet test on purpose: a module without a planet must leave its formation too.
    LeaveFormation();
}

bool PlanetModuleOrbit::IsIconVisibleToCamera(const MainViewIconCamera& camera) const
{
    // Once the explosion effect hides the mesh, the icon disappears with it, whatever the camera
    // test would say.
    return m_ExplosionEffect.IsMeshVisible() && IsUnitIconVisible(camera);
}

bool PlanetModuleOrbit::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    // Placeholder: the module definition's "mainViewIcon" brush names layer 0 here, once the module
    // definition reads its display keys.
    return GetUnitLayeredIconInfo(layer, nullptr, true, info);
}

} // namespace Yarv
