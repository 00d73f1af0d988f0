#pragma once

#include "Kt/Galaxy/EntityListSystem.h"

#include <unordered_set>

namespace Yarv
{

class IAttacker;

// Every living entity that fights. It has no step of its own (each attacker's targeting runs with
// its order AI); it keeps the attackers so that an entity that leaves, dies, changes hands or
// stops being an enemy is dropped as a target by all of them.
class AttackSystem : public EntityListSystem
{
public:
    AttackSystem() : EntityListSystem(L"m_AttackerList.Size() == 0") {}

    // Entities with an attacker part, not dead.
    void AddEntity(Entity& entity);
    // Every attacker forgets a targetable entity (a released one at once, a dead one as it no longer
    // qualifies); then an attacker leaves the list.
    void RemoveEntity(Entity& entity, bool isReleased);
    // Every attacker drops the entity if it no longer qualifies as a target.
    void ReexamineEntity(const Entity& entity);
    // Every attacker drops the entity, whether or not it still qualifies (it phased out).
    void ForgetEntity(const Entity& entity);
    // Every attacker drops the targets its player no longer counts as enemies.
    void OnAllianceChanged();
    // An attacker now holds the entity in one of its target slots or banks.
    void NoteTarget(const Entity* pTarget);

private:
    // Whether any attacker may hold the entity: only then need the attackers be asked about it
    // when it changes hands, dies or goes. Built from every attacker's slots when first asked,
    // then kept by NoteTarget and by each joining attacker's slots; it may name more than are held.
    bool MayBeTarget(const Entity& entity);
    void NoteTargetsOf(const IAttacker& attacker);

    std::unordered_set<const Entity*> m_PossibleTargets;
    bool m_ArePossibleTargetsKnown = true;
};

} // namespace Yarv
