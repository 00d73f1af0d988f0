/*
 * Builds and stores the craft that carries a landing from a ship to a planet. The definition names
 * the mesh, exhaust and sounds; the constructor acquires the mesh and the destructor releases it.
 * The mesh data itself is read only when the radius is first asked for. Load, Save and GetCheckSum
 * cover the same parts, with the basis first, and the entry state decides which loop sound plays.
 */
#include "Kt/Entity/Types/EntryVehicle.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/CombatMesh.h"

namespace Yarv
{

namespace
{

// Taken from the text type itself, so the limit passed to the archive always matches the buffers
// it fills.
constexpr int VEHICLE_TEXT_SIZE = EntryVehicleDef::AssetName::BUFFER_SIZE;

} // namespace

void EntryVehicleDef::Load(Archive& archive)
{
    entryVehicleDef.Load(archive);
    rigidBodyDef.Load(archive);
    shipPhysicsDef.Load(archive);
    archive.ReadString(L"MeshName", meshName.GetText(), VEHICLE_TEXT_SIZE);
    archive.ReadString(L"ExhaustParticleSystemName", exhaustParticleSystemName.GetText(), VEHICLE_TEXT_SIZE);
    archive.ReadString(L"ExhaustTrailTextureName", exhaustTrailTextureName.GetText(), VEHICLE_TEXT_SIZE);
    archive.ReadFloat(L"ExhaustTrailWidth", exhaustTrailWidth);
    archive.ReadString(L"AtmosphereEntrySoundID", atmosphereEntrySoundID.GetText(), VEHICLE_TEXT_SIZE);
    archive.ReadString(L"SpaceTravelSoundID", spaceTravelSoundID.GetText(), VEHICLE_TEXT_SIZE);
    renderDef.Load(archive);
}

void EntryVehicleDef::Save(Archive& archive) const
{
    entryVehicleDef.Save(archive);
    rigidBodyDef.Save(archive);
    shipPhysicsDef.Save(archive);
    archive.WriteString(L"MeshName", meshName.GetText(), VEHICLE_TEXT_SIZE);
    archive.WriteString(L"ExhaustParticleSystemName", exhaustParticleSystemName.GetText(), VEHICLE_TEXT_SIZE);
    archive.WriteString(L"ExhaustTrailTextureName", exhaustTrailTextureName.GetText(), VEHICLE_TEXT_SIZE);
    archive.WriteFloat(L"ExhaustTrailWidth", exhaustTrailWidth);
    archive.WriteString(L"AtmosphereEntrySoundID", atmosphereEntrySoundID.GetText(), VEHICLE_TEXT_SIZE);
    archive.WriteString(L"SpaceTravelSoundID", spaceTravelSoundID.GetText(), VEHICLE_TEXT_SIZE);
    renderDef.Save(archive);
}

// The 1 given to IRender samples the basis on every tick: over 100 ticks that makes 100 samples,
// against 2 for debris at 50.
EntryVehicle::EntryVehicle(const EntryVehicleDef& def)
    : Entity(def), IArchive(this), IChild(this), ICheckSum(this), IEntryVehicle(this, &def.entryVehicleDef),
      ILinearVelocity(this), IMesh(this), IMove(this), IMovingSound(this), IRender(this, def.renderDef, 1),
      IRigidBody(this, def.rigidBodyDef), IShipPhysics(this, def.shipPhysicsDef), ISpatial(this),
      ISpatialModification(this), m_AtmosphereEntrySound(def.atmosphereEntrySoundID.GetText()),
      m_SpaceTravelSound(def.spaceTravelSoundID.GetText())
{
    // The exhaust and the trail are drawn by the effect system's ship engines while the vehicle
    // travels and enters the atmosphere; the two loop sounds play through the moving sound.
    m_pMesh = CombatMesh::Acquire(def.meshName.GetText());
}

// Keeps the player's index and not the launcher, so the colour remains known even if the launching
// ship is destroyed on the way.
void EntryVehicle::OnLaunched(const Entity& launcher)
{
    m_LauncherPlayerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&launcher);
}

EntryVehicle::~EntryVehicle()
{
    // Pairs with the Acquire in the constructor, so each vehicle gives back exactly the one hold
    // it took.
    CombatMesh::Release(m_pMesh);
}

// The mesh data is read when first measured: reference entities never are.
float EntryVehicle::GetSpatialRadius() const
{
    // Must come before GetRadius, which measures the loaded data. The arrival distance relies on
    // this too: a radius of 3 makes the vehicle count as arrived within 6.
    CombatMesh::EnsureLoaded(m_pMesh);
    return CombatMesh::GetRadius(m_pMesh);
}

void EntryVehicle::Load(Archive& archive)
{
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IEntryVehicle::Load(archive);
    IMove::Load(archive);
    IRigidBody::Load(archive);
    IShipPhysics::Load(archive);
}

void EntryVehicle::Save(Archive& archive) const
{
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IEntryVehicle::Save(archive);
    IMove::Save(archive);
    IRigidBody::Save(archive);
    IShipPhysics::Save(archive);
}

uint32_t EntryVehicle::GetCheckSum() const
{
    return (CheckSum::FromGalaxyBasis(m_Basis) + IChild::GetCheckSum() + IEntryVehicle::GetCheckSum() +
            IMove::GetCheckSum() + IRigidBody::GetCheckSum() + IShipPhysics::GetCheckSum() +
            ISpatial::GetSpatialCheckSum(this))
        .GetBits();
}

void EntryVehicle::PrintCheckSum(File& file) const
{
    file.Printf(L"EntryVehicle:%d\n", CheckSum(GetCheckSum()).GetValue());
}

EntitySound* EntryVehicle::GetCurrentLoopSound()
{
    // State 0 is the flight through space; any other state plays the entry sound. The pointer
    // refers to a member and is valid only while the vehicle lives.
    return IEntryVehicle::GetEntryState() == 0 ? &m_SpaceTravelSound : &m_AtmosphereEntrySound;
}

} // namespace Yarv
