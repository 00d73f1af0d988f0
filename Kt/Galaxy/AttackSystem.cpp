#include "Kt/Galaxy/AttackSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Support/WeaponBank.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

void AttackSystem::AddEntity(Entity& entity)
{
    if (entity.GetIAttackerPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        Admit(entity);
        // A loaded attacker brings targets that are resolved only after it joins: the set is built
        // again when next asked. Any other joins with the targets it holds now, noted here rather
        // than by walking every attacker again, which a galaxy filling with ships paid per ship.
        const Galaxy* const pGalaxy = entity.GetGalaxy();
        if (pGalaxy == nullptr || pGalaxy->IsReadingContents())
        {
            m_ArePossibleTargetsKnown = false;
        }
        else if (m_ArePossibleTargetsKnown)
        {
            NoteTargetsOf(*entity.GetIAttackerPtr());
        }
    }
}

void AttackSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    const bool isTargetable = entity.GetIDamagePtr() != nullptr || entity.GetISquadPtr() != nullptr;
    if (isTargetable && isReleased && entity.GetIAttackerPtr() != nullptr)
    {
        // A released attacker lets go of everything it held.
        entity.GetIAttackerPtr()->RemoveTarget(&entity);
    }
    // Only the attackers that may hold it have anything to forget or reexamine.
    if (isTargetable && MayBeTarget(entity))
    {
        for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
        {
            IAttacker* pAttacker = (*it)->GetIAttackerPtr();
            if (isReleased)
            {
                pAttacker->RemoveTarget(&entity);
            }
            else
            {
                pAttacker->ReexamineTarget(&entity);
            }
        }
    }
    if (isReleased)
    {
        // No attacker holds it any more, and its address may come back as another entity.
        m_PossibleTargets.erase(&entity);
    }
    if (entity.GetIAttackerPtr() != nullptr)
    {
        Leave(entity);
    }
}

void AttackSystem::ReexamineEntity(const Entity& entity)
{
    if (!MayBeTarget(entity))
    {
        return;
    }
    for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
    {
        (*it)->GetIAttackerPtr()->ReexamineTarget(&entity);
    }
}

void AttackSystem::ForgetEntity(const Entity& entity)
{
    if (!MayBeTarget(entity))
    {
        return;
    }
    for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
    {
        (*it)->GetIAttackerPtr()->RemoveTarget(&entity);
    }
}

void AttackSystem::OnAllianceChanged()
{
    for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
    {
        (*it)->GetIAttackerPtr()->ClearNonEnemyTargets();
    }
}

void AttackSystem::NoteTarget(const Entity* pTarget)
{
    if (pTarget != nullptr)
    {
        m_PossibleTargets.insert(pTarget);
    }
}

void AttackSystem::NoteTargetsOf(const IAttacker& attacker)
{
    NoteTarget(attacker.GetUserTarget());
    NoteTarget(attacker.GetAITarget());
    NoteTarget(attacker.GetTauntTarget());
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        const EntityList& targets = attacker.GetBankTargets(static_cast<WeaponBank::Enum>(bank));
        for (auto target = targets.Begin(); target != targets.End(); ++target)
        {
            NoteTarget(*target);
        }
    }
}

bool AttackSystem::MayBeTarget(const Entity& entity)
{
    if (!m_ArePossibleTargetsKnown)
    {
        m_PossibleTargets.clear();
        for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
        {
            NoteTargetsOf(*(*it)->GetIAttackerPtr());
        }
        m_ArePossibleTargetsKnown = true;
    }
    return m_PossibleTargets.count(&entity) != 0;
}

} // namespace Yarv
