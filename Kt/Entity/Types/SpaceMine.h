/*
 * Declares the shared tuning values of a kind of mine and the mine entity that reads them. The
 * entity is put together from interface bases, and it hands itself out through a pair of pointer
 * getters for each, so callers holding an Entity reach a capability by asking for it. Hull, shield
 * and armour figures come straight from the definition, while the basis, mesh pointer, flair and
 * explosion belong to the single mine. At death the explosion object links two answers: it is what
 * the damage side is given to play, and it also decides whether the mesh still shows.
 */
#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/ILinearVelocity.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbiter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IUnitSound.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Kt/Render/Effect/FlairEffects.h"

namespace Yarv
{

// A forward declaration is enough here because the mine stores just a pointer; code that looks
// inside the mesh needs the full type.
class Mesh;

// A mine's damage, looks, hunting and scuttling, and its hull, shield, armour and antimatter
// values, which take no levels.
class SpaceMineDef : public EntityDef
{
public:
    using AssetName = FixedString<256>;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The blocks are held by value, so each lives exactly as long as the definition, and a pointer
    // or reference into one must not outlast it.
    IAbilityContainerDef abilityContainerDef;
    IDamageDefinition damageDef;
    IHUDDefinition hudDef;
    AssetName picture;
    AssetName mainViewIcon;
    // GetMinZoomDistance multiplies the mine's spatial radius by the minZoomDistanceMult of this
    // block, so the limit follows the size of the mine.
    IUserInterfaceDef userInterfaceDef{1.25f};
    AssetName meshName;
    // The flair of the mine's mesh, shared by every mine of the kind.
    mutable FlairEffectsDef<1> flairEffectsDef;
    ISpaceMineDef spaceMineDef;
    ExplosionEffectDefGroupRef explosionName;
    IRenderDefinition renderDef;
    IRigidBodyDefinition rigidBodyDef;
    IShipPhysicsDefinition shipPhysicsDef;
    IUnitSoundDefinition unitSoundDef;
    // Points and rates start at zero, so a definition that has not been filled describes a mine
    // without hull, shield, armour or regrowth. The getters in SpaceMine return these numbers
    // unscaled.
    float maxHullPoints = 0.0f;
    float hullPointRestoreRate = 0.0f;
    float maxShieldPoints = 0.0f;
    float shieldPointRestoreRate = 0.0f;
    float maxShieldMitigation = 0.0f;
    float armorPoints = 0.0f;
    float experiencePointsForDestroying = 0.0f;
    float baseMaxAntiMatter = 0.0f;
    float baseAntiMatterRestoreRate = 0.0f;
};

// A mine in a gravity well: placed and sized by its mesh, it never moves by itself between hunts,
// takes damage through its shields and hull like a ship, and explodes into debris when destroyed
// without crediting its killer with a kill.
class SpaceMine : public Entity,
                  public IAbilityContainer,
                  public IAntiMatterPool,
                  public IArchive,
                  public IBuffContainer,
                  public IChild,
                  public ICheckSum,
                  public IDamage,
                  public IEmpireWindow,
                  public IHUD,
                  public ILinearVelocity,
                  public IMainViewIcon,
                  public IMesh,
                  public IMove,
                  public IOrbiter,
                  public IPlayerOwned,
                  public IRender,
                  public IRigidBody,
                  public IScuttle,
                  public IShipPhysics,
                  public ISpaceMine,
                  public ISpatial,
                  public ISpatialModification,
                  public IUnitSound,
                  public IUserInterface,
                  public IOrder
{
public:
    // The mine stores a reference to the definition and not a copy, so the definition must outlive
    // each mine built from it.
    explicit SpaceMine(const SpaceMineDef& def);
    ~SpaceMine() override;

    // Each getter returns this converted to one base. With several bases the converted address can
    // differ from that of the Entity, so take an interface pointer from these getters and don't
    // reinterpret an Entity pointer. A new interface needs the base class and both overloads; the
    // const one keeps read-only callers read-only.
    const IAbilityContainer* GetIAbilityContainerPtr() const override { return this; }
    IAbilityContainer* GetIAbilityContainerPtr() override { return this; }
    const IAntiMatterPool* GetIAntiMatterPoolPtr() const override { return this; }
    IAntiMatterPool* GetIAntiMatterPoolPtr() override { return this; }
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IBuffContainer* GetIBuffContainerPtr() const override { return this; }
    IBuffContainer* GetIBuffContainerPtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IDamage* GetIDamagePtr() const override { return this; }
    IDamage* GetIDamagePtr() override { return this; }
    const IEmpireWindow* GetIEmpireWindowPtr() const override { return this; }
    IEmpireWindow* GetIEmpireWindowPtr() override { return this; }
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
    const IOrbiter* GetIOrbiterPtr() const override { return this; }
    IOrbiter* GetIOrbiterPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const IRender* GetIRenderPtr() const override { return this; }
    IRender* GetIRenderPtr() override { return this; }
    const IRigidBody* GetIRigidBodyPtr() const override { return this; }
    IRigidBody* GetIRigidBodyPtr() override { return this; }
    const IScuttle* GetIScuttlePtr() const override { return this; }
    IScuttle* GetIScuttlePtr() override { return this; }
    const IShipPhysics* GetIShipPhysicsPtr() const override { return this; }
    IShipPhysics* GetIShipPhysicsPtr() override { return this; }
    const ISpaceMine* GetISpaceMinePtr() const override { return this; }
    ISpaceMine* GetISpaceMinePtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }
    const IUnitSound* GetIUnitSoundPtr() const override { return this; }
    IUnitSound* GetIUnitSoundPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    // Works from the spatial radius, so a resized mine needs no second setting: a radius of 40
    // with a multiplier of 1.25 keeps the camera at least 50 away.
    float GetMinZoomDistance() const override
    {
        return GetSpatialRadius() * m_Def.userInterfaceDef.minZoomDistanceMult;
    }
    const IOrder* GetIOrderPtr() const override { return this; }
    IOrder* GetIOrderPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    // Bases such as IAbilityContainer have a Load and Save of their own. Inside this class a base
    // version must be called with its class name in front, since the plain name finds this
    // override and would call itself.
    void Save(Archive& archive) const override;

    // IOrbiter
    bool IsAffectedByGravity() const override { return false; }

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // ISpatial, ISpatialModification, IRender
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    // Both GetRenderRadius and GetMinZoomDistance go through this value, so changing how it is
    // worked out moves the drawing size and the camera limit together.
    float GetSpatialRadius() const override;
    // Gives write access to the same object that GetSpatialBasis gives for reading. A write shows
    // up at the next read, with no copy and no notification in between.
    GalaxyBasis& GetBasis() override { return m_Basis; }
    float GetRenderRadius() const override { return GetSpatialRadius(); }

protected:
    // IDamage
    bool CanTakeDamage() const override;
    // These overrides supply the base figures for IDamage. They hold nothing of the single mine:
    // with maxHullPoints at 500, each mine of the kind answers 500, however damaged it is.
    float GetBaseMaxHullPoints() const override { return m_Def.maxHullPoints; }
    float GetBaseMaxShieldPoints() const override { return m_Def.maxShieldPoints; }
    float GetBaseHullPointRestoreRate() const override { return m_Def.hullPointRestoreRate; }
    float GetBaseShieldPointRestoreRate() const override { return m_Def.shieldPointRestoreRate; }
    float GetBaseArmorPoints() const override { return m_Def.armorPoints; }
    float GetBaseMaxMitigation() const override { return m_Def.maxShieldMitigation; }
    float GetExperiencePointsForDestroying() const override { return m_Def.experiencePointsForDestroying; }
    void OnDeath(Entity* pDealer) override;
    // The death explosion: started at death, played in the death update, hides the mesh on its way.
    ExplosionEffect* GetDeathExplosion() override { return &m_ExplosionEffect; }
    // Asks the explosion instead of keeping a flag in the mine, so the moment at which the mesh
    // disappears is decided in one place and can't drift from the effect being played.
    bool IsMeshVisible() const override { return m_ExplosionEffect.IsMeshVisible(); }

private:
    // Read at each call, so a changed definition value reaches existing mines at their next query.
    // Being a reference, it can't be pointed at another definition later.
    const SpaceMineDef& m_Def;
    // The one stored place and orientation of the mine; both basis getters return this object.
    GalaxyBasis m_Basis;
    // Null until a mesh is assigned. As a raw pointer it releases nothing when the mine is
    // destroyed, so the release has to be an explicit step.
    Mesh* m_pMesh = nullptr;
    // The template argument equals that of flairEffectsDef in the definition; keep the two equal
    // when changing either.
    FlairEffects<1> m_FlairEffects{10.0f};
    // Held by value, so the pointer from GetDeathExplosion is valid just while the mine exists,
    // and its receiver must not delete it.
    ExplosionEffect m_ExplosionEffect;
};

} // namespace Yarv
