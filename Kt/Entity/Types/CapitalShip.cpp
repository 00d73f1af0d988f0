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
    IChild::Load(archive);
    IName::Read(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
}

void CapitalShip::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    IChild::Save(archive);
    IName::Write(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t CapitalShip::GetCheckSum() const
{
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            IChild::GetCheckSum() + IName::GetCheckSum() + IParent::GetCheckSum() +
            CheckSum(IPlayerOwned::GetCheckSum()))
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
                none, none, none, none, none, none, none, none, none, none, none, none, none, name, none, none, owner,
                none, none, none, none, none, none);
}

void CapitalShip::OnRelease() {}

} // namespace Yarv
