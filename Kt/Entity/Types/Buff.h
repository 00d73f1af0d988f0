/*
 * Declares a buff entity and its definition. The entity inherits its buff, archive and checksum
 * interfaces and hands itself out through their getters, so the rest of the game can work with it
 * as an Entity.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"

namespace Yarv
{

class BuffDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Holds the data that Load and Save pass on, and is given to the IBuff part when a buff is
    // built.
    IBuffDef buffDef;
};

// One buff on an entity: a host for its buff part, which it saves and sums.
class Buff : public Entity, public IArchive, public IBuff, public ICheckSum
{
public:
    explicit Buff(const BuffDef& def);
    ~Buff() override;

    // The const and non-const getters come in pairs, so a const entity gives out read access
    // alone.
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IBuff* GetIBuffPtr() const override { return this; }
    IBuff* GetIBuffPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
