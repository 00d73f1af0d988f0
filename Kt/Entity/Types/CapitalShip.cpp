#include "Kt/Entity/Types/CapitalShip.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void CapitalShipDef::Load(Archive& archive) {}

void CapitalShipDef::Save(Archive& archive) const {}

CapitalShip::CapitalShip(const CapitalShipDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IAttacker(this), IBombPlanet(this),
      IBuffContainer(this), ICapitalShip(this), IChangeMesh<10>(this), IChild(this), ICheckSum(this), ICollidable(this),
      ICultureRepel(this), IDamage(this), IEmpireWindow(this), IExperience(this), IFleetMember(this),
      IFormationMember(this), IHUD(this), IHyperspace(this), ILinearVelocity(this), IMainViewIcon(this), IMesh(this),
      IMissionRosterMember(this), IMove(this), IMovingSound(this), IName(this), IOrbiter(this), IParent(this),
      IPing(this), IPlayerOwned(this), IRelease(this), IRender(this), IRigidBody(this), IScuttle(this), IShield(this),
      IShipPhysics(this), ISpatial(this), ISpatialModification(this), IStats(this), ISquadOwner(this), IUnitSound(this),
      IUserInterface(this), IOrder(this), IWeaponOwner(this)
{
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
            CheckSum::FromGalaxyBasis(m_Basis) + IChild::GetCheckSum() + IHyperspace::GetCheckSum() +
            IMove::GetCheckSum() + IName::GetCheckSum() + IOrbiter::GetCheckSum() + IOrder::GetCheckSum() +
            IParent::GetCheckSum() + CheckSum(IPlayerOwned::GetCheckSum()) + ISpatial::GetSpatialCheckSum(this))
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
                CheckSum::FromGalaxyBasis(m_Basis).GetValue(), none, none, none, none, none, none, none, none, none,
                IHyperspace::GetCheckSum().GetValue(), none, IMove::GetCheckSum().GetValue(), name,
                IOrbiter::GetCheckSum().GetValue(), IOrder::GetCheckSum().GetValue(), owner, none, none,
                ISpatial::GetSpatialCheckSum(this).GetValue(), none, none, none);
    IMove::PrintCheckSum(file);
}

void CapitalShip::OnRelease() {}

} // namespace Yarv
