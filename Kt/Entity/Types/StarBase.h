/*
 * Declares the star base's definition and the entity built from it. The definition is filled from
 * an archive and then shared: StarBase keeps a reference to it and hands its sections to the
 * interface bases that work with them. Those bases call back through virtual methods, and StarBase
 * answers most figures through one private helper that sums an upgrade property. The GetI...Ptr
 * overrides let code holding a plain Entity reach a given interface. The mesh, basis and effects
 * are held by StarBase itself, and the bases see them through its overrides.
 */
#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IAutoRotate.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChangeMesh.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/ICultureRepel.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/ILinearVelocity.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IName.h"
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
#include "Kt/Entity/Interfaces/IShipBuilderFactory.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Entity/Interfaces/ITradePort.h"
#include "Kt/Entity/Interfaces/IUnitSound.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Kt/Render/Effect/FlairEffects.h"

namespace Yarv
{

// The data shared by star bases of one kind, with a section for each interface that needs
// settings. StarBase holds a reference to it, and some of its bases are given pointers to single
// sections, so a definition must stay alive and in place for as long as a star base uses it.
// Declaration order is not quite archive order; Load and Save set the latter.
class StarBaseDef : public EntityDef
{
public:
    // Fills the sections one after another, each through its own reader. It should run before a
    // StarBase is constructed from the definition, since the constructor already uses the mesh
    // candidates and the explosion name.
    void Load(Archive& archive) override;
    // Writes the sections in the order Load reads them. A new field needs a line in both methods,
    // or its value is lost between saving and loading.
    void Save(Archive& archive) const override;

    // Passed to IAbilityContainer by address, so the section must not move while a star base
    // exists.
    IAbilityContainerDef abilityContainerDef;
    // Handed to IAttacker by address. The damage multiplier is not taken from here but from
    // GetDamageMultiplier, which combines upgrades and research.
    IAttackerDefinition attackerDef;
    // Goes through Read and Write instead of Load and Save. The hull, armor and restore figures
    // that StarBase reports to IDamage are upgrade sums, so changing this section does not alter
    // those.
    IDamageDefinition damageDef;
    // Loaded and saved with the rest, but not passed to IHUD by the StarBase constructor.
    IHUDDefinition hudDef;
    // The 1.25 is given at construction, before Load runs. IUserInterface does not receive this
    // section from the constructor; GetMinZoomDistance reads its multiplier through m_Def.
    IUserInterfaceDef userInterfaceDef{1.25f};
    // Passed by address to IWeaponOwner, the last base to be constructed. Extra targets per bank
    // come from the owner's research and are answered by StarBase.
    IWeaponOwnerDefinition weaponOwnerDef;
    // Passed by address to IShield. The shield maximum, restore rate and mitigation are answered
    // by StarBase from upgrade sums.
    IShieldDefinition shieldDef;
    // Passed by address to ISquadOwner. How many squads a base may have is not fixed here:
    // GetCommandPoints works it out from upgrades and bonus squads.
    ISquadOwnerDefinition squadOwnerDef;
    // StarBase reads three things from this section itself: the research prerequisites that can
    // hold up construction, the experience for destroying the base, and the main view icon.
    IStarBaseDef starBaseDef;
    // The 25 must agree with the IChangeMesh<25> base, which takes the address of this section;
    // another size would be a different type and would not compile. The section may list no mesh,
    // in which case the constructor falls back to the mesh named after the definition.
    IChangeMeshDef<25> changeMeshDef;
    // Passed by address to IUnitSound when the star base is constructed.
    IUnitSoundDefinition unitSoundDef;
    // Declared before the explosion name but archived after it. IFormationMember gets its address,
    // and a star base leaves its formation both on death and on release.
    IFormationMemberDefinition formationMemberDef;
    // Archived as a single line under the key ExplosionName. The explosion effect is set up with
    // the address of this field, not with a separate text, so it has to outlive the effect.
    ExplosionEffectDefGroupRef explosionName;
    // Given to IRender during construction. Whether the mesh is drawn at all is decided elsewhere,
    // by the death explosion through IsMeshVisible.
    IRenderDefinition renderDef;
    // Holds no switch that StarBase consults to turn trade on: IsTradeActive asks for finished
    // construction and a positive income rate from upgrades.
    ITradePortDefinition tradePortDef;
    // Its base build time is the starting point for two results: GetBuildTime scales it by
    // upgrades and game speed, while GetScuttleTime takes a share of the unscaled value. Changing
    // it moves both.
    IBuildOverTimeDefinition buildOverTimeDef;
    // Given to IAutoRotate at construction. Star bases save no state for that part, as StarBase's
    // Load and Save have no entry for it.
    IAutoRotateDef autoRotateDef;
    // Given to IShipPhysics, whose running state is saved with each star base, apart from these
    // shared settings.
    IShipPhysicsDefinition shipPhysicsDef;
    // Given to IRigidBody at construction. As with the ship physics, the settings live here once
    // while each star base archives its own state.
    IRigidBodyDefinition rigidBodyDef;
};

// A player's fortress at a gravity well, deployed by a constructor and built over time; every
// figure of it (hull, shields, weapons, hangars, trade, culture) comes from its upgrades.
class StarBase : public Entity,
                 public IAbilityContainer,
                 public IAntiMatterPool,
                 public IArchive,
                 public IAttacker,
                 public IAutoRotate,
                 public IBuildOverTime,
                 public IBuffContainer,
                 public IBuildEffectHolder,
                 public IChangeMesh<25>,
                 public IChild,
                 public ICheckSum,
                 public ICollidable,
                 public ICultureRepel,
                 public IDamage,
                 public IEmpireWindow,
                 public IFormationMember,
                 public IHUD,
                 public ILinearVelocity,
                 public IMainViewIcon,
                 public IMesh,
                 public IMove,
                 public IName,
                 public IOrbiter,
                 public IParent,
                 public IPing,
                 public IPlayerOwned,
                 public IRelease,
                 public IRender,
                 public IRigidBody,
                 public IScuttle,
                 public IShield,
                 public IShipBuilderFactory,
                 public IShipPhysics,
                 public ISpatial,
                 public ISpatialModification,
                 public IStarBase,
                 public IStats,
                 public ISquadOwner,
                 public ITradePort,
                 public IUnitSound,
                 public IUserInterface,
                 public IOrder,
                 public IWeaponOwner
{
public:
    explicit StarBase(const StarBaseDef& def);
    ~StarBase() override;

    const IAbilityContainer* GetIAbilityContainerPtr() const override { return this; }
    IAbilityContainer* GetIAbilityContainerPtr() override { return this; }
    const IAntiMatterPool* GetIAntiMatterPoolPtr() const override { return this; }
    IAntiMatterPool* GetIAntiMatterPoolPtr() override { return this; }
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IAttacker* GetIAttackerPtr() const override { return this; }
    IAttacker* GetIAttackerPtr() override { return this; }
    const IAutoRotate* GetIAutoRotatePtr() const override { return this; }
    IAutoRotate* GetIAutoRotatePtr() override { return this; }
    const IBuildOverTime* GetIBuildOverTimePtr() const override { return this; }
    IBuildOverTime* GetIBuildOverTimePtr() override { return this; }
    const IBuffContainer* GetIBuffContainerPtr() const override { return this; }
    IBuffContainer* GetIBuffContainerPtr() override { return this; }
    const IBuildEffectHolder* GetIBuildEffectHolderPtr() const override { return this; }
    IBuildEffectHolder* GetIBuildEffectHolderPtr() override { return this; }
    const IChangeMesh<25>* GetIChangeMeshStarBasePtr() const override { return this; }
    IChangeMesh<25>* GetIChangeMeshStarBasePtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const ICollidable* GetICollidablePtr() const override { return this; }
    ICollidable* GetICollidablePtr() override { return this; }
    const ICultureRepel* GetICultureRepelPtr() const override { return this; }
    ICultureRepel* GetICultureRepelPtr() override { return this; }
    const IDamage* GetIDamagePtr() const override { return this; }
    IDamage* GetIDamagePtr() override { return this; }
    const IEmpireWindow* GetIEmpireWindowPtr() const override { return this; }
    IEmpireWindow* GetIEmpireWindowPtr() override { return this; }
    const IFormationMember* GetIFormationMemberPtr() const override { return this; }
    IFormationMember* GetIFormationMemberPtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }
    const ILinearVelocity* GetILinearVelocityPtr() const override { return this; }
    ILinearVelocity* GetILinearVelocityPtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const override;
    bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const override;
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
    const IMove* GetIMovePtr() const override { return this; }
    IMove* GetIMovePtr() override { return this; }
    const IName* GetINamePtr() const override { return this; }
    IName* GetINamePtr() override { return this; }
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
    const IShipBuilderFactory* GetIShipBuilderFactoryPtr() const override { return this; }
    IShipBuilderFactory* GetIShipBuilderFactoryPtr() override { return this; }
    // A star base builds for its owner wherever it stands, at the pace of its upgrades.
    bool RequiresBuilderOwnership() const override { return false; }
    float GetBuildTimeScalar() const override;
    const IShipPhysics* GetIShipPhysicsPtr() const override { return this; }
    IShipPhysics* GetIShipPhysicsPtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }
    const IStarBase* GetIStarBasePtr() const override { return this; }
    IStarBase* GetIStarBasePtr() override { return this; }
    const IStats* GetIStatsPtr() const override { return this; }
    IStats* GetIStatsPtr() override { return this; }
    const ISquadOwner* GetISquadOwnerPtr() const override { return this; }
    ISquadOwner* GetISquadOwnerPtr() override { return this; }
    const ITradePort* GetITradePortPtr() const override { return this; }
    ITradePort* GetITradePortPtr() override { return this; }
    const IUnitSound* GetIUnitSoundPtr() const override { return this; }
    IUnitSound* GetIUnitSoundPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    float GetMinZoomDistance() const override
    {
        // The closest zoom grows with the mesh: a radius of 400 and a multiplier of 1.5 keep the
        // camera at 600. The radius comes from IMesh, so the distance follows when an upgrade or a
        // load changes the mesh.
        return GetSpatialRadius() * m_Def.userInterfaceDef.minZoomDistanceMult;
    }
    const IOrder* GetIOrderPtr() const override { return this; }
    IOrder* GetIOrderPtr() override { return this; }
    const IWeaponOwner* GetIWeaponOwnerPtr() const override { return this; }
    IWeaponOwner* GetIWeaponOwnerPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // IName: the rename window keeps these names short enough for the HUD.
    int GetMaxNameLength() const override { return 13; }

    // IOrbiter: a structure rides its gravity well's turn.
    bool IsAffectedByGravity() const override { return true; }

    // IAntiMatterPool
    float GetBaseMaxAntiMatter() const override;
    float GetBaseAntiMatterRestoreRate() const override;
    bool CanRegenerateNow() const override { return CanTakeDamage(); }
    // Its upgrades give the maximum; a loaded star base joins the pools before its upgrades are linked.
    bool HasAntiMatterCapacity() const override { return true; }

    // IBuildOverTime
    float GetBaseBuildTime(const Galaxy* pGalaxy) const override;
    float GetBuildTime() const override;
    bool CanProgressConstruction() const override;
    void OnConstructionFinished(int playerIndex) override;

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

    // ICultureRepel
    float GetBaseCultureRepelRate() const override;

    // ITradePort
    float GetBaseTradeIncomeRate() const override;
    bool IsTradeActive() const override;

    // IWeaponOwner
    float GetDamageMultiplier() const override;
    float GetExtraTargetsPerBank() const override;
    const Mesh* GetWeaponPointsMesh() const override { return m_pMesh; }

    // IScuttle: nothing to take apart while unfinished.
    float GetScuttleTime() const override;

    // IPlayerOwned
    void OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner) override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IRelease
    void OnRelease() override;

    // ISquadOwner: the hangars' size comes from the upgrades.
    bool AreSquadsAvailable() const override { return true; }
    bool CanBuildSquads() const override;
    int GetCommandPoints() const override;
    float GetExtraFightersPerSquad() const override;

    // ISpatial, ISpatialModification
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    GalaxyBasis& GetBasis() override { return m_Basis; }

    // ICollidable: a star base using a targeted ability that need not face its target takes part
    // in no collision test as the tested one.
    bool IsCollisionEnabled(const Entity* pOther) const override { return IOrder::NeedsToFaceTarget(); }

    // IMesh, ISpatial: the mesh's bounding radius is the star base's size.
    const Mesh* GetMesh() const override { return m_pMesh; }
    float GetSpatialRadius() const override { return IMesh::GetMeshRadius(); }

protected:
    // IChangeMesh
    void ChangeMesh(const wchar_t* meshName) override;
    void ReleaseMeshData() override;
    void SetupMeshData(int meshIndex) override;
    void OnBeforeMeshChange() override;

private:
    float GetUpgradeSum(StarBaseUpgradePropertyType::Enum type) const
    {
        // The one path by which StarBase reads its upgrades, so a change here reaches hull,
        // shields, armor, antimatter, trade, culture, squads, weapon damage and frigate build rate
        // at once. Callers must accept a sum of 0: GetBuildTimeScalar tests for it before
        // dividing, and IsTradeActive takes it to mean no trade. The sum is not kept, so each call
        // asks IStarBase again and sees its current upgrades; after OnRelease has released them it
        // should no longer be relied on.
        return IStarBase::GetUpgradePropertyValue(type, false);
    }
    float GetOwnerResearchModifier(ResearchFloatModifierType::Enum type) const;

    const StarBaseDef& m_Def;
    GalaxyBasis m_Basis;
    // The mesh of the candidate IChangeMesh chose.
    Mesh* m_pMesh = nullptr;
    FlairEffects<25> m_FlairEffects{10.0f};
    ExplosionEffect m_ExplosionEffect;
};

} // namespace Yarv
