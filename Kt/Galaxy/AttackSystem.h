#pragma once

#include "Kt/Entity/Support/NamerIndex.h"
#include "Kt/Galaxy/EntityListSystem.h"

#include <vector>

namespace Yarv
{

class IAttacker;

// Every living entity that fights. It has no step of its own (each attacker's targeting runs with
// its order AI); it keeps the attackers so that an entity that leaves, dies, changes hands or
// stops being an enemy is dropped as a target by all of them.
class AttackSystem : public EntityListSystem
{
public:
    AttackSystem();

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
    // The attacker now holds the entity in one of its target slots or banks.
    void NoteTarget(const Entity* pTarget, Entity& attacker);
    // Whether the attacker is among those noted as holding the target (always so while the holders
    // wait to be found again after a load).
    bool MayHoldTarget(const Entity& attacker, const Entity& target) const;

private:
    // Whether any attacker may hold the entity: only its holders need be asked about it when it
    // changes hands, dies or goes. Found from every attacker's slots when first asked after a load,
    // then kept by NoteTarget and by each joining attacker's slots.
    bool AreHoldersNoted(const Entity& entity);
    void NoteTargetsOf(Entity& attacker);
    // Calls the function with the attacker part of each listed attacker that may hold the entity;
    // false when none was ever noted as holding it.
    template <typename Visit>
    bool ForEachHolder(const Entity& entity, const Visit& visit);

    // For each entity, the attackers that may hold it: every one that does, maybe more.
    NamerIndex m_Holders;
    bool m_AreHoldersKnown = true;
    std::vector<Entity*> m_HolderScratch;
};

} // namespace Yarv
