#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IFormation.h"

namespace Yarv
{

class FormationDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The formation entity: its members and leader. It sums nothing itself: each member sums its
// formation, slot and group-jump flag.
class Formation : public Entity, public IArchive, public IFormation
{
public:
    explicit Formation(const FormationDef& def);
    ~Formation() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IFormation* GetIFormationPtr() const override { return this; }
    IFormation* GetIFormationPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
