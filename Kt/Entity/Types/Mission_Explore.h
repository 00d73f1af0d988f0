#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IMission.h"

namespace Yarv
{

class Mission_ExploreDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The mission explore entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums nothing yet. Its behaviour arrives with its interfaces.
class Mission_Explore : public Entity, public IArchive, public ICheckSum, public IMission
{
public:
    explicit Mission_Explore(const Mission_ExploreDef& def);
    ~Mission_Explore() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IMission* GetIMissionPtr() const override { return this; }
    IMission* GetIMissionPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
