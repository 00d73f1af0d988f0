#include "Kt/Entity/Types/SpaceMine.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void SpaceMineDef::Load(Archive& archive) {}

void SpaceMineDef::Save(Archive& archive) const {}

SpaceMine::SpaceMine(const SpaceMineDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IBuffContainer(this), IChild(this),
      ICheckSum(this), IDamage(this), IEmpireWindow(this), IHUD(this), ILinearVelocity(this), IMainViewIcon(this),
      IMesh(this), IMove(this), IOrbiter(this), IPlayerOwned(this), IRender(this), IRigidBody(this), IScuttle(this),
      IShipPhysics(this), ISpaceMine(this), ISpatial(this), ISpatialModification(this), IUnitSound(this),
      IUserInterface(this), IOrder(this)
{
}

SpaceMine::~SpaceMine() = default;

void SpaceMine::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IBuffContainer::Load(archive);
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IMove::Load(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IPlayerOwned::Read(archive);
}

void SpaceMine::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IMove::Save(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t SpaceMine::GetCheckSum() const
{
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            CheckSum::FromGalaxyBasis(m_Basis) + IChild::GetCheckSum() + IMove::GetCheckSum() +
            IOrbiter::GetCheckSum() + IOrder::GetCheckSum() + CheckSum(IPlayerOwned::GetCheckSum()) +
            ISpatial::GetSpatialCheckSum(this))
        .GetBits();
}

void SpaceMine::PrintCheckSum(File& file) const {}

} // namespace Yarv
