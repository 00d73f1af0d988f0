#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionBuildStarBase.h"

namespace Yarv
{

class Mission_BuildStarBaseDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The mission build star base entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums nothing yet. Its behaviour arrives with its interfaces.
class Mission_BuildStarBase : public Entity,
                              public IArchive,
                              public ICheckSum,
                              public IMission,
                              public IMissionBuildStarBase
{
public:
    explicit Mission_BuildStarBase(const Mission_BuildStarBaseDef& def);
    ~Mission_BuildStarBase() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }
    const IMissionBuildStarBase* GetIMissionBuildStarBasePtr() const override { return this; }
    IMissionBuildStarBase* GetIMissionBuildStarBasePtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
