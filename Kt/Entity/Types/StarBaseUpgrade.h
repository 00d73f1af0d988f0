/*
 * Defines an entity made up of interface parts, together with the definition it is constructed
 * from. The entity inherits each part and hands it out through a virtual getter, so code that
 * holds only an Entity can reach the upgrade, archive, checksum or HUD side of it.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"

namespace Yarv
{

class StarBaseUpgradeDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IStarBaseUpgradeDef upgradeDef;
};

// One upgrade ladder of a star base: created and released by its star base, never placed in space.
class StarBaseUpgrade : public Entity, public IArchive, public ICheckSum, public IHUD, public IStarBaseUpgrade
{
public:
    explicit StarBaseUpgrade(const StarBaseUpgradeDef& def);
    ~StarBaseUpgrade() override;

    // Returning this converts it to the part's own base class. With several bases that address can
    // differ from the Entity's, so a part must be fetched through these getters.
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }
    const IStarBaseUpgrade* GetIStarBaseUpgradePtr() const override { return this; }
    IStarBaseUpgrade* GetIStarBaseUpgradePtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
