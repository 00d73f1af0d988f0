#include "Kt/Entity/Types/Fighter.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

// Placeholder: the attacker, damage, HUD, user-interface and fighter blocks come before the rigid
// body, the weapon block between the ship physics and the mesh name, and the blocks from the exhaust
// on after it, each with its interface.
void FighterDef::Load(Archive& archive)
{
    rigidBodyDef.Load(archive);
    shipPhysicsDef.Load(archive);
    archive.ReadString(L"meshName", meshName.GetText(), MESH_NAME_SIZE);
}

void FighterDef::Save(Archive& archive) const
{
    rigidBodyDef.Save(archive);
    shipPhysicsDef.Save(archive);
    archive.WriteString(L"meshName", meshName.GetText(), MESH_NAME_SIZE);
}

Fighter::Fighter(const FighterDef& def)
    : Entity(def), IArchive(this), IAttacker(this, &def.attackerDef, true), IBuffContainer(this), IChild(this),
      ICheckSum(this), IDamage(this, def.damageDef), IHUD(this), ILinearVelocity(this), IMesh(this), IMove(this),
      IMovingSound(this), IPlayerOwned(this), IRender(this), IRigidBody(this, def.rigidBodyDef),
      IShipPhysics(this, def.shipPhysicsDef), ISpatial(this), ISpatialModification(this), IFighter(this),
      IUserInterface(this), IWeaponOwner(this, &def.weaponOwnerDef)
{
    m_pMesh = IMesh::AcquireMesh(def.meshName.GetText(), false);
}

Fighter::~Fighter()
{
    IMesh::ReleaseMesh(m_pMesh);
}

void Fighter::Load(Archive& archive)
{
    IBuffContainer::Load(archive);
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IMove::Load(archive);
    IPlayerOwned::Read(archive);
    IRigidBody::Load(archive);
    IShipPhysics::Load(archive);
}

void Fighter::Save(Archive& archive) const
{
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IMove::Save(archive);
    IPlayerOwned::Write(archive);
    IRigidBody::Save(archive);
    IShipPhysics::Save(archive);
}

uint32_t Fighter::GetCheckSum() const
{
    return (IBuffContainer::GetCheckSum() + CheckSum::FromGalaxyBasis(m_Basis) + CheckSum(IPlayerOwned::GetCheckSum()) +
            IChild::GetCheckSum() + IMove::GetCheckSum() + IRigidBody::GetCheckSum() + IShipPhysics::GetCheckSum())
        .GetBits();
}

void Fighter::PrintCheckSum(File& file) const {}

} // namespace Yarv
