/*
 * Assembles a mine from many entity parts that keep their own state. The definition loads blocks
 * for the parts plus single values; the constructor hands blocks out, takes the mesh by name and
 * prepares flair and explosion effects. Loading and saving a mine pass through the same sequence
 * of basis, parts and explosion effect, and GetCheckSum adds up those same pieces together with a
 * spatial sum. Size comes from the mesh, and the icon follows the explosion effect, render state
 * and camera.
 */
#include "Kt/Entity/Types/SpaceMine.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"
#include "Kt/Entity/Support/ChangingMesh.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Entity/Types/ShipCombat.h"

namespace Yarv
{

namespace
{

// Taken from AssetName itself, so the limit passed when reading and writing names follows that
// type if its buffer is resized.
constexpr int MINE_TEXT_SIZE = SpaceMineDef::AssetName::BUFFER_SIZE;

} // namespace

void SpaceMineDef::Load(Archive& archive)
{
    abilityContainerDef.Load(archive);
    damageDef.Read(archive);
    hudDef.Load(archive);
    archive.ReadString(L"picture", picture.GetText(), MINE_TEXT_SIZE);
    archive.ReadString(L"mainViewIcon", mainViewIcon.GetText(), MINE_TEXT_SIZE);
    userInterfaceDef.Load(archive);
    // Just the name is read here; the mesh is acquired when a mine is constructed.
    archive.ReadString(L"MeshName", meshName.GetText(), MINE_TEXT_SIZE);
    spaceMineDef.Load(archive);
    archive.ReadSingleLine(L"ExplosionName", explosionName);
    renderDef.Load(archive);
    rigidBodyDef.Load(archive);
    shipPhysicsDef.Load(archive);
    unitSoundDef.Load(archive);
    archive.ReadFloat(L"maxHullPoints", maxHullPoints);
    archive.ReadFloat(L"hullPointRestoreRate", hullPointRestoreRate);
    archive.ReadFloat(L"maxShieldPoints", maxShieldPoints);
    archive.ReadFloat(L"shieldPointRestoreRate", shieldPointRestoreRate);
    archive.ReadFloat(L"maxShieldMitigation", maxShieldMitigation);
    archive.ReadFloat(L"armorPoints", armorPoints);
    archive.ReadFloat(L"experiencePointsForDestroying", experiencePointsForDestroying);
    archive.ReadFloat(L"baseMaxAntiMatter", baseMaxAntiMatter);
    archive.ReadFloat(L"baseAntiMatterRestoreRate", baseAntiMatterRestoreRate);
}

void SpaceMineDef::Save(Archive& archive) const
{
    // Save repeats the sequence of Load key for key; a key added to one belongs at the same place
    // in the other.
    abilityContainerDef.Save(archive);
    damageDef.Write(archive);
    hudDef.Save(archive);
    archive.WriteString(L"picture", picture.GetText(), MINE_TEXT_SIZE);
    archive.WriteString(L"mainViewIcon", mainViewIcon.GetText(), MINE_TEXT_SIZE);
    userInterfaceDef.Save(archive);
    archive.WriteString(L"MeshName", meshName.GetText(), MINE_TEXT_SIZE);
    spaceMineDef.Save(archive);
    archive.WriteSingleLine(L"ExplosionName", explosionName);
    renderDef.Save(archive);
    rigidBodyDef.Save(archive);
    shipPhysicsDef.Save(archive);
    unitSoundDef.Save(archive);
    archive.WriteFloat(L"maxHullPoints", maxHullPoints);
    archive.WriteFloat(L"hullPointRestoreRate", hullPointRestoreRate);
    archive.WriteFloat(L"maxShieldPoints", maxShieldPoints);
    archive.WriteFloat(L"shieldPointRestoreRate", shieldPointRestoreRate);
    archive.WriteFloat(L"maxShieldMitigation", maxShieldMitigation);
    archive.WriteFloat(L"armorPoints", armorPoints);
    archive.WriteFloat(L"experiencePointsForDestroying", experiencePointsForDestroying);
    archive.WriteFloat(L"baseMaxAntiMatter", baseMaxAntiMatter);
    archive.WriteFloat(L"baseAntiMatterRestoreRate", baseAntiMatterRestoreRate);
}

// Several parts receive addresses inside def instead of values, so pass a definition that outlives
// the mine.
SpaceMine::SpaceMine(const SpaceMineDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IBuffContainer(this), IChild(this),
      ICheckSum(this), IDamage(this, def.damageDef), IEmpireWindow(this), IHUD(this), ILinearVelocity(this),
      IMainViewIcon(this), IMesh(this), IMove(this), IOrbiter(this), IPlayerOwned(this),
      IRender(this, def.renderDef, 1), IRigidBody(this, def.rigidBodyDef), IScuttle(this),
      IShipPhysics(this, def.shipPhysicsDef), ISpaceMine(this, &def.spaceMineDef), ISpatial(this),
      ISpatialModification(this), IUnitSound(this, &def.unitSoundDef), IUserInterface(this), IOrder(this), m_Def(def)
{
    // The container's constructor is given just the entity, so its definition follows in a call of
    // its own.
    IAbilityContainer::SetDefinition(&def.abilityContainerDef);
    m_pMesh = CombatMesh::Acquire(def.meshName.GetText());
    // Flair is set up against the mesh, so the mesh has to be acquired first.
    ChangingMesh::SetupFixedFlair(*this, m_pMesh, m_FlairEffects, def.flairEffectsDef);
    m_ExplosionEffect.SetUp(&def.explosionName, this);
    // Buff effects find their attach points ("Above", "Aura", ...) on the mesh when they are shown.
}

SpaceMine::~SpaceMine()
{
    // Flair was set up on the mesh, so it is cleaned up while the mesh is still held.
    m_FlairEffects.Cleanup();
    CombatMesh::Release(m_pMesh);
}

// The mesh data is read when first measured: reference entities never are.
float SpaceMine::GetSpatialRadius() const
{
    CombatMesh::EnsureLoaded(m_pMesh);
    return CombatMesh::GetRadius(m_pMesh);
}

bool SpaceMine::CanTakeDamage() const
{
    // Mines follow the ship rule: being phased out, having regeneration disabled or being outside
    // normal space each give false.
    return ShipCombat::CanTakeDamage(*this);
}

void SpaceMine::OnDeath(Entity* pDealer)
{
    // Unlike ShipCombat::OnDeath, this has no flag for death effects: the buffs hear of the death
    // each time, and no tumble, formation or fleet step follows.
    CombatBuffs::OnOwnerDied(this, pDealer);
}

// Placeholder: the empire window's state comes between the damage and the move part once the empire
// window keeps state of its own.
void SpaceMine::Load(Archive& archive)
{
    // Mesh and flair are absent from the sequence, since the constructor sets them up from the
    // definition.
    archive.ReadBlock(L"Basis", m_Basis);
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IBuffContainer::Load(archive);
    IChild::Load(archive);
    IDamage::Load(archive);
    IMove::Load(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
    IPlayerOwned::Read(archive);
    IRigidBody::Load(archive);
    IScuttle::LoadScuttle(archive);
    IShipPhysics::Load(archive);
    ISpaceMine::Load(archive);
    m_ExplosionEffect.Load(archive);
}

void SpaceMine::Save(Archive& archive) const
{
    archive.WriteBlock(L"Basis", m_Basis);
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IBuffContainer::Save(archive);
    IChild::Save(archive);
    IDamage::Save(archive);
    IMove::Save(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
    IPlayerOwned::Write(archive);
    IRigidBody::Save(archive);
    IScuttle::SaveScuttle(archive);
    IShipPhysics::Save(archive);
    ISpaceMine::Save(archive);
    m_ExplosionEffect.Save(archive);
}

uint32_t SpaceMine::GetCheckSum() const
{
    // The owner and scuttle sums come as plain numbers and are wrapped to join the CheckSum
    // additions. The spatial part counts here though Save writes no block for it.
    return (IAbilityContainer::GetCheckSum() + IAntiMatterPool::GetCheckSum() + IBuffContainer::GetCheckSum() +
            CheckSum::FromGalaxyBasis(m_Basis) + IChild::GetCheckSum() + IDamage::GetCheckSum() + IMove::GetCheckSum() +
            IOrbiter::GetCheckSum() + IOrder::GetCheckSum() + IRigidBody::GetCheckSum() +
            CheckSum(IPlayerOwned::GetCheckSum()) + CheckSum(IScuttle::GetScuttleCheckSum()) +
            IShipPhysics::GetCheckSum() + ISpatial::GetSpatialCheckSum(this) + ISpaceMine::GetCheckSum() +
            m_ExplosionEffect.GetCheckSumValue())
        .GetBits();
}

void SpaceMine::PrintCheckSum(File& file) const
{
    // The values follow the order of the labels. Antimatter, parent link, movement, rigid body and
    // explosion effect enter the total but not this line, so a total that differs while these
    // eleven agree points to one of those.
    file.Printf(L"Ba=%d , AC=%d, BC=%d , DA=%d , Orb=%d , Ord=%d , PL=%d , Scu=%d , ShP=%d , SPa=%d , SpM=%d\n",
                CheckSum::FromGalaxyBasis(m_Basis).GetValue(), IAbilityContainer::GetCheckSum().GetValue(),
                IBuffContainer::GetCheckSum().GetValue(), IDamage::GetCheckSum().GetValue(),
                IOrbiter::GetCheckSum().GetValue(), IOrder::GetCheckSum().GetValue(),
                CheckSum(IPlayerOwned::GetCheckSum()).GetValue(), CheckSum(IScuttle::GetScuttleCheckSum()).GetValue(),
                IShipPhysics::GetCheckSum().GetValue(), ISpatial::GetSpatialCheckSum(this).GetValue(),
                ISpaceMine::GetCheckSum().GetValue());
}

bool SpaceMine::IsIconVisibleToCamera(const MainViewIconCamera& camera) const
{
    // All three must hold, so the icon goes as soon as the explosion effect hides the mesh, even
    // for a nearby camera.
    return m_ExplosionEffect.IsMeshVisible() && !IRender::IsEntityHidden(this) &&
           GetMeshVisibility().IsNear(camera.cameraID);
}

bool SpaceMine::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    return GetUnitLayeredIconInfo(layer, m_Def.mainViewIcon.GetText(), false, info);
}

} // namespace Yarv
