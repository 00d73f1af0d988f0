/*
 * Carries a strike craft from its definition through saving, summing, death and release. The
 * definition is read once into a FighterDef, and every Fighter built from it keeps a reference to
 * it and reads its numbers there. The mesh is taken in the constructor and given back in the
 * destructor, while weapons go at release or, failing that, in the destructor. Each Load has a
 * Save that handles the same parts in the same order, so the two have to be changed together, and
 * GetCheckSum adds up those same parts.
 */
#include "Kt/Entity/Types/Fighter.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Render/CameraSystem.h"

namespace Yarv
{

// Placeholder: the HUD block after the damage block and the render block last, with the interface
// and the drawing.
void FighterDef::Load(Archive& archive)
{
    attackerDef.Load(archive);
    damageDef.Read(archive);
    hudDef.Load(archive);
    userInterfaceDef.Load(archive);
    fighterDef.Load(archive);
    rigidBodyDef.Load(archive);
    shipPhysicsDef.Load(archive);
    weaponOwnerDef.Load(archive);
    // The text goes straight into the member's own buffer, so the size passed here must match the
    // one the member was declared with; both use MESH_NAME_SIZE.
    archive.ReadString(L"meshName", meshName.GetText(), MESH_NAME_SIZE);
    archive.ReadString(L"exhaustParticleSystemName", exhaustParticleSystemName.GetText(), MESH_NAME_SIZE);
    archive.ReadSingleLine(L"ExplosionName", explosionName);
    archive.ReadString(L"exhaustTrailTextureName", exhaustTrailTextureName.GetText(), MESH_NAME_SIZE);
    archive.ReadFloat(L"exhaustTrailWidth", exhaustTrailWidth);
    archive.ReadString(L"engineSoundID", engineSoundID.GetText(), MESH_NAME_SIZE);
    archive.ReadFloat(L"maxHullPoints", maxHullPoints);
    archive.ReadFloat(L"hullPointRestoreRate", hullPointRestoreRate);
    archive.ReadFloat(L"armorPoints", armorPoints);
    archive.ReadFloat(L"maxMitigation", maxMitigation);
    archive.ReadFloat(L"experiencePointsForDestroying", experiencePointsForDestroying);
    renderDef.Load(archive);
}

void FighterDef::Save(Archive& archive) const
{
    attackerDef.Save(archive);
    damageDef.Write(archive);
    hudDef.Save(archive);
    userInterfaceDef.Save(archive);
    fighterDef.Save(archive);
    rigidBodyDef.Save(archive);
    shipPhysicsDef.Save(archive);
    weaponOwnerDef.Save(archive);
    archive.WriteString(L"meshName", meshName.GetText(), MESH_NAME_SIZE);
    archive.WriteString(L"exhaustParticleSystemName", exhaustParticleSystemName.GetText(), MESH_NAME_SIZE);
    archive.WriteSingleLine(L"ExplosionName", explosionName);
    archive.WriteString(L"exhaustTrailTextureName", exhaustTrailTextureName.GetText(), MESH_NAME_SIZE);
    archive.WriteFloat(L"exhaustTrailWidth", exhaustTrailWidth);
    archive.WriteString(L"engineSoundID", engineSoundID.GetText(), MESH_NAME_SIZE);
    archive.WriteFloat(L"maxHullPoints", maxHullPoints);
    archive.WriteFloat(L"hullPointRestoreRate", hullPointRestoreRate);
    archive.WriteFloat(L"armorPoints", armorPoints);
    archive.WriteFloat(L"maxMitigation", maxMitigation);
    archive.WriteFloat(L"experiencePointsForDestroying", experiencePointsForDestroying);
    renderDef.Save(archive);
}

// The list takes its pieces from def and not from m_Def, because base classes are built before
// members and m_Def is not bound yet while they run. The interfaces are handed pointers into the
// definition, so it has to outlive the fighter.
Fighter::Fighter(const FighterDef& def)
    : Entity(def), IArchive(this), IAttacker(this, &def.attackerDef, true), IBuffContainer(this), IChild(this),
      ICheckSum(this), IDamage(this, def.damageDef), IHUD(this), ILinearVelocity(this), IMesh(this), IMove(this),
      IMovingSound(this), IPlayerOwned(this), IRelease(this), IRender(this, def.renderDef, 10),
      IRigidBody(this, def.rigidBodyDef), IShipPhysics(this, def.shipPhysicsDef), ISpatial(this),
      ISpatialModification(this), IFighter(this, &def.fighterDef), IUserInterface(this),
      IWeaponOwner(this, &def.weaponOwnerDef), m_Def(def), m_EngineSound(def.engineSoundID.GetText())
{
    m_pMesh = CombatMesh::Acquire(def.meshName.GetText());
    m_ExplosionEffect.SetUp(&def.explosionName, this);
}

Fighter::~Fighter()
{
    // A reference fighter keeps weapons of its own; a galaxy's fighter released them already.
    DestroyWeapons(false);
    // Answers the one Acquire in the constructor; nothing in between swaps the mesh.
    CombatMesh::Release(m_pMesh);
}

void Fighter::OnPlayerIndexChanged(int, bool isInitialOwner)
{
    // A fighter's size comes from its mesh, which the simulation reads at once.
    if (isInitialOwner)
    {
        // Later changes of owner skip this, as the mesh depends on the definition alone and stays
        // the same whoever owns the fighter.
        CombatMesh::EnsureLoaded(m_pMesh);
    }
}

void Fighter::OnRelease()
{
    // The destructor calls DestroyWeapons again, so after this call nothing may be left for it to
    // destroy twice.
    DestroyWeapons(true);
    IFighter::ReleaseFighter();
}

bool Fighter::CanTakeDamage() const
{
    return !CombatBuffs::IsPhasedOut(this) && !CombatBuffs::IsRegenerationDisabled(this);
}

// The kill counts for the dealer's holder (a fighter's squad); the squad forgets the fighter and
// counts the loss.
void Fighter::OnDeath(Entity* pDealer)
{
    // Counted whether or not death effects play; only the buffs' reaction below depends on that.
    IStats::AddOne(pDealer, IStats::NumFightersKilled);
    if (ShouldPlayDeathEffects())
    {
        CombatBuffs::OnOwnerDied(this, pDealer);
    }
    // Two checks are needed: the fighter may have no squad at all, and the entity it names must
    // also offer an ISquad part. When either is missing the removal is skipped and the rest of the
    // death goes on.
    Entity* const pSquad = IFighter::GetSquad();
    if (ISquad* const pPart = pSquad != nullptr ? pSquad->GetISquadPtr() : nullptr)
    {
        pPart->RemoveFighter(this, pDealer);
    }
    // A camera that followed the fighter lets it go.
    if (g_CameraSystem.IsStartedUp())
    {
        // Asked only of a camera system that is running, so a game without one can still let
        // fighters die.
        g_CameraSystem.ForgetEntity(this);
    }
}

void Fighter::Load(Archive& archive)
{
    IBuffContainer::Load(archive);
    // The basis is read straight into m_Basis below, past GetBasis, which would otherwise note the
    // change of place. Without these two calls, copies of the fighter's place and size would go on
    // looking current after a load.
    ISpatial::NotePlaceChange();
    ISpatial::NoteSizeChange();
    archive.ReadBlock(L"Basis", m_Basis);
    IAttacker::Load(archive);
    IChild::Load(archive);
    IDamage::Load(archive);
    IFighter::Load(archive);
    IMove::Load(archive);
    IPlayerOwned::Read(archive);
    IRigidBody::Load(archive);
    IShipPhysics::Load(archive);
    IWeaponOwner::Load(archive);
    m_ExplosionEffect.Load(archive);
}

void Fighter::Save(Archive& archive) const
{
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IAttacker::Save(archive);
    IChild::Save(archive);
    IDamage::Save(archive);
    IFighter::Save(archive);
    IMove::Save(archive);
    IPlayerOwned::Write(archive);
    IRigidBody::Save(archive);
    IShipPhysics::Save(archive);
    IWeaponOwner::Save(archive);
    m_ExplosionEffect.Save(archive);
}

uint32_t Fighter::GetCheckSum() const
{
    // The owner part returns plain bits while the others return CheckSum values, so it is wrapped
    // before it joins the sum. A part added to Save belongs here too, or a difference in it
    // between two machines would go unnoticed.
    return (IBuffContainer::GetCheckSum() + CheckSum::FromGalaxyBasis(m_Basis) + IAttacker::GetCheckSum() +
            IChild::GetCheckSum() + IDamage::GetCheckSum() + IFighter::GetCheckSum() + IMove::GetCheckSum() +
            IRigidBody::GetCheckSum() + IWeaponOwner::GetCheckSum() + IShipPhysics::GetCheckSum() +
            CheckSum(IPlayerOwned::GetCheckSum()) + m_ExplosionEffect.GetCheckSumValue())
        .GetBits();
}

void Fighter::PrintCheckSum(File& file) const
{
    // The unsigned sum is cast for %d, so large values print as negative: 4294967295 shows as -1.
    file.Printf(L"Fighter:%d\n", static_cast<int>(GetCheckSum()));
    IMove::PrintCheckSum(file);
}

EntitySound* Fighter::GetCurrentLoopSound()
{
    // Hands out the address of a member, so the pointer is good only as long as the fighter lives.
    return IFighter::IsDocked() ? nullptr : &m_EngineSound;
}

} // namespace Yarv
