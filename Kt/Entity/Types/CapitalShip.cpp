#include "Kt/Entity/Types/CapitalShip.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

// Placeholder: the ability list and the attacker, fleet member, bomb-planet, capital ship,
// change-mesh, damage, user-interface, HUD and weapon blocks come before the rigid body, the shield
// between it and the ship physics, and the squad, unit sound, own, formation and render blocks
// after them, each with its interface.
void CapitalShipDef::Load(Archive& archive)
{
    rigidBodyDef.Load(archive);
    shipPhysicsDef.Load(archive);
}

void CapitalShipDef::Save(Archive& archive) const
{
    rigidBodyDef.Save(archive);
    shipPhysicsDef.Save(archive);
}

CapitalShip::CapitalShip(const CapitalShipDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IAttacker(this), IBombPlanet(this),
      IBuffContainer(this), ICapitalShip(this), IChangeMesh<10>(this), IChild(this), ICheckSum(this), ICollidable(this),
      ICultureRepel(this), IDamage(this), IEmpireWindow(this), IExperience(this), IFleetMember(this),
      IFormationMember(this), IHUD(this), IHyperspace(this), ILinearVelocity(this), IMainViewIcon(this), IMesh(this),
      IMissionRosterMember(this), IMove(this), IMovingSound(this), IName(this), IOrbiter(this), IParent(this),
      IPing(this), IPlayerOwned(this), IRelease(this), IRender(this), IRigidBody(this, def.rigidBodyDef),
      IScuttle(this), IShield(this), IShipPhysics(this, def.shipPhysicsDef), ISpatial(this), ISpatialModification(this),
      IStats(this), ISquadOwner(this), IUnitSound(this), IUserInterface(this), IOrder(this), IWeaponOwner(this)
{
    // Placeholder: the change-mesh part picks the mesh of the ship's entry (IChangeMesh::UpdateMesh),
    // with the change-mesh definitions; until then a ship shows the mesh named after its definition.
    m_pMesh = IMesh::AcquireMesh(def.GetName().GetText(), true);
}

CapitalShip::~CapitalShip()
{
    IMesh::ReleaseMesh(m_pMesh);
}

// The parts in the alphabetical order of their interfaces; those without state yet take their
// places as they gain it.
void CapitalShip::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IBuffContainer::Load(archive);
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IFormationMember::Load(archive);
    IHyperspace::Load(archive);
    IMove::Load(archive);
    IName::Read(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
    IRigidBody::Load(archive);
    IShipPhysics::Load(archive);
}

void CapitalShip::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IFormationMember::Save(archive);
    IHyperspace::Save(archive);
    IMove::Save(archive);
    IName::Write(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
    IRigidBody::Save(archive);
    IShipPhysics::Save(archive);
}

uint32_t CapitalShip::GetCheckSum() const
{
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            CheckSum::FromGalaxyBasis(m_Basis) + IChild::GetCheckSum() + IFormationMember::GetCheckSum() +
            IHyperspace::GetCheckSum() + IMove::GetCheckSum() + IName::GetCheckSum() + IOrbiter::GetCheckSum() +
            IOrder::GetCheckSum() + IParent::GetCheckSum() + IRigidBody::GetCheckSum() +
            CheckSum(IPlayerOwned::GetCheckSum()) + IShipPhysics::GetCheckSum() + ISpatial::GetSpatialCheckSum(this))
        .GetBits();
}

void CapitalShip::PrintCheckSum(File& file) const
{
    // Parts that keep no state yet sum to 0; the movement, physics and capital-ship parts add their
    // own detail lines after this one once they keep state.
    const int none = 0;
    const int owner = static_cast<int>(IPlayerOwned::GetCheckSum());
    const int name = IName::GetCheckSum().GetValue();
    const int hyperspace = IHyperspace::GetCheckSum().GetValue();
    const int rigidBody = IRigidBody::GetCheckSum().GetValue();
    const int shipPhysics = IShipPhysics::GetCheckSum().GetValue();
    file.Printf(L"Ba=%d , AC=%d, AM=%d , AT=%d , BO=%d , BU=%d , CA=%d , DA=%d , IF=%d , F=%d , HY=%d , MR=%d , "
                L"MO=%d , NA=%d , OR=%d , OD=%d , PL=%d , IR=%d , SPh=%d , SPa=%d, SC=%d , SU=%d , WO=%d\n",
                CheckSum::FromGalaxyBasis(m_Basis).GetValue(), none, none, none, none, none, none, none, none, none,
                hyperspace, none, IMove::GetCheckSum().GetValue(), name, IOrbiter::GetCheckSum().GetValue(),
                IOrder::GetCheckSum().GetValue(), owner, rigidBody, shipPhysics,
                ISpatial::GetSpatialCheckSum(this).GetValue(), none, none, none);
    IMove::PrintCheckSum(file);
    IShipPhysics::PrintCheckSum(file);
}

void CapitalShip::OnRelease() {}

} // namespace Yarv
