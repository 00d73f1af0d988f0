#include "Kt/Galaxy/AttackSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IDamage.h"

namespace Yarv
{

void AttackSystem::AddEntity(Entity& entity)
{
    if (entity.GetIAttackerPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        Admit(entity);
    }
}

void AttackSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (entity.GetIDamagePtr() != nullptr || entity.GetISquadPtr() != nullptr)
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
    if (entity.GetIAttackerPtr() != nullptr)
    {
        Leave(entity);
    }
}

void AttackSystem::ReexamineEntity(const Entity& entity)
{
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

} // namespace Yarv
