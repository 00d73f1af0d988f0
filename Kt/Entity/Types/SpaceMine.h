#pragma once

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

namespace Yarv
{

class SpaceMineDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The space mine entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums its owner. Its behaviour arrives with its interfaces.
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
    explicit SpaceMine(const SpaceMineDef& def);
    ~SpaceMine() override;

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
    const IOrder* GetIOrderPtr() const override { return this; }
    IOrder* GetIOrderPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // IOrbiter
    bool IsAffectedByGravity() const override { return false; }

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // ISpatial, ISpatialModification
    const GalaxyBasis& GetSpatialBasis() const override { return m_Basis; }
    GalaxyBasis& GetBasis() override { return m_Basis; }

private:
    GalaxyBasis m_Basis;
};

} // namespace Yarv
