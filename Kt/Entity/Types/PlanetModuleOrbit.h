#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IAutoRotate.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChangeMesh.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/ILinearVelocity.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IOrbiter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRelease.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Entity/Interfaces/IUnitSound.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Kt/Render/Effect/FlairEffects.h"

namespace Yarv
{

// What the definitions of the six kinds of orbital planet module share.
class PlanetModuleOrbitDef : public EntityDef
{
public:
    // The other definition blocks of a module (its interface, abilities, damage, HUD, rotation,
    // shields, sounds, effects, render and formation) take their places around the module block as
    // their parts gain keys.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // "ability:0" to "ability:4", "MaxAntiMatter", "AntiMatterRestoreRate" and the damage block
    // (debris and armour), before the module block.
    IAbilityContainerDef abilityContainerDef;
    float maxAntiMatter = 0.0f;
    float antiMatterRestoreRate = 0.0f;
    IDamageDefinition damageDef;
    IPlanetModuleDefinition planetModule;
    IChangeMeshDef<10> changeMeshDef;
    IBuildOverTimeDefinition buildOverTime;
    // "ExplosionName", after the mesh block: the group of the module's death explosion.
    ExplosionEffectDefGroupRef explosionName;
};

// The common base of the six kinds of orbital planet module; never created itself. A module is
// created by its planet's module register, which places it and lists it until it goes.
class PlanetModuleOrbit : public Entity,
                          public IAbilityContainer,
                          public IAntiMatterPool,
                          public IArchive,
                          public IAutoRotate,
                          public IBuildOverTime,
                          public IBuffContainer,
                          public IChangeMesh<10>,
                          public IChild,
                          public ICheckSum,
                          public ICollidable,
                          public IDamage,
                          public IEmpireWindow,
                          public IFormationMember,
                          public IHUD,
                          public ILinearVelocity,
                          public IMainViewIcon,
                          public IMesh,
                          public IOrbiter,
                          public IParent,
                          public IPing,
                          public IPlanetModule,
                          public IPlayerOwned,
                          public IRelease,
                          public IRender,
                          public IScuttle,
                          public IShield,
                          public ISpatial,
                          public ISpatialModification,
                          public IStats,
                          public IUnitSound,
                          public IUserInterface,
                          public IOrder
{
public:
    ~PlanetModuleOrbit() override;

    const IAbilityContainer* GetIAbilityContainerPtr() const override { return this; }
    IAbilityContainer* GetIAbilityContainerPtr() override { return this; }
    const IAntiMatterPool* GetIAntiMatterPoolPtr() const override { return this; }
    IAntiMatterPool* GetIAntiMatterPoolPtr() override { return this; }
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IAutoRotate* GetIAutoRotatePtr() const override { return this; }
    IAutoRotate* GetIAutoRotatePtr() override { return this; }
    const IBuildOverTime* GetIBuildOverTimePtr() const override { return this; }
    IBuildOverTime* GetIBuildOverTimePtr() override { return this; }
    const IBuffContainer* GetIBuffContainerPtr() const override { return this; }
    IBuffContainer* GetIBuffContainerPtr() override { return this; }
    const IChangeMesh<10>* GetIChangeMeshPlanetModulePtr() const override { return this; }
    IChangeMesh<10>* GetIChangeMeshPlanetModulePtr() override { return this; }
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
    // IDamage, IMesh: the death explosion: started at death, played in the death update, hides the mesh on its way.
    ExplosionEffect* GetDeathExplosion() override { return &m_ExplosionEffect; }
    bool IsMeshVisible() const override { return m_ExplosionEffect.IsMeshVisible(); }
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
    const IOrbiter* GetIOrbiterPtr() const override { return this; }
    IOrbiter* GetIOrbiterPtr() override { return this; }
    const IParent* GetIParentPtr() const override { return this; }
    IParent* GetIParentPtr() override { return this; }
    const IPing* GetIPingPtr() const override { return this; }
    IPing* GetIPingPtr() override { return this; }
    const IPlanetModule* GetIPlanetModulePtr() const override { return this; }
    IPlanetModule* GetIPlanetModulePtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const IRelease* GetIReleasePtr() const override { return this; }
    IRelease* GetIReleasePtr() override { return this; }
    const IRender* GetIRenderPtr() const override { return this; }
    IRender* GetIRenderPtr() override { return this; }
    const IScuttle* GetIScuttlePtr() const override { return this; }
    IScuttle* GetIScuttlePtr() override { return this; }
    const IShield* GetIShieldPtr() const override { return this; }
    IShield* GetIShieldPtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }
    const IStats* GetIStatsPtr() const override { return this; }
    IStats* GetIStatsPtr() override { return this; }
    const IUnitSound* GetIUnitSoundPtr() const override { return this; }
    IUnitSound* GetIUnitSoundPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    float GetMinZoomDistance() const override;
    static constexpr float MODULE_MIN_ZOOM_DISTANCE_MULT = 1.25f;
    const IOrder* GetIOrderPtr() const override { return this; }
    IOrder* GetIOrderPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // IAntiMatterPool: the definition's pool, filling only once the module is finished and while its
    // buffs allow.
    float GetBaseMaxAntiMatter() const override { return m_OrbitDef.maxAntiMatter; }
    float GetBaseAntiMatterRestoreRate() const override { return m_OrbitDef.antiMatterRestoreRate; }
    bool CanRegenerateNow() const override;

    // IDamage: the module block's hull, shields and armour; a module mends, is armoured and mitigates
    // only once finished, and is worth experience in proportion to its progress.
    float GetBaseMaxHullPoints() const override;
    float GetBaseMaxShieldPoints() const override;
    float GetBaseHullPointRestoreRate() const override;
    float GetBaseShieldPointRestoreRate() const override;
    float GetBaseArmorPoints() const override;
    float GetBaseMaxMitigation() const override;
    float GetExperiencePointsForDestroying() const override;

    // IOrbiter: a structure in the ring rides its gravity well's turn; an extractor stands on its
    // resource asteroid, which does not, and so stays where it was put.
    bool IsAffectedByGravity() const override { return !IPlanetModule::GetDefinition().IsExtractor(); }

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IRelease
    void OnRelease() override;

    // ISpatial: the module's size is its mesh's bounding radius (0 without a mesh).
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    float GetSpatialRadius() const override;

    // IBuildOverTime
    float GetBaseBuildTime(const Galaxy* pGalaxy) const override;
    float GetBuildTime() const override;
    bool CanProgressConstruction() const override;
    void OnConstructionFinished(int playerIndex) override;

    // Where the module stands and which way it faces.
    const GalaxyBasis& GetBasis() const { return m_Basis; }
    GalaxyBasis& GetBasis() override { return m_Basis; }
    void SetBasis(const GalaxyBasis& basis) { m_Basis = basis; }

    // The module behind an entity; null for an entity that is no planet module.
    static PlanetModuleOrbit* FromEntity(Entity* pEntity);
    static const PlanetModuleOrbit* FromEntity(const Entity* pEntity);

    // IMesh: the mesh of the candidate IChangeMesh chose; none when the definition lists none.
    const Mesh* GetMesh() const override { return m_pMesh; }

protected:
    explicit PlanetModuleOrbit(const PlanetModuleOrbitDef& def);

    // IChangeMesh
    void ChangeMesh(const wchar_t* meshName) override;
    void ReleaseMeshData() override;
    void SetupMeshData(int meshIndex) override;
    void OnBeforeMeshChange() override;

private:
    // A finished module whose definition names a "swapMineType" gives its place to a space mine of
    // that type for its owner and dies without death effects; false when it names none.
    bool SwapForSpaceMine(Galaxy& galaxy);

    const PlanetModuleOrbitDef& m_OrbitDef;
    GalaxyBasis m_Basis;
    Mesh* m_pMesh = nullptr;
    FlairEffects<10> m_FlairEffects{10.0f};
    ExplosionEffect m_ExplosionEffect;
};

} // namespace Yarv
