#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IEntryVehicle.h"
#include "Kt/Entity/Interfaces/ILinearVelocity.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IMovingSound.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Sound/EntitySound.h"

namespace Yarv
{

class Mesh;

// The landing's look, the craft's mesh, exhaust and sounds, and its shadows.
class EntryVehicleDef : public EntityDef
{
public:
    using AssetName = IEntryVehicleDefinition::AssetName;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IEntryVehicleDefinition entryVehicleDef;
    IRigidBodyDefinition rigidBodyDef;
    IShipPhysicsDefinition shipPhysicsDef;
    AssetName meshName;
    AssetName exhaustParticleSystemName;
    AssetName exhaustTrailTextureName;
    float exhaustTrailWidth = -1.0f;
    AssetName atmosphereEntrySoundID;
    AssetName spaceTravelSoundID;
    IRenderDefinition renderDef;
};

// A craft on its way from a ship to a point on a planet: placed and sized by its mesh, drawn
// relative to its target planet.
class EntryVehicle : public Entity,
                     public IArchive,
                     public IChild,
                     public ICheckSum,
                     public IEntryVehicle,
                     public ILinearVelocity,
                     public IMesh,
                     public IMove,
                     public IMovingSound,
                     public IRender,
                     public IRigidBody,
                     public IShipPhysics,
                     public ISpatial,
                     public ISpatialModification
{
public:
    explicit EntryVehicle(const EntryVehicleDef& def);
    ~EntryVehicle() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IEntryVehicle* GetIEntryVehiclePtr() const override { return this; }
    IEntryVehicle* GetIEntryVehiclePtr() override { return this; }
    const ILinearVelocity* GetILinearVelocityPtr() const override { return this; }
    ILinearVelocity* GetILinearVelocityPtr() override { return this; }
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
    const IMove* GetIMovePtr() const override { return this; }
    IMove* GetIMovePtr() override { return this; }
    const IMovingSound* GetIMovingSoundPtr() const override { return this; }
    IMovingSound* GetIMovingSoundPtr() override { return this; }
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

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // ISpatial, ISpatialModification, IRender
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    GalaxyBasis& GetBasis() override { return m_Basis; }
    float GetSpatialRadius() const override;
    float GetRenderRadius() const override { return GetSpatialRadius(); }

    // IShipPhysics: a vehicle is there once within twice its size of its point on the planet.
    float GetDestinationReachedDistance() const override { return 2.0f * GetSpatialRadius(); }

    // IMovingSound: the travel through space until the atmosphere, then the entry.
    EntitySound* GetCurrentLoopSound() override;

    // IEntryVehicle: the exhaust and the trail take the colour of the launcher's player.
    void OnLaunched(const Entity& launcher) override;
    // The player whose colour the exhaust shows; -1 before the launch and after loading a game.
    int GetLauncherPlayerIndex() const { return m_LauncherPlayerIndex; }

private:
    GalaxyBasis m_Basis;
    Mesh* m_pMesh = nullptr;
    EntitySound m_AtmosphereEntrySound;
    EntitySound m_SpaceTravelSound;
    // Drawing state only: neither saved nor part of the checksum.
    int m_LauncherPlayerIndex = -1;
};

} // namespace Yarv
