#pragma once

#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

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

    const EntityList& GetBuffContainers() const { return m_BuffContainers; }

private:
    EntityList m_BuffContainers;
    EntityList m_BuffContainersWithAddedBuffs;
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
    EntityList m_AntiMatterPoolList;
};

// The galaxy's abilities, walked in the ability type list.
namespace AbilitySystem
{

void Update(Galaxy& galaxy, float elapsed);
// A released entity is forgotten as the target of every ability.
void RemoveEntity(Galaxy& galaxy, Entity& entity);

} // namespace AbilitySystem

} // namespace Yarv
