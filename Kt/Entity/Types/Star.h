/*
 * Declares the star entity and the definition shared by stars of a kind. The entity combines
 * interface bases and adds a basis, a mesh and flair of its own. Its sizes form a chain that
 * starts at the mesh radius: the spatial radius is scaled from it, and the nearest zoom distance
 * is scaled from the spatial radius. The order of the base classes matters, since one base is
 * built from a part of another.
 */
#pragma once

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
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Effect/FlairEffects.h"

namespace Yarv
{

// Holds the values that stars of one kind have in common. A star reaches them again later through
// its entity definition, cast back to this type, so the definition must outlive its stars.
class StarDef : public EntityDef
{
public:
    // The period of the star's render samples: stars hardly move.
    static constexpr int TICKS_PER_BASIS_SAMPLE = 50;

    void Load(Archive& archive) override;
    // Writes the fields in the order in which Load reads them, with the same key names; a renamed
    // key has to change in both.
    void Save(Archive& archive) const override;

    IStarDefinition starDef;
    IOrbitBodyDefinition orbitBodyDef;
    // The three strings have room for 256 characters, the same number that Load and Save pass to
    // the archive.
    FixedString<256> mainViewIcon;
    FixedString<256> picture;
    FixedString<256> meshName;
    // Starts below zero, which no real distance can be, until a value is loaded.
    float maxMeshVisibilityDistanceToCamera = -1.0f;
    IRenderDefinition renderDef;
    // The flair of the star's mesh, shared by every star of the kind.
    mutable FlairEffectsDef<10> flairEffectsDef;
};

// A star: the gravity well at the centre of a star system that is not a planet. Nobody owns it; it
// holds its planets as children.
class Star : public Entity,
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
             public IName,
             public IOrbitBody,
             public IParent,
             public IPing,
             public IPipCloudContainer,
             public IRender,
             public IShipBuilder,
             public ISpatial,
             public ISpatialModification,
             public IStar,
             public IUserInterface
{
public:
    // Acquires the mesh named in the definition and sets up the flair on it, so a star has its
    // looks as soon as it is built.
    explicit Star(const StarDef& def);
    // Cleans up the flair and then releases the mesh. Neither step happens by itself, so anything
    // else the star acquires needs its own line there.
    ~Star() override;

    // Each base has a const and a non-const getter that convert the star to it. IPlayerOwned is
    // not among the bases, so the star overrides no getter for ownership, and callers must allow
    // for an entity without it.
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
    IHUD* GetIHUDPtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    // Answers true at once when the star counts as visible to the camera in this frame. Otherwise
    // a mesh recorded for the same frame rules the icon out, and only then does nearness decide.
    bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const override;
    // Turns down layer 1, for which GetLayeredIconInfo has no brush and would assert.
    bool IsLayerDrawn(int layer) const override { return layer != 1; }
    bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const override;
    // Grows with the mesh radius, leaving out SPATIAL_RADIUS_SCALE, and is zero until the gameplay
    // constants are started up.
    float GetChildrenIconDistance() const override;
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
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
    const IRender* GetIRenderPtr() const override { return this; }
    IRender* GetIRenderPtr() override { return this; }
    const IShipBuilder* GetIShipBuilderPtr() const override { return this; }
    IShipBuilder* GetIShipBuilderPtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }
    const IStar* GetIStarPtr() const override { return this; }
    IStar* GetIStarPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    // The two scales multiply: a mesh radius of 100 gives a spatial radius of 150 and so a nearest
    // distance of 300. Changing SPATIAL_RADIUS_SCALE therefore moves the camera limit too.
    float GetMinZoomDistance() const override { return STAR_MIN_ZOOM_DISTANCE_MULT * GetSpatialRadius(); }

    // IMesh, ISpatial: the room a star takes reaches half again beyond its mesh.
    const Mesh* GetMesh() const override { return m_pMesh; }
    // Worked out from the mesh radius at each call and not stored, so there is no cached size to
    // refresh.
    float GetSpatialRadius() const override { return SPATIAL_RADIUS_SCALE * IMesh::GetMeshRadius(); }
    static constexpr float SPATIAL_RADIUS_SCALE = 1.5f;
    // Star definitions keep no user-interface block: the camera stays the type's two radii away.
    static constexpr float STAR_MIN_ZOOM_DISTANCE_MULT = 2.0f;

    // ISpatial, ISpatialModification
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    // Returns the stored basis itself for writing. A change is seen at once by GetSpatialBasis and
    // enters the next save and checksum.
    GalaxyBasis& GetBasis() override { return m_Basis; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    // Prints one line with the total, cast to a signed number, and no breakdown by interface.
    void PrintCheckSum(File& file) const override;

private:
    // Saved and loaded ahead of the interfaces, and also the first term of the checksum.
    GalaxyBasis m_Basis;
    // Held by the star from the constructor to the destructor, which releases it. GetMesh lends it
    // out, so callers must not release it or keep it longer than the star.
    Mesh* m_pMesh = nullptr;
    // Its size of 10 matches flairEffectsDef in the definition, since both are handed to the same
    // setup call; keep them equal.
    FlairEffects<10> m_FlairEffects{10.0f};
};

} // namespace Yarv
