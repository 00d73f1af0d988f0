#pragma once

#include <memory>
#include <string>

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IGameEvent.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMovingSound.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRelease.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Sound/EntitySound.h"

namespace Yarv
{

class PlanetDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Render samples of a planet, which hardly moves.
    static constexpr int TICKS_PER_BASIS_SAMPLE = 50;

    const IPlanetDefinition& GetPlanetDefinition() const { return m_PlanetDefinition; }
    IPlanetDefinition& GetPlanetDefinition() { return m_PlanetDefinition; }

    IShieldDefinition shieldDef;
    IOrbitBodyDefinition orbitBodyDef;
    IRenderDefinition renderDef;
    IAbilityContainerDef abilityContainerDef;

private:
    IPlanetDefinition m_PlanetDefinition;
};

// A planet or an asteroid planet: a gravity well with the planet's state, a ship builder and its
// modules, drawn with one of its kind's looks.
class Planet : public Entity,
               public IAbilityContainer,
               public IArchive,
               public IBuffContainer,
               public IChild,
               public ICheckSum,
               public ICollidable,
               public IEmpireWindow,
               public IGameEvent,
               public IHUD,
               public IMainViewIcon,
               public IMesh,
               public IMovingSound,
               public IName,
               public IOrbitBody,
               public IParent,
               public IPing,
               public IPipCloudContainer,
               public IPlanet,
               public IPlayerOwned,
               public IRelease,
               public IRender,
               public IScuttle,
               public IShield,
               public IShipBuilder,
               public ISpatial,
               public ISpatialModification,
               public IUserInterface
{
public:
    explicit Planet(const PlanetDef& def);
    ~Planet() override;

    const IAbilityContainer* GetIAbilityContainerPtr() const override { return this; }
    IAbilityContainer* GetIAbilityContainerPtr() override { return this; }
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IBuffContainer* GetIBuffContainerPtr() const override { return this; }
    IBuffContainer* GetIBuffContainerPtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const ICollidable* GetICollidablePtr() const override { return this; }
    ICollidable* GetICollidablePtr() override { return this; }
    const IEmpireWindow* GetIEmpireWindowPtr() const override { return this; }
    IEmpireWindow* GetIEmpireWindowPtr() override { return this; }
    const IGameEvent* GetIGameEventPtr() const override { return this; }
    IGameEvent* GetIGameEventPtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    // The info card icon of the planet's look.
    const wchar_t* GetInfoCardIconName() const override;
    IHUD* GetIHUDPtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const override;
    bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const override;
    // The HUD skin's brush kind of an unexplored planet's icon.
    static constexpr int UNEXPLORED_ICON_HUD_SKIN_BRUSH = 12;
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
    const IMovingSound* GetIMovingSoundPtr() const override { return this; }
    IMovingSound* GetIMovingSoundPtr() override { return this; }
    const IName* GetINamePtr() const override { return this; }
    IName* GetINamePtr() override { return this; }
    const IOrbitBody* GetIOrbitBodyPtr() const override { return this; }
    IOrbitBody* GetIOrbitBodyPtr() override { return this; }
    const IParent* GetIParentPtr() const override { return this; }
    IParent* GetIParentPtr() override { return this; }
    const IPing* GetIPingPtr() const override { return this; }
    IPing* GetIPingPtr() override { return this; }
    const IPipCloudContainer* GetIPipCloudContainerPtr() const override { return this; }
    IPipCloudContainer* GetIPipCloudContainerPtr() override { return this; }
    const IPlanet* GetIPlanetPtr() const override { return this; }
    IPlanet* GetIPlanetPtr() override { return this; }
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
    const IShipBuilder* GetIShipBuilderPtr() const override { return this; }
    IShipBuilder* GetIShipBuilderPtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    float GetMinZoomDistance() const override;

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // IName: the rename window keeps these names short enough for the HUD.
    int GetMaxNameLength() const override { return 13; }

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IRelease
    void OnRelease() override;

    // IShipBuilder: a module constructor launched here serves this planet; enemy culture at the well
    // slows every build here, as it slows the planet's modules.
    void OnShipLaunched(Entity& ship) override { modules.AddModuleConstructor(&ship); }
    float GetBuildTimeFactor() const override;

    // IPlanet
    void ChangeToRuinedMesh(int ruinType) override;
    const wchar_t* GetTypeNameStringID() const override;
    const wchar_t* GetAsteroidTemplate() const override;
    const wchar_t* GetDustCloudTemplate() const override;
    Color GetCloudColor() const override;
    const GalaxyBasis& GetPlanetBasis() const override { return m_Basis; }
    float GetPlanetRadius() const override;

    // IOrbitBody: how near the camera must come before the well's children show as icons, and
    // before the planet counts as near.
    float GetChildrenIconDistance() const override;
    float GetNearCameraDistance() const override;

    // IUserInterface: the closest the camera may zoom; the front end uses a fixed margin.
    float GetClosestZoomDistance(bool isFrontEndShown) const;
    // IMesh: 1 for an asteroid planet, 3 for any other.
    int GetMeshKind() const { return IPlanet::GetDefinition().isAsteroid ? 1 : 3; }

    // IMesh: the look's mesh; its radius, or the look's null-mesh radius without one.
    const Mesh* GetMesh() const override { return m_pMesh; }
    float GetMeshRadius() const override { return GetPlanetRadius(); }
    void RenderWithoutMesh(int cameraID) override;

    // ISpatial: the room a planet takes reaches half again beyond its mesh.
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    float GetSpatialRadius() const override { return SPATIAL_RADIUS_SCALE * GetPlanetRadius(); }
    static constexpr float SPATIAL_RADIUS_SCALE = 1.5f;

    // IPlayerOwned: what a viewer last saw of the owner.
    using IPlayerOwned::GetPlayerIndex;
    int GetPlayerIndex(int viewerPlayerIndex) const override;

    void SetBasis(const GalaxyBasis& basis) { m_Basis = basis; }
    GalaxyBasis& GetBasis() override { return m_Basis; }
    int GetMeshNameIndex() const { return m_MeshNameIndex; }
    // The mesh of the chosen look, or the ruined planet's once a ruin has finished.
    const wchar_t* GetMeshName() const;
    const wchar_t* GetSurfaceMeshName() const override { return GetMeshName(); }
    // The sync-log line of PrintCheckSum.
    std::wstring FormatCheckSumLine() const;

    static constexpr const wchar_t* RUINED_MESH_NAME = L"RuinedPlanetAfterNuke";

protected:
    void OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner) override;

    // IMovingSound: the ambience while seen and settled enough (or never settled).
    EntitySound* GetCurrentLoopSound() override;

private:
    const IPlanetDefinition::MeshInfo* GetMeshInfo() const;
    // The mesh of the current look, in place of the one held.
    void ChangeMesh();

    GalaxyBasis m_Basis;
    Mesh* m_pMesh = nullptr;
    int32_t m_MeshNameIndex = 0;
    bool m_IsRuinedMesh = false;
    EntitySound m_AmbienceSound;
    // What a look without a mesh shows in its place; made when first drawn, never by a game that
    // draws nothing.
    struct NullMeshEffect;
    std::unique_ptr<NullMeshEffect> m_pNullMeshEffect;
};

} // namespace Yarv
