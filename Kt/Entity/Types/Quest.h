#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IQuest.h"
#include "Kt/Entity/Interfaces/IRelease.h"

namespace Yarv
{

class QuestDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The quest entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums nothing yet. Its behaviour arrives with its interfaces.
class Quest : public Entity, public IArchive, public ICheckSum, public IQuest, public IRelease
{
public:
    explicit Quest(const QuestDef& def);
    ~Quest() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IQuest* GetIQuestPtr() const override { return this; }
    IQuest* GetIQuestPtr() override { return this; }
    const IRelease* GetIReleasePtr() const override { return this; }
    IRelease* GetIReleasePtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;

    // IRelease
    void OnRelease() override;
};

} // namespace Yarv
