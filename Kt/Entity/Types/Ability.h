/*
 * Declares an ability entity and its definition. The entity combines the interfaces by inheritance
 * and returns itself from their getters, so code holding just an Entity can reach its ability,
 * archive, checksum or HUD side.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IHUD.h"

namespace Yarv
{

// The ability data comes before the HUD data in the archive, for reading and writing alike.
class AbilityDef : public EntityDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The entity's constructor passes this part to IAbility.
    IAbilityDef abilityDef;
    IHUDDefinition hudDef;
};

// One ability of an entity: a host for its ability part, which it saves and sums.
class Ability : public Entity, public IAbility, public IArchive, public ICheckSum, public IHUD
{
public:
    explicit Ability(const AbilityDef& def);
    ~Ability() override;

    // Returning this converts to the IAbility base, whose address may differ from the entity's, so
    // callers should use the getter rather than a raw cast.
    const IAbility* GetIAbilityPtr() const override { return this; }
    IAbility* GetIAbilityPtr() override { return this; }
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    void PrintCheckSum(File& file) const override;
};

} // namespace Yarv
