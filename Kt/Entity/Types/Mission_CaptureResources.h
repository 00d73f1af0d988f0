#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionCaptureResources.h"

namespace Yarv
{

class Mission_CaptureResourcesDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The mission capture resources entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums nothing yet. Its behaviour arrives with its interfaces.
class Mission_CaptureResources : public Entity,
                                 public IArchive,
                                 public ICheckSum,
                                 public IMission,
                                 public IMissionCaptureResources
{
public:
    explicit Mission_CaptureResources(const Mission_CaptureResourcesDef& def);
    ~Mission_CaptureResources() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionCaptureResources* GetIMissionCaptureResourcesPtr() const override { return this; }
    IMissionCaptureResources* GetIMissionCaptureResourcesPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
