#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

class ResourceAsteroidDef : public EntityDef
{
public:
    // The render and user-interface blocks follow the asteroid block once they have keys.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IResourceAsteroidDef asteroid;
};

// A metal or crystal asteroid beside a planet. It never moves, fights or dies; its planet's
// resource record creates it and an extractor module may stand on it.
class ResourceAsteroid : public Entity,
                         public IArchive,
                         public IChild,
                         public ICheckSum,
                         public ICollidable,
                         public IEmpireWindow,
                         public IHUD,
                         public IMainViewIcon,
                         public IMesh,
                         public IPing,
                         public IPlayerOwned,
                         public IRender,
                         public IResourceAsteroid,
                         public ISpatial,
                         public ISpatialModification,
                         public IUserInterface
{
public:
    explicit ResourceAsteroid(const ResourceAsteroidDef& def);
    ~ResourceAsteroid() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const ICollidable* GetICollidablePtr() const override { return this; }
    ICollidable* GetICollidablePtr() override { return this; }
    const IEmpireWindow* GetIEmpireWindowPtr() const override { return this; }
    IEmpireWindow* GetIEmpireWindowPtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const override;
    bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const override;
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
    const IPing* GetIPingPtr() const override { return this; }
    IPing* GetIPingPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const IRender* GetIRenderPtr() const override { return this; }
    IRender* GetIRenderPtr() override { return this; }
    const IResourceAsteroid* GetIResourceAsteroidPtr() const override { return this; }
    IResourceAsteroid* GetIResourceAsteroidPtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    // Asteroid definitions keep no user-interface block: the type's own multiplier of 1 applies.
    float GetMinZoomDistance() const override { return GetSpatialRadius(); }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // ISpatial: the asteroid is as large as its mesh, so placement and collisions keep clear of it.
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    float GetSpatialRadius() const override;

    // IMesh: the look the asteroid drew, read on the processor in every backend for its points.
    const Mesh* GetMesh() const override { return m_pMesh; }

    const GalaxyBasis& GetBasis() const { return m_Basis; }
    GalaxyBasis& GetBasis() override { return m_Basis; }
    void SetBasis(const GalaxyBasis& basis) { m_Basis = basis; }

private:
    // Takes the mesh of the look at the asteroid's mesh name index, dropping any it held.
    void ChangeMesh();

    GalaxyBasis m_Basis;
    Mesh* m_pMesh = nullptr;
};

} // namespace Yarv
