#include "Kt/Entity/Types/StarBase.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void StarBaseDef::Load(Archive& archive) {}

void StarBaseDef::Save(Archive& archive) const {}

StarBase::StarBase(const StarBaseDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this),
      IAttacker(this, &def.attackerDef, true), IAutoRotate(this), IBuildOverTime(this), IBuffContainer(this),
      IBuildEffectHolder(this), IChangeMesh<25>(this), IChild(this), ICheckSum(this), ICollidable(this),
      ICultureRepel(this), IDamage(this, def.damageDef), IEmpireWindow(this), IFormationMember(this), IHUD(this),
      ILinearVelocity(this), IMainViewIcon(this), IMesh(this), IMove(this), IName(this), IOrbiter(this), IParent(this),
      IPing(this), IPlayerOwned(this), IRelease(this), IRender(this), IRigidBody(this), IScuttle(this), IShield(this),
      IShipBuilderFactory(this), IShipPhysics(this), ISpatial(this), ISpatialModification(this), IStarBase(this),
      IStats(this), ISquadOwner(this), ITradePort(this), IUnitSound(this), IUserInterface(this), IOrder(this),
      IWeaponOwner(this, &def.weaponOwnerDef)
{
    // Placeholder: the change-mesh part picks the mesh of the star base's upgrade level
    // (IChangeMesh::UpdateMesh), with the change-mesh definitions; until then a star base shows the
    // mesh named after its definition.
    m_pMesh = IMesh::AcquireMesh(def.GetName().GetText(), true);
}

StarBase::~StarBase()
{
    IMesh::ReleaseMesh(m_pMesh);
}

void StarBase::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IBuffContainer::Load(archive);
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IFormationMember::Load(archive);
    IName::Read(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
    IMove::Load(archive);
}

void StarBase::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IFormationMember::Save(archive);
    IName::Write(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
    IMove::Save(archive);
}

uint32_t StarBase::GetCheckSum() const
{
    // The tree links are saved but, unlike a ship's, left out of the sum.
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            CheckSum::FromGalaxyBasis(m_Basis) + IName::GetCheckSum() + IFormationMember::GetCheckSum() +
            IOrbiter::GetCheckSum() + IOrder::GetCheckSum() + CheckSum(IPlayerOwned::GetCheckSum()) +
            ISpatial::GetSpatialCheckSum(this) + IMove::GetCheckSum())
        .GetBits();
}

void StarBase::PrintCheckSum(File& file) const {}

void StarBase::OnRelease()
{
    LeaveFormation();
}

} // namespace Yarv
