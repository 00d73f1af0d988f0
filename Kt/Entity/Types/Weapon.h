#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IWeapon.h"

namespace Yarv
{

class WeaponDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// One weapon of a weapon owner: its weapon part keeps when each bank last fired; its numbers come
// from its owner's weapon definition.
class Weapon : public Entity, public IArchive, public ICheckSum, public IWeapon
{
public:
    explicit Weapon(const WeaponDef& def);
    ~Weapon() override;

    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IWeapon* GetIWeaponPtr() const override { return this; }
    IWeapon* GetIWeaponPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
