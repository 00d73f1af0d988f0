#include "Kt/Entity/Types/Frigate.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

// Placeholder: the attacker, fleet member and bomb-planet blocks come before the frigate block, and
// the damage, HUD, weapon, physics, squad, sound and mesh blocks between it and the ability list,
// the cargo, formation, render and envoy blocks after the antimatter keys, each with its interface.
void FrigateDef::Load(Archive& archive)
{
    frigateDef.Load(archive);
    abilityContainerDef.Load(archive);
    archive.ReadFloat(L"MaxAntiMatter", maxAntiMatter);
    archive.ReadFloat(L"AntiMatterRestoreRate", antiMatterRestoreRate);
}

void FrigateDef::Save(Archive& archive) const
{
    frigateDef.Save(archive);
    abilityContainerDef.Save(archive);
    archive.WriteFloat(L"MaxAntiMatter", maxAntiMatter);
    archive.WriteFloat(L"AntiMatterRestoreRate", antiMatterRestoreRate);
}

Frigate::Frigate(const FrigateDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IAttacker(this), IBombPlanet(this),
      IBuffContainer(this), ICargoShip(this), IChangeMesh<10>(this), IChild(this), ICheckSum(this), ICollidable(this),
      IDamage(this), IEmpireWindow(this), IFleetMember(this), IFormationMember(this), IFrigate(this, def.frigateDef),
      IHUD(this), IHyperspace(this), ILinearVelocity(this), IMainViewIcon(this), IMesh(this),
      IMissionRosterMember(this), IModuleConstructor(this), IMove(this), IMovingSound(this), IOrbiter(this),
      IParent(this), IPing(this), IPlayerOwned(this), IRelease(this), IRender(this), IRigidBody(this), IScuttle(this),
      IShield(this), IShipPhysics(this), ISpatial(this), ISpatialModification(this), IStats(this), ISquadOwner(this),
      IUnitSound(this), IUserInterface(this), IOrder(this), IWeaponOwner(this), IEnvoy(this), m_Def(def)
{
    IAbilityContainer::SetDefinition(&def.abilityContainerDef);
}

// Placeholder: in normal space only (hyperspace state None or Charging), with the hyperspace jumps.
bool Frigate::CanRegenerateNow() const
{
    return !IBuffContainer::IsRegenerationDisabled();
}

Frigate::~Frigate() = default;

void Frigate::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IBuffContainer::Load(archive);
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IHyperspace::Load(archive);
    IMove::Load(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
}

void Frigate::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IHyperspace::Save(archive);
    IMove::Save(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t Frigate::GetCheckSum() const
{
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            CheckSum::FromGalaxyBasis(m_Basis) + IChild::GetCheckSum() + IHyperspace::GetCheckSum() +
            IMove::GetCheckSum() + IOrbiter::GetCheckSum() + IOrder::GetCheckSum() + IParent::GetCheckSum() +
            CheckSum(IPlayerOwned::GetCheckSum()) + ISpatial::GetSpatialCheckSum(this))
        .GetBits();
}

void Frigate::PrintCheckSum(File& file) const
{
    // Parts that keep no state yet print 0.
    const int none = 0;
    file.Printf(L"Ba=%d , AT=%d , AC=%d , AM=%d, BO=%d , BU=%d , DA=%d , IF=%d , FO=%d , HY=%d , MR=%d , MO=%d , "
                L"OR=%d , OD=%d , PL=%d , IR=%d , SC=%d, SPh=%d , SPa=%d , SO=%d, WO=%d CM=%d\n",
                CheckSum::FromGalaxyBasis(m_Basis).GetValue(), none, none, none, none, none, none, none, none,
                IHyperspace::GetCheckSum().GetValue(), none, IMove::GetCheckSum().GetValue(),
                IOrbiter::GetCheckSum().GetValue(), IOrder::GetCheckSum().GetValue(),
                static_cast<int>(IPlayerOwned::GetCheckSum()), none, none, none,
                ISpatial::GetSpatialCheckSum(this).GetValue(), none, none, none);
    IMove::PrintCheckSum(file);
}

void Frigate::OnRelease() {}

} // namespace Yarv
