/*
 * Declares the cannon shell entity and its definition. One basis gives the shell its place for the
 * spatial and render interfaces, and its mesh gives it its size. The definition holds the loaded
 * settings along with flair data shared between shells, while each shell keeps its own basis, mesh
 * pointer and running flair effects.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICannonShell.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Effect/FlairEffects.h"

namespace Yarv
{

// A forward declaration is enough, as the header does no more than hold a pointer to the mesh.
class Mesh;

// The shell's flight and impact, how close the camera may come, and its shadows.
class CannonShellDef : public EntityDef
{
public:
    // Reads the four definition parts below but not flairEffectsDef, which a shell's constructor
    // passes to the flair setup together with the mesh.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Names the mesh that the constructor acquires and the icon shown in the main view.
    ICannonShellDefinition cannonShellDef;
    // Its minZoomDistanceMult is multiplied by the shell's radius to give the closest camera
    // distance, so larger shells keep the camera further off.
    IUserInterfaceDef userInterfaceDef{4.5f};
    IHUDDefinition hudDef;
    IRenderDefinition renderDef;
    // The flair of the shell's mesh, shared by every shell of the kind.
    mutable FlairEffectsDef<1> flairEffectsDef;
};

// A shell in flight from a planet's cannon to a planet in another gravity well: placed and sized
// by its mesh, owned by the launching player, a child of its target planet.
class CannonShell : public Entity,
                    public IArchive,
                    public ICannonShell,
                    public IChild,
                    public ICheckSum,
                    public IEmpireWindow,
                    public IHUD,
                    public IMainViewIcon,
                    public IMesh,
                    public IPlayerOwned,
                    public IRender,
                    public ISpatial,
                    public ISpatialModification,
                    public IUserInterface
{
public:
    // Takes the definition as const; its flair member is mutable so that it can still be passed on
    // for setup.
    explicit CannonShell(const CannonShellDef& def);
    ~CannonShell() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICannonShell* GetICannonShellPtr() const override { return this; }
    ICannonShell* GetICannonShellPtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IEmpireWindow* GetIEmpireWindowPtr() const override { return this; }
    IEmpireWindow* GetIEmpireWindowPtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    // Ignores the camera and answers true, so this test never hides a shell's icon.
    bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const override;
    // Passes the definition's icon name to the shared unit icon code, or null if the shell has no
    // definition.
    bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const override;
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const IRender* GetIRenderPtr() const override { return this; }
    IRender* GetIRenderPtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    float GetMinZoomDistance() const override;

    // IArchive
    void Load(Archive& archive) override;
    // Must write the parts in the order in which Load reads them.
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    // Writes one line with the same sum that GetCheckSum returns, so a log can be compared with
    // it.
    void PrintCheckSum(File& file) const override;

    // ISpatial, ISpatialModification, IRender
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    // Gives out the same basis as GetSpatialBasis but writable, so a change made through it moves
    // the shell for the spatial and render code at once, and shows in the checksum.
    GalaxyBasis& GetBasis() override { return m_Basis; }
    // Can load the mesh data on the first call, although it is const.
    float GetSpatialRadius() const override;
    // The drawn size equals the spatial size, so asking for it may load the mesh as well.
    float GetRenderRadius() const override { return GetSpatialRadius(); }

private:
    GalaxyBasis m_Basis;
    // Acquired in the constructor and released once in the destructor; code in between must not
    // release or replace it.
    Mesh* m_pMesh = nullptr;
    // No start offset: a shell lives too briefly for its flair to drift apart.
    FlairEffects<1> m_FlairEffects{0.0f};
};

} // namespace Yarv
