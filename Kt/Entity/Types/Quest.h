#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IQuest.h"
#include "Kt/Entity/Interfaces/IRelease.h"

namespace Yarv
{

// A kind of quest: the keys of its definition file are exactly those of the quest block.
class QuestDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IQuestDefinition questDefinition;
};

// One quest that one player has sent another. It has no place in space and no owner: it exists so
// that the quest's state is saved, summed and released like any other entity's.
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
