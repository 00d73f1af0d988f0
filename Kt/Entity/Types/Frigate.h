/*
 * Declares one kind of ship twice over: the values shared by all ships of a design, and the ship
 * itself as a single object that is an entity and also implements each of its parts. The ship
 * keeps only a reference to its definition and reads most base values from it on demand, while
 * place, mesh, level, effects and sounds are its own. Code that holds a plain entity asks for a
 * part through an accessor and gets the ship back as that interface. The level and the mesh are
 * shared by several parts, so a change to either reaches bombing, weapons and size together.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChangeMesh.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IEnvoy.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/ILinearVelocity.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IMovingSound.h"
#include "Kt/Entity/Interfaces/IOrbiter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRelease.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Entity/Interfaces/IUnitSound.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Kt/Render/Effect/FlairEffects.h"
#include "Kt/Sound/EntitySound.h"

namespace Yarv
{

// The shared half of a frigate, made of one definition block per part plus values that belong to
// no block. A Frigate stores a const reference to it, not a copy, so the definition must outlive
// every frigate built from it and must not be moved while one exists.
class FrigateDef : public EntityDef
{
public:
    // Load fills the definition that existing frigates refer to. Values read through m_Def on
    // demand, such as the command points or the antimatter maximum, would change at once for each
    // of those frigates if this ran again.
    void Load(Archive& archive) override;
    // Being const, Save can only write what the definition already holds. A field added to the
    // class needs a place in both Load and Save, or it falls back to its initial value after a
    // round trip.
    void Save(Archive& archive) const override;

    // The blocks are held by value, so they are built and destroyed with the definition, and a
    // pointer to one of them is good only as long as the definition itself is.
    IAttackerDefinition attackerDef;
    IFleetMemberDefinition fleetMemberDef;
    IBombPlanetDefinition bombPlanetDef;
    // The class of this block also supplies LEVEL_COUNT, which sizes weaponSets. The frigate's
    // level is used to pick a set, so a level outside 0 to LEVEL_COUNT - 1 has no set to go with
    // it.
    IFrigateDefinition frigateDef;
    IDamageDefinition damageDef;
    IHUDDefinition hudDef;
    // GetMinZoomDistance multiplies the ship's radius by minZoomDistanceMult from this block, so
    // the nearest camera distance follows the size of the ship and needs no separate value for
    // each mesh.
    IUserInterfaceDef userInterfaceDef{1.5f};
    // One weapon set per frigate level: the file's set, scaled per level when the weapons have levels.
    FixedArray<IWeaponOwnerDefinition, IFrigateDefinition::LEVEL_COUNT> weaponSets;
    // Starts false, so a definition counts as having weapons without levels until something sets
    // this. The two multipliers below belong to the same per-level scaling as the weapon sets
    // above.
    bool hasWeaponLevels = false;
    IFrigateDefinition::LevelValue weaponDamageMult;
    IFrigateDefinition::LevelValue weaponCooldownMult;
    IRigidBodyDefinition rigidBodyDef;
    IShieldDefinition shieldDef;
    IShipPhysicsDefinition shipPhysicsDef;
    ISquadOwnerDefinition squadOwnerDef;
    // This one number decides whether the ship has hangars at all: AreSquadsAvailable tests for
    // more than zero. The initial 0 therefore means none, and a definition with 1 already answers
    // yes.
    int32_t maxNumCommandPoints = 0;
    IUnitSoundDefinition unitSoundDef;
    // The 10 is the same as in the IChangeMesh<10> base of Frigate and in the return type of
    // GetIChangeMeshFrigatePtr. Instances of a template with different numbers are unrelated
    // types, so changing the number here alone would leave the definition and the ship with parts
    // that do not fit each other.
    IChangeMeshDef<10> changeMeshDef;
    FixedString<256> exhaustParticleSystemName;
    ExplosionEffectDefGroupRef explosionName;
    // The three sound names live here once per design, while each frigate has its own EntitySound
    // objects for charging, travel and engine. GetCurrentLoopSound returns a single sound, so one
    // of the three is current at a time.
    FixedString<256> hyperspaceChargingSoundID;
    FixedString<256> hyperspaceTravelSoundID;
    FixedString<256> engineSoundID;
    IFormationMemberDefinition formationMemberDef;
    IAbilityContainerDef abilityContainerDef;
    // Starts at -1 and is handed out unchanged by GetBaseMaxAntiMatter, which neither clamps it
    // nor checks it. A definition that never sets a maximum therefore reports -1 rather than 0,
    // and code that divides by the maximum or compares against it has to allow for that.
    float maxAntiMatter = -1.0f;
    // Works like the maximum above: GetBaseAntiMatterRestoreRate returns it as it stands, so an
    // unset rate reads as -1. Whether the pool may regenerate at a given moment is a separate
    // question, answered by CanRegenerateNow.
    float antiMatterRestoreRate = -1.0f;
    ICargoShipDef cargoShipDef;
    IRenderDefinition renderDef;
    IEnvoyDef envoyDef;
};

// The frigate entity: the smaller, unlevelled ship whose values come from its frigate level. Its
// parts answer their accessors; combat (targets, weapons, damage, bombing, statistics) keeps its
// state here, and the parts that have no behaviour yet take their places as they gain it.
class Frigate : public Entity,
                public IAbilityContainer,
                public IAntiMatterPool,
                public IArchive,
                public IAttacker,
                public IBombPlanet,
                public IBuffContainer,
                public ICargoShip,
                public IChangeMesh<10>,
                public IChild,
                public ICheckSum,
                public ICollidable,
                public IDamage,
                public IEmpireWindow,
                public IFleetMember,
                public IFormationMember,
                public IFrigate,
                public IHUD,
                public IHyperspace,
                public ILinearVelocity,
                public IMainViewIcon,
                public IMesh,
                public IMissionRosterMember,
                public IModuleConstructor,
                public IMove,
                public IMovingSound,
                public IOrbiter,
                public IParent,
                public IPing,
                public IPlayerOwned,
                public IRelease,
                public IRender,
                public IRigidBody,
                public IScuttle,
                public IShield,
                public IShipPhysics,
                public ISpatial,
                public ISpatialModification,
                public IStats,
                public ISquadOwner,
                public IUnitSound,
                public IUserInterface,
                public IOrder,
                public IWeaponOwner,
                public IEnvoy
{
public:
    explicit Frigate(const FrigateDef& def);
    ~Frigate() override;

    // IAntiMatterPool
    float GetBaseMaxAntiMatter() const override { return m_Def.maxAntiMatter; }
    float GetBaseAntiMatterRestoreRate() const override { return m_Def.antiMatterRestoreRate; }
    bool CanRegenerateNow() const override;

    const IAbilityContainer* GetIAbilityContainerPtr() const override { return this; }
    IAbilityContainer* GetIAbilityContainerPtr() override { return this; }
    const IAntiMatterPool* GetIAntiMatterPoolPtr() const override { return this; }
    IAntiMatterPool* GetIAntiMatterPoolPtr() override { return this; }
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IAttacker* GetIAttackerPtr() const override { return this; }
    IAttacker* GetIAttackerPtr() override { return this; }
    const IBombPlanet* GetIBombPlanetPtr() const override { return this; }
    IBombPlanet* GetIBombPlanetPtr() override { return this; }
    const IBuffContainer* GetIBuffContainerPtr() const override { return this; }
    IBuffContainer* GetIBuffContainerPtr() override { return this; }
    const ICargoShip* GetICargoShipPtr() const override { return this; }
    ICargoShip* GetICargoShipPtr() override { return this; }
    const IChangeMesh<10>* GetIChangeMeshFrigatePtr() const override { return this; }
    IChangeMesh<10>* GetIChangeMeshFrigatePtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const ICollidable* GetICollidablePtr() const override { return this; }
    ICollidable* GetICollidablePtr() override { return this; }
    const IDamage* GetIDamagePtr() const override { return this; }
    IDamage* GetIDamagePtr() override { return this; }
    const IEmpireWindow* GetIEmpireWindowPtr() const override { return this; }
    IEmpireWindow* GetIEmpireWindowPtr() override { return this; }
    const IFleetMember* GetIFleetMemberPtr() const override { return this; }
    IFleetMember* GetIFleetMemberPtr() override { return this; }
    const IFormationMember* GetIFormationMemberPtr() const override { return this; }
    IFormationMember* GetIFormationMemberPtr() override { return this; }
    const IFrigate* GetIFrigatePtr() const override { return this; }
    IFrigate* GetIFrigatePtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }
    const IHyperspace* GetIHyperspacePtr() const override { return this; }
    IHyperspace* GetIHyperspacePtr() override { return this; }
    const ILinearVelocity* GetILinearVelocityPtr() const override { return this; }
    ILinearVelocity* GetILinearVelocityPtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const override;
    bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const override;
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
    const IMissionRosterMember* GetIMissionRosterMemberPtr() const override { return this; }
    IMissionRosterMember* GetIMissionRosterMemberPtr() override { return this; }
    const IModuleConstructor* GetIModuleConstructorPtr() const override { return this; }
    IModuleConstructor* GetIModuleConstructorPtr() override { return this; }
    const IMove* GetIMovePtr() const override { return this; }
    IMove* GetIMovePtr() override { return this; }
    const IMovingSound* GetIMovingSoundPtr() const override { return this; }
    IMovingSound* GetIMovingSoundPtr() override { return this; }
    const IOrbiter* GetIOrbiterPtr() const override { return this; }
    IOrbiter* GetIOrbiterPtr() override { return this; }
    const IParent* GetIParentPtr() const override { return this; }
    IParent* GetIParentPtr() override { return this; }
    const IPing* GetIPingPtr() const override { return this; }
    IPing* GetIPingPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const IRelease* GetIReleasePtr() const override { return this; }
    IRelease* GetIReleasePtr() override { return this; }
    const IRender* GetIRenderPtr() const override { return this; }
    IRender* GetIRenderPtr() override { return this; }
    const IRigidBody* GetIRigidBodyPtr() const override { return this; }
    IRigidBody* GetIRigidBodyPtr() override { return this; }
    const IScuttle* GetIScuttlePtr() const override { return this; }
    IScuttle* GetIScuttlePtr() override { return this; }
    const IShield* GetIShieldPtr() const override { return this; }
    IShield* GetIShieldPtr() override { return this; }
    const IShipPhysics* GetIShipPhysicsPtr() const override { return this; }
    IShipPhysics* GetIShipPhysicsPtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }
    const IStats* GetIStatsPtr() const override { return this; }
    IStats* GetIStatsPtr() override { return this; }
    const ISquadOwner* GetISquadOwnerPtr() const override { return this; }
    ISquadOwner* GetISquadOwnerPtr() override { return this; }
    const IUnitSound* GetIUnitSoundPtr() const override { return this; }
    IUnitSound* GetIUnitSoundPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    float GetMinZoomDistance() const override
    {
        // The distance grows in step with the ship: a radius of 200 and a multiplier of 1.5 give
        // 300. The radius is asked for on each call, so a changed radius needs no update here.
        return GetSpatialRadius() * m_Def.userInterfaceDef.minZoomDistanceMult;
    }
    const IOrder* GetIOrderPtr() const override { return this; }
    IOrder* GetIOrderPtr() override { return this; }
    const IWeaponOwner* GetIWeaponOwnerPtr() const override { return this; }
    IWeaponOwner* GetIWeaponOwnerPtr() override { return this; }
    const IEnvoy* GetIEnvoyPtr() const override { return this; }
    IEnvoy* GetIEnvoyPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // IOrbiter
    bool IsAffectedByGravity() const override { return false; }

    // IModuleConstructor: a frigate constructs modules when its definition lists that role.
    bool CanConstructModules() const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IRelease
    void OnRelease() override;

    // ISquadOwner: a frigate has hangars when its definition gives it command points.
    bool AreSquadsAvailable() const override { return m_Def.maxNumCommandPoints > 0; }
    bool CanBuildSquads() const override;
    int GetCommandPoints() const override;
    float GetFighterBuildRateMultiplier() const override;
    float GetExtraFightersPerSquad() const override;

    // ISpatial, ISpatialModification
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    float GetSpatialRadius() const final;
    const Mesh* const* GetRadiusMeshMember() const override { return &m_pMesh; }
    // A place change, noted for the copies of ships' places (ISpatial::GetPlaceChangeCount).
    GalaxyBasis& GetBasis() override
    {
        // The note is made before the caller has written anything, because the method hands out a
        // writable reference and cannot see what is done with it. Each call counts as a change,
        // even when the caller only reads. Code that just needs the place should use
        // GetSpatialBasis, which notes nothing and so does not make the copies of ships' places
        // look out of date.
        ISpatial::NotePlaceChange();
        // A write made later through a kept reference is not noted again. Call GetBasis afresh for
        // each change rather than storing its result, or the count can stay the same while the
        // ship has moved.
        return m_Basis;
    }

    // ICollidable: a ship using a targeted ability that need not face its target takes part in no
    // collision test as the tested one.
    bool IsCollisionEnabled(const Entity* pOther) const override { return IOrder::NeedsToFaceTarget(); }

    // IMesh: the mesh whose bounding radius is the ship's size.
    const Mesh* GetMesh() const override { return m_pMesh; }

    // The frigate level, 0 to 2, and with it the level's weapon set.
    int GetFrigateLevel() const { return m_Level; }
    void SetFrigateLevel(int level);

    // IBombPlanet
    int GetBombingLevel() const override { return m_Level; }

    // IDamage
    bool CanTakeDamage() const override;
    float GetBaseMaxHullPoints() const override;
    float GetBaseMaxShieldPoints() const override;
    float GetBaseHullPointRestoreRate() const override;
    float GetBaseShieldPointRestoreRate() const override;
    float GetBaseArmorPoints() const override;
    float GetBaseMaxMitigation() const override;
    float GetExperiencePointsForDestroying() const override;
    void OnDeath(Entity* pDealer) override;
    // The death explosion: started at death, played in the death update, hides the mesh on its way.
    ExplosionEffect* GetDeathExplosion() override { return &m_ExplosionEffect; }
    bool IsMeshVisible() const override { return m_ExplosionEffect.IsMeshVisible(); }
    bool ShowsPersistentDamageEffects() const override { return true; }

    // IWeaponOwner
    const Mesh* GetWeaponPointsMesh() const override { return m_pMesh; }

    // IBombPlanet
    const Mesh* GetBombPointsMesh() const override { return m_pMesh; }

protected:
    // IPlayerOwned
    void OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner) override;

    // IChangeMesh
    void ChangeMesh(const wchar_t* meshName) override;
    void ReleaseMeshData() override;
    void SetupMeshData(int meshIndex) override;
    void OnBeforeMeshChange() override;

    // IMovingSound: the jump's charge, the jump or the engine.
    EntitySound* GetCurrentLoopSound() override;

private:
    const FrigateDef& m_Def;
    GalaxyBasis m_Basis;
    // The mesh of the candidate IChangeMesh chose.
    Mesh* m_pMesh = nullptr;
    FlairEffects<10> m_FlairEffects{10.0f};
    ExplosionEffect m_ExplosionEffect;
    int32_t m_Level = 0;
    EntitySound m_HyperspaceChargingSound;
    EntitySound m_HyperspaceTravelSound;
    EntitySound m_EngineSound;
};

} // namespace Yarv
