#pragma once

#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/Support/IndexedEntityList.h"
#include "Kt/Galaxy/Galaxy.h"

#include <unordered_map>
#include <vector>

namespace Yarv
{

namespace AbilitySystem
{
void RemoveEntity(Galaxy& galaxy, Entity& entity, bool isReleased);
void OnLoaded(Galaxy& galaxy);
} // namespace AbilitySystem

// The galaxy's buff containers: it updates them every half second and, at the end of each flush of
// created entities, lets every container that received buffs take them in.
class BuffSystem
{
public:
    ~BuffSystem();

    void AddEntity(Entity& entity);
    void RemoveEntity(Entity& entity, bool isReleased);
    void Update(float elapsed);
    // A container that received a buff; one that received two stands here twice.
    static void AddContainerWithAddedBuffs(Galaxy& galaxy, Entity* pContainer);
    void ApplyAddedBuffs();
    // After a load the modifiers, which saves leave out, are summed again.
    void RecomputeAllModifiers();

    const EntityList& GetBuffContainers() const { return m_BuffContainers.GetList(); }

    // From IBuff::Start: the entities the buff names (its spawners and target) are noted, so that a
    // released entity is told only to the buffs that may name it.
    void NoteBuffNames(Entity& buff);
    // The buffs that may name the entity (every one that does, and some that have since been started
    // again naming others), in the order noted; empty for one that none names.
    std::vector<Entity*> GetBuffsNaming(const Entity* pEntity) const;
    // After a load: the loaded buffs' names are noted.
    void OnLoaded(Galaxy& galaxy);

    // The abilities that may name a target (every one that does, and some whose target went since),
    // which the galaxy keeps beside its buffs: only these are told of a released entity.
    void NoteAbilityWithTarget(Entity& ability);
    const IndexedEntityList& GetAbilitiesWithTarget() const { return m_AbilitiesWithTarget; }

private:
    friend void AbilitySystem::RemoveEntity(Galaxy& galaxy, Entity& entity, bool isReleased);
    friend void AbilitySystem::OnLoaded(Galaxy& galaxy);

    void ForgetBuffNames(const Entity* pBuff);

    IndexedEntityList m_BuffContainers;
    EntityList m_BuffContainersWithAddedBuffs;
    // Who names whom, both ways: a named entity's buffs, and each buff's named entities.
    std::unordered_map<const Entity*, IndexedEntityList> m_BuffsNaming;
    std::unordered_map<const Entity*, FixedVector<const Entity*, 3>> m_NamedByBuff;
    IndexedEntityList m_AbilitiesWithTarget;
};

// The galaxy's antimatter pools, regenerated every half second.
class AntiMatterPoolSystem
{
public:
    ~AntiMatterPoolSystem();

    void AddEntity(Entity& entity);
    void RemoveEntity(Entity& entity);
    void Update(float elapsed);

private:
    IndexedEntityList m_AntiMatterPoolList;
};

// The galaxy's abilities, walked in the ability type list.
namespace AbilitySystem
{

void Update(Galaxy& galaxy, float elapsed);
// An entity leaving the galaxy's systems is forgotten as the target of every ability; a released
// ability leaves the abilities that may name a target.
void RemoveEntity(Galaxy& galaxy, Entity& entity, bool isReleased);
// After a load: the loaded abilities that name a target are noted.
void OnLoaded(Galaxy& galaxy);

} // namespace AbilitySystem

} // namespace Yarv
