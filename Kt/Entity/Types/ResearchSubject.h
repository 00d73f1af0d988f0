/*
 * Declares a research definition, which is one research block and its loading, and the entity
 * built from it. The entity joins an owner part and a research part with the archive, checksum and
 * HUD interfaces. Outside code reaches each part through a pointer getter, while loading and
 * summing are overridden to cover owner and research together.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"

namespace Yarv
{

class ResearchSubjectDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    const IResearchSubjectDefinition& GetResearchSubjectDefinition() const { return m_ResearchSubject; }
    // Gives write access to the block itself, not a copy, so a change shows in later reads of this
    // definition.
    IResearchSubjectDefinition& GetResearchSubjectDefinition() { return m_ResearchSubject; }

private:
    IResearchSubjectDefinition m_ResearchSubject;
};

// A research item of one player: its owner and its research state, saved and summed.
class ResearchSubject : public Entity,
                        public IArchive,
                        public ICheckSum,
                        public IHUD,
                        public IPlayerOwned,
                        public IResearchSubject
{
public:
    explicit ResearchSubject(const ResearchSubjectDef& def);
    ~ResearchSubject() override;

    // Each getter converts this to the base it names, so the addresses may differ between parts of
    // one object; none of them hands over ownership.
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const IResearchSubject* GetIResearchSubjectPtr() const override { return this; }
    IResearchSubject* GetIResearchSubjectPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
