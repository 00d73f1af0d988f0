/*
 * Declares the definition shared by fighters of one type and the fighter entity that joins its
 * many interface parts into one object. Other code starts from an Entity and asks it for a part
 * through the Get...Ptr methods, which here answer with the fighter itself. What varies by type
 * comes from m_Def, what varies by fighter sits in the few private members and in the interface
 * bases. Size, zoom distance and arrival distance all follow from the mesh's radius, so a
 * different mesh changes them together.
 */
#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/ILinearVelocity.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IMovingSound.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRelease.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Kt/Sound/EntitySound.h"

namespace Yarv
{

// Plain data filled by Load and then read through const references held by the fighters. The
// layout of the file follows the order of calls in Load and Save, not the order of the members
// here.
class FighterDef : public EntityDef
{
public:
    // Serves both as the capacity of the fixed strings below and as the size given to the archive,
    // which keeps the two from drifting apart.
    static constexpr int MESH_NAME_SIZE = 256;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IAttackerDefinition attackerDef;
    IDamageDefinition damageDef;
    IHUDDefinition hudDef;
    IUserInterfaceDef userInterfaceDef{5.0f};
    IFighterDefinition fighterDef;
    IRigidBodyDefinition rigidBodyDef;
    IShipPhysicsDefinition shipPhysicsDef;
    IWeaponOwnerDefinition weaponOwnerDef;
    // The mesh is acquired by this name when a fighter is constructed, so changing it later does
    // not touch fighters that already exist.
    FixedString<MESH_NAME_SIZE> meshName;
    FixedString<MESH_NAME_SIZE> exhaustParticleSystemName;
    ExplosionEffectDefGroupRef explosionName;
    FixedString<MESH_NAME_SIZE> exhaustTrailTextureName;
    float exhaustTrailWidth = 0.0f;
    FixedString<MESH_NAME_SIZE> engineSoundID;
    // This and the next three are base values: the GetBase methods of Fighter return them as they
    // stand, with no level or modifier applied there.
    float maxHullPoints = 0.0f;
    float hullPointRestoreRate = 0.0f;
    float armorPoints = 0.0f;
    float maxMitigation = 0.0f;
    float experiencePointsForDestroying = 0.0f;
    IRenderDefinition renderDef;
};

// The fighter entity: one strike craft of a squad. It flies, shoots and dies on its own, and is
// selected, ordered and counted through its squad.
class Fighter : public Entity,
                public IArchive,
                public IAttacker,
                public IBuffContainer,
                public IChild,
                public ICheckSum,
                public IDamage,
                public IHUD,
                public ILinearVelocity,
                public IMesh,
                public IMove,
                public IMovingSound,
                public IPlayerOwned,
                public IRelease,
                public IRender,
                public IRigidBody,
                public IShipPhysics,
                public ISpatial,
                public ISpatialModification,
                public IFighter,
                public IUserInterface,
                public IWeaponOwner
{
public:
    // Keeps a reference to def and passes parts of it on by address, so the argument must not be a
    // temporary.
    explicit Fighter(const FighterDef& def);
    ~Fighter() override;

    // Returning this converts it to the matching base part, whose address can differ from that of
    // the Entity. Callers therefore have to come through these methods and not cast an Entity
    // pointer by force. An interface added to the base list needs such a pair as well, or it
    // cannot be reached this way.
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IAttacker* GetIAttackerPtr() const override { return this; }
    IAttacker* GetIAttackerPtr() override { return this; }
    const IBuffContainer* GetIBuffContainerPtr() const override { return this; }
    IBuffContainer* GetIBuffContainerPtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IDamage* GetIDamagePtr() const override { return this; }
    IDamage* GetIDamagePtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }
    const ILinearVelocity* GetILinearVelocityPtr() const override { return this; }
    ILinearVelocity* GetILinearVelocityPtr() override { return this; }
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
    const IMove* GetIMovePtr() const override { return this; }
    IMove* GetIMovePtr() override { return this; }
    const IMovingSound* GetIMovingSoundPtr() const override { return this; }
    IMovingSound* GetIMovingSoundPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const IRelease* GetIReleasePtr() const override { return this; }
    IRelease* GetIReleasePtr() override { return this; }
    const IRender* GetIRenderPtr() const override { return this; }
    IRender* GetIRenderPtr() override { return this; }
    const IRigidBody* GetIRigidBodyPtr() const override { return this; }
    IRigidBody* GetIRigidBodyPtr() override { return this; }
    const IShipPhysics* GetIShipPhysicsPtr() const override { return this; }
    IShipPhysics* GetIShipPhysicsPtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }
    const IFighter* GetIFighterPtr() const override { return this; }
    IFighter* GetIFighterPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    float GetMinZoomDistance() const override
    {
        // Scales with the craft, so large and small meshes stop the camera at a like framing: a
        // radius of 20 with a multiplier of 3 gives 60.
        return GetSpatialRadius() * m_Def.userInterfaceDef.minZoomDistanceMult;
    }
    const IWeaponOwner* GetIWeaponOwnerPtr() const override { return this; }
    IWeaponOwner* GetIWeaponOwnerPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // ISpatial, ISpatialModification
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    // A place change, noted for the copies of ships' places (ISpatial::GetPlaceChangeCount).
    GalaxyBasis& GetBasis() override
    {
        // Each call counts as a change, even when the caller only reads, so reading belongs to
        // GetSpatialBasis. The note is made before the caller writes, so a reference kept and
        // written later goes unnoticed; ask again for each change.
        ISpatial::NotePlaceChange();
        return m_Basis;
    }

    // IMesh, ISpatial: the mesh's bounding radius is the fighter's size.
    const Mesh* GetMesh() const override { return m_pMesh; }
    // Marked final, so no derived class can give a size that disagrees with the mesh.
    float GetSpatialRadius() const final { return CombatMesh::GetRadius(m_pMesh); }
    // Gives the address of the pointer and not the mesh, so a holder follows whatever m_pMesh
    // points to at the time. It must not be kept beyond the fighter's life.
    const Mesh* const* GetRadiusMeshMember() const override { return &m_pMesh; }

    // IShipPhysics: fighters count as there at twice their size.
    float GetDestinationReachedDistance() const override { return 2.0f * GetSpatialRadius(); }

    // IRelease
    void OnRelease() override;

    // IAttacker: a fighter attacks its squad's target (one fighter of it, when that is a squad).
    const Entity* AcquireTargetsHook(EntityList&, AttackerFactsSlot&) override
    {
        // Both arguments are left unused. The target is set as an effect of this call, and the
        // null below means only that there is no entity to hand back, not that the search found
        // nothing.
        ChooseSquadMemberTarget();
        return nullptr;
    }
    // Goes with the hook above: it ignores the candidate list, so there is nothing in it to fill
    // the weapon banks from.
    bool FillsBanksFromCandidates() const override { return false; }

protected:
    // IDamage: fighters have no shields.
    bool CanTakeDamage() const override;
    // Read from the definition on each call, so nothing about these limits needs saving with the
    // fighter.
    float GetBaseMaxHullPoints() const override { return m_Def.maxHullPoints; }
    float GetBaseHullPointRestoreRate() const override { return m_Def.hullPointRestoreRate; }
    float GetBaseArmorPoints() const override { return m_Def.armorPoints; }
    float GetBaseMaxMitigation() const override { return m_Def.maxMitigation; }
    float GetExperiencePointsForDestroying() const override { return m_Def.experiencePointsForDestroying; }
    void OnDeath(Entity* pDealer) override;
    // The death explosion: started at death, played in the death update, hides the mesh on its way.
    ExplosionEffect* GetDeathExplosion() override { return &m_ExplosionEffect; }
    // The explosion alone decides this, so there is no separate flag that could fall out of step
    // with it.
    bool IsMeshVisible() const override { return m_ExplosionEffect.IsMeshVisible(); }

    // IPlayerOwned
    void OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner) override;

    // IMovingSound: none while docked, else the engine.
    EntitySound* GetCurrentLoopSound() override;

private:
    // Not owned. Being a reference it cannot be rebound, which also rules out assigning one
    // fighter to another.
    const FighterDef& m_Def;
    // Position and orientation, saved as one block and summed. Outside code gets write access only
    // through GetBasis.
    GalaxyBasis m_Basis;
    // Acquired in the constructor and released in the destructor; a copy of this pointer does not
    // extend its life.
    Mesh* m_pMesh = nullptr;
    // Part of the simulated state: it is saved, loaded and summed with the fighter, unlike the
    // engine sound.
    ExplosionEffect m_ExplosionEffect;
    EntitySound m_EngineSound;
};

} // namespace Yarv
