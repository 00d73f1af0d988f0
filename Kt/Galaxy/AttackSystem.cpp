#include "Kt/Galaxy/AttackSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Support/WeaponBank.h"

namespace Yarv
{

void AttackSystem::AddEntity(Entity& entity)
{
    if (entity.GetIAttackerPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        Admit(entity);
        m_ArePossibleTargetsKnown = false;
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

bool AttackSystem::MayBeTarget(const Entity& entity)
{
    if (!m_ArePossibleTargetsKnown)
    {
        m_PossibleTargets.clear();
        for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
        {
            const IAttacker* const pAttacker = (*it)->GetIAttackerPtr();
            NoteTarget(pAttacker->GetUserTarget());
            NoteTarget(pAttacker->GetAITarget());
            NoteTarget(pAttacker->GetTauntTarget());
            for (int bank = 0; bank < WeaponBank::Count; ++bank)
            {
                const EntityList& targets = pAttacker->GetBankTargets(static_cast<WeaponBank::Enum>(bank));
                for (auto target = targets.Begin(); target != targets.End(); ++target)
                {
                    NoteTarget(*target);
                }
            }
        }
        m_ArePossibleTargetsKnown = true;
    }
    return m_PossibleTargets.count(&entity) != 0;
}

} // namespace Yarv
