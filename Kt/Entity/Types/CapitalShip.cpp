#include "Kt/Entity/Types/CapitalShip.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

#include <cmath>

namespace Yarv
{

// Placeholder: the attacker, fleet member and bomb-planet blocks come between the ability list and
// the capital ship block, the mesh, damage, interface, HUD, weapon, rigid body, shield and physics
// blocks after it, and the squad types, unit sounds, formation member and render blocks around the
// ship's own keys, each with its interface.
void CapitalShipDef::Load(Archive& archive)
{
    abilityContainerDef.Load(archive);
    capitalShipDef.Load(archive);
    archive.ReadString(L"ExhaustParticleSystemName", exhaustParticleSystemName.GetText(),
                       ICapitalShipDefinition::TEXT_SIZE);
    archive.ReadString(L"ExplosionName", explosionName.GetText(), ICapitalShipDefinition::TEXT_SIZE);
    archive.ReadBlock(L"CommandPoints", commandPoints);
    archive.ReadBlock(L"weaponCooldownDecreasePerc", weaponCooldownDecreasePerc);
    archive.ReadBlock(L"weaponDamageIncreasePerc", weaponDamageIncreasePerc);
    archive.ReadString(L"HyperspaceChargingSoundID", hyperspaceChargingSoundID.GetText(),
                       ICapitalShipDefinition::TEXT_SIZE);
    archive.ReadString(L"HyperspaceTravelSoundID", hyperspaceTravelSoundID.GetText(),
                       ICapitalShipDefinition::TEXT_SIZE);
    archive.ReadString(L"EngineSoundID", engineSoundID.GetText(), ICapitalShipDefinition::TEXT_SIZE);
}

void CapitalShipDef::Save(Archive& archive) const
{
    abilityContainerDef.Save(archive);
    capitalShipDef.Save(archive);
    archive.WriteString(L"ExhaustParticleSystemName", exhaustParticleSystemName.GetText(),
                        ICapitalShipDefinition::TEXT_SIZE);
    archive.WriteString(L"ExplosionName", explosionName.GetText(), ICapitalShipDefinition::TEXT_SIZE);
    archive.WriteBlock(L"CommandPoints", commandPoints);
    archive.WriteBlock(L"weaponCooldownDecreasePerc", weaponCooldownDecreasePerc);
    archive.WriteBlock(L"weaponDamageIncreasePerc", weaponDamageIncreasePerc);
    archive.WriteString(L"HyperspaceChargingSoundID", hyperspaceChargingSoundID.GetText(),
                        ICapitalShipDefinition::TEXT_SIZE);
    archive.WriteString(L"HyperspaceTravelSoundID", hyperspaceTravelSoundID.GetText(),
                        ICapitalShipDefinition::TEXT_SIZE);
    archive.WriteString(L"EngineSoundID", engineSoundID.GetText(), ICapitalShipDefinition::TEXT_SIZE);
}

CapitalShip::CapitalShip(const CapitalShipDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IAttacker(this), IBombPlanet(this),
      IBuffContainer(this), ICapitalShip(this, def.capitalShipDef), IChangeMesh<10>(this), IChild(this),
      ICheckSum(this), ICollidable(this), ICultureRepel(this), IDamage(this), IEmpireWindow(this), IExperience(this),
      IFleetMember(this), IFormationMember(this), IHUD(this), IHyperspace(this), ILinearVelocity(this),
      IMainViewIcon(this), IMesh(this), IMissionRosterMember(this), IMove(this), IMovingSound(this), IName(this),
      IOrbiter(this), IParent(this), IPing(this), IPlayerOwned(this), IRelease(this), IRender(this), IRigidBody(this),
      IScuttle(this), IShield(this), IShipPhysics(this), ISpatial(this), ISpatialModification(this), IStats(this),
      ISquadOwner(this), IUnitSound(this), IUserInterface(this), IOrder(this), IWeaponOwner(this), m_Def(def)
{
    IAbilityContainer::SetDefinition(&def.abilityContainerDef);
}

float CapitalShip::GetBaseMaxAntiMatter() const
{
    return m_Def.capitalShipDef.maxAntiMatter.GetValue(GetExperienceLevel());
}

float CapitalShip::GetBaseAntiMatterRestoreRate() const
{
    return m_Def.capitalShipDef.antiMatterRestoreRate.GetValue(GetExperienceLevel());
}

// Placeholder: in normal space only (hyperspace state None or Charging), with the hyperspace jumps.
bool CapitalShip::CanRegenerateNow() const
{
    return !IBuffContainer::IsRegenerationDisabled();
}

float CapitalShip::GetBaseCultureRepelRate() const
{
    return m_Def.capitalShipDef.cultureProtectRate.GetValue(GetExperienceLevel());
}

int CapitalShip::GetBaseMaxSquads() const
{
    return static_cast<int>(std::floor(m_Def.commandPoints.GetValue(GetExperienceLevel())));
}

CapitalShip::~CapitalShip() = default;

// The parts in the alphabetical order of their interfaces; those without state yet take their
// places as they gain it.
void CapitalShip::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IBuffContainer::Load(archive);
    archive.ReadBlock(L"Basis", m_Basis);
    ICapitalShip::Load(archive);
    IChild::Load(archive);
    IHyperspace::Load(archive);
    IMove::Load(archive);
    IName::Read(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
}

void CapitalShip::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    ICapitalShip::Save(archive);
    IChild::Save(archive);
    IHyperspace::Save(archive);
    IMove::Save(archive);
    IName::Write(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t CapitalShip::GetCheckSum() const
{
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            ICapitalShip::GetCheckSum() + CheckSum::FromGalaxyBasis(m_Basis) + IChild::GetCheckSum() +
            IHyperspace::GetCheckSum() + IMove::GetCheckSum() + IName::GetCheckSum() + IOrbiter::GetCheckSum() +
            IOrder::GetCheckSum() + IParent::GetCheckSum() + CheckSum(IPlayerOwned::GetCheckSum()) +
            ISpatial::GetSpatialCheckSum(this))
        .GetBits();
}

void CapitalShip::PrintCheckSum(File& file) const
{
    // Parts that keep no state yet sum to 0; the movement, physics and capital-ship parts add their
    // own detail lines after this one once they keep state.
    const int none = 0;
    const int owner = static_cast<int>(IPlayerOwned::GetCheckSum());
    const int name = IName::GetCheckSum().GetValue();
    file.Printf(L"Ba=%d , AC=%d, AM=%d , AT=%d , BO=%d , BU=%d , CA=%d , DA=%d , IF=%d , F=%d , HY=%d , MR=%d , "
                L"MO=%d , NA=%d , OR=%d , OD=%d , PL=%d , IR=%d , SPh=%d , SPa=%d, SC=%d , SU=%d , WO=%d\n",
                CheckSum::FromGalaxyBasis(m_Basis).GetValue(), none, none, none, none, none,
                ICapitalShip::GetCheckSum().GetValue(), none, none, none, IHyperspace::GetCheckSum().GetValue(), none,
                IMove::GetCheckSum().GetValue(), name, IOrbiter::GetCheckSum().GetValue(),
                IOrder::GetCheckSum().GetValue(), owner, none, none, ISpatial::GetSpatialCheckSum(this).GetValue(),
                none, none, none);
    IMove::PrintCheckSum(file);
    ICapitalShip::PrintCheckSum(file);
}

void CapitalShip::OnRelease() {}

} // namespace Yarv
