/*
 * Declares a piece of wreckage and the definition it is built from. The entity is put together
 * from interface parts, and other code reaches each part through a getter that returns the entity
 * itself. Place and size are not stored here: the spatial overrides pass every request on to the
 * debris part.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDebris.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IOrbiter.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

class DebrisDef : public EntityDef
{
public:
    // The debris block, then the render block.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The constructor of Debris takes both blocks from here, one for the debris part and one for
    // the render part.
    IDebrisDef debrisDef;
    IRenderDefinition renderDef;
};

// A fragment of wreckage: its debris part keeps its place, motion and mesh; the gravity well it
// drifts in is its parent.
class Debris : public Entity,
               public IArchive,
               public IChild,
               public ICheckSum,
               public IDebris,
               public IMesh,
               public IOrbiter,
               public IPlayerOwned,
               public IRender,
               public ISpatial,
               public ISpatialModification
{
public:
    explicit Debris(const DebrisDef& def);
    ~Debris() override;

    // Each interface has a const and a non-const getter. Returning this converts to the matching
    // base, which lies at its own offset within the object, so callers should use these getters
    // rather than cast an Entity pointer. A further interface needs both a base class and such a
    // pair.
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IDebris* GetIDebrisPtr() const override { return this; }
    IDebris* GetIDebrisPtr() override { return this; }
    const IMesh* GetIMeshPtr() const override { return this; }
    IMesh* GetIMeshPtr() override { return this; }
    const IOrbiter* GetIOrbiterPtr() const override { return this; }
    IOrbiter* GetIOrbiterPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const IRender* GetIRenderPtr() const override { return this; }
    IRender* GetIRenderPtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const ISpatialModification* GetISpatialModificationPtr() const override { return this; }
    ISpatialModification* GetISpatialModificationPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // IOrbiter
    bool IsAffectedByGravity() const override { return false; }

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // ISpatial, ISpatialModification
    const GalaxyBasis& GetSpatialBasis() const override { return GetDebrisBasis(); }
    // Gives write access to the same basis that GetSpatialBasis reads, so a change made through it
    // is seen there at once.
    GalaxyBasis& GetBasis() override { return GetDebrisBasis(); }
    // The radius comes from the debris part, so the mesh interface has no say in it here.
    float GetSpatialRadius() const override { return GetDebrisRadius(); }
};

} // namespace Yarv
