#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/IPlanetBonus.h"

namespace Yarv
{

class PlanetBonusDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IPlanetBonusDefinition bonus;
};

// A bonus that a planet holds in its bonus list. It has no place of its own in space: its state is
// the ArtifactLevel stage that uncovers it.
class PlanetBonus : public Entity, public IArchive, public ICheckSum, public IHUD, public IPlanetBonus
{
public:
    explicit PlanetBonus(const PlanetBonusDef& def);
    ~PlanetBonus() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }
    const IPlanetBonus* GetIPlanetBonusPtr() const override { return this; }
    IPlanetBonus* GetIPlanetBonusPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
