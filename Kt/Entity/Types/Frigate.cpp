#include "Kt/Entity/Types/Frigate.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

// Placeholder: the attacker, fleet member and bomb-planet blocks come before the frigate block, and
// the damage, HUD, weapon, physics, squad, sound, mesh, ability, cargo, formation, render and envoy
// blocks after it, each with its interface.
void FrigateDef::Load(Archive& archive)
{
    frigateDef.Load(archive);
}

void FrigateDef::Save(Archive& archive) const
{
    frigateDef.Save(archive);
}

Frigate::Frigate(const FrigateDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IAttacker(this), IBombPlanet(this),
      IBuffContainer(this), ICargoShip(this), IChangeMesh<10>(this), IChild(this), ICheckSum(this), ICollidable(this),
      IDamage(this), IEmpireWindow(this), IFleetMember(this), IFormationMember(this), IFrigate(this, def.frigateDef),
      IHUD(this), IHyperspace(this), ILinearVelocity(this), IMainViewIcon(this), IMesh(this),
      IMissionRosterMember(this), IModuleConstructor(this), IMove(this), IMovingSound(this), IOrbiter(this),
      IParent(this), IPing(this), IPlayerOwned(this), IRelease(this), IRender(this), IRigidBody(this), IScuttle(this),
      IShield(this), IShipPhysics(this), ISpatial(this), ISpatialModification(this), IStats(this), ISquadOwner(this),
      IUnitSound(this), IUserInterface(this), IOrder(this), IWeaponOwner(this), IEnvoy(this)
{
}

Frigate::~Frigate() = default;

void Frigate::Load(Archive& archive)
{
    IChild::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
}

void Frigate::Save(Archive& archive) const
{
    IChild::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t Frigate::GetCheckSum() const
{
    return (IChild::GetCheckSum() + IParent::GetCheckSum() + CheckSum(IPlayerOwned::GetCheckSum())).GetBits();
}

void Frigate::PrintCheckSum(File& file) const {}

void Frigate::OnRelease() {}

} // namespace Yarv
