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

void CapitalShip::Load(Archive& archive)
{
    IPlayerOwned::Read(archive);
}

void CapitalShip::Save(Archive& archive) const
{
    IPlayerOwned::Write(archive);
}

uint32_t CapitalShip::GetCheckSum() const
{
    return IPlayerOwned::GetCheckSum();
}

void CapitalShip::PrintCheckSum(File& file) const {}

void CapitalShip::OnRelease() {}

} // namespace Yarv
