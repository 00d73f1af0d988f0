#include "Kt/Entity/Types/StarBase.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void StarBaseDef::Load(Archive& archive) {}

void StarBaseDef::Save(Archive& archive) const {}

StarBase::StarBase(const StarBaseDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IAttacker(this), IAutoRotate(this),
      IBuildOverTime(this), IBuffContainer(this), IBuildEffectHolder(this), IChangeMesh<25>(this), IChild(this),
      ICheckSum(this), ICollidable(this), ICultureRepel(this), IDamage(this), IEmpireWindow(this),
      IFormationMember(this), IHUD(this), ILinearVelocity(this), IMainViewIcon(this), IMesh(this), IMove(this),
      IName(this), IOrbiter(this), IParent(this), IPing(this), IPlayerOwned(this), IRelease(this), IRender(this),
      IRigidBody(this), IScuttle(this), IShield(this), IShipBuilderFactory(this), IShipPhysics(this), ISpatial(this),
      ISpatialModification(this), IStarBase(this), IStats(this), ISquadOwner(this), ITradePort(this), IUnitSound(this),
      IUserInterface(this), IOrder(this), IWeaponOwner(this)
{
}

StarBase::~StarBase() = default;

void StarBase::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IBuffContainer::Load(archive);
    IChild::Load(archive);
    IName::Read(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
}

void StarBase::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    IChild::Save(archive);
    IName::Write(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t StarBase::GetCheckSum() const
{
    // The tree links are saved but, unlike a ship's, left out of the sum.
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            IName::GetCheckSum() + CheckSum(IPlayerOwned::GetCheckSum()))
        .GetBits();
}

void StarBase::PrintCheckSum(File& file) const {}

void StarBase::OnRelease() {}

} // namespace Yarv
