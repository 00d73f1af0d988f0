#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;

// The abilities an entity type carries: up to five definition names, "ability:0" to "ability:4";
// an empty name leaves the slot free.
class IAbilityContainerDef : public Archivable
{
public:
    static constexpr int MaxNumAbilities = 5;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedArray<EntityDefName, MaxNumAbilities> abilities;
};

// An entity's ability entities, created with it and released with it.
class IAbilityContainer : public EntityInterface
{
public:
    explicit IAbilityContainer(Entity* pOwner) : EntityInterface(pOwner) {}
    IAbilityContainer(Entity* pOwner, const IAbilityContainerDef* pDef) : EntityInterface(pOwner), m_pDef(pDef) {}

    // Entity types whose definitions hold the ability list hand it over before the abilities are made.
    void SetDefinition(const IAbilityContainerDef* pDef) { m_pDef = pDef; }
    // The ability list of the entity's type; null for types that list no abilities.
    const IAbilityContainerDef* GetAbilityContainerDefinition() const { return m_pDef; }

    static constexpr int MAX_ABILITIES = IAbilityContainerDef::MaxNumAbilities;

    static constexpr int GetNumAbilities() { return IAbilityContainerDef::MaxNumAbilities; }
    Entity* GetAbility(int slot) const;
    int FindAbilityIndex(const EntityDefName& name) const;
    int GetAbilityIndex(const EntityDefName& name) const { return FindAbilityIndex(name); }
    Entity* FindAbility(const EntityDefName& name) const;
    // Once, when the owning entity is created; learn: Intrinsic abilities start at level 0.
    void CreateAbilities(bool isLearnedAtOnce);
    // The abilities leave the galaxy with their owner.
    void ReleaseAbilities();
    // After a load: a slot keeps an ability that names this container's entity as its owner and no
    // earlier slot holds; the answer is the number of slots emptied that named no ability at all.
    int RepairAbilityLinks();
    // Whether the entity has the ability in one of its slots.
    static bool IsAbilityHeldBy(const Entity* pAbility, const Entity* pContainer);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~IAbilityContainer() = default;

private:
    const IAbilityContainerDef* m_pDef = nullptr;
    FixedArray<Entity*, IAbilityContainerDef::MaxNumAbilities> m_Abilities;
};

} // namespace Yarv
