#include "Kt/Galaxy/AttackSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Support/WeaponBank.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

AttackSystem::AttackSystem()
    : EntityListSystem(L"m_AttackerList.Size() == 0"),
      m_Holders([this](Entity* pAttacker, const Entity* pTarget)
                { return IsAdmitted(pAttacker) && pAttacker->GetIAttackerPtr()->HoldsTarget(pTarget); })
{
}

void AttackSystem::AddEntity(Entity& entity)
{
    if (entity.GetIAttackerPtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        Admit(entity);
        // A loaded attacker brings targets that are resolved only after it joins: the holders are
        // found again when next asked. Any other joins with the targets it holds now, noted here
        // rather than by walking every attacker again, which a galaxy filling with ships paid per ship.
        const Galaxy* const pGalaxy = entity.GetGalaxy();
        if (pGalaxy == nullptr || pGalaxy->IsReadingContents())
        {
            m_AreHoldersKnown = false;
        }
        else if (m_AreHoldersKnown)
        {
            NoteTargetsOf(entity);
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
    if (isTargetable)
    {
        ForEachHolder(entity,
                      [&entity, isReleased](IAttacker& attacker)
                      {
                          if (isReleased)
                          {
                              attacker.RemoveTarget(&entity);
                          }
                          else
                          {
                              attacker.ReexamineTarget(&entity);
                          }
                      });
    }
    if (isReleased)
    {
        // No attacker holds it any more, and its address may come back as another entity.
        m_Holders.Forget(&entity);
    }
    if (entity.GetIAttackerPtr() != nullptr)
    {
        Leave(entity);
    }
}

void AttackSystem::ReexamineEntity(const Entity& entity)
{
    ForEachHolder(entity, [&entity](IAttacker& attacker) { attacker.ReexamineTarget(&entity); });
}

void AttackSystem::ForgetEntity(const Entity& entity)
{
    const bool isHeld = ForEachHolder(entity, [&entity](IAttacker& attacker) { attacker.RemoveTarget(&entity); });
    // An attacker that phases out while held lets go of everything it held too.
    Entity* const pListed = isHeld ? FindAdmitted(&entity) : nullptr;
    if (pListed != nullptr)
    {
        pListed->GetIAttackerPtr()->RemoveTarget(&entity);
    }
}

void AttackSystem::OnAllianceChanged()
{
    for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
    {
        (*it)->GetIAttackerPtr()->ClearNonEnemyTargets();
    }
}

void AttackSystem::NoteTarget(const Entity* pTarget, Entity& attacker)
{
    if (pTarget != nullptr && m_AreHoldersKnown)
    {
        m_Holders.Note(pTarget, &attacker);
    }
}

bool AttackSystem::MayHoldTarget(const Entity& attacker, const Entity& target) const
{
    return !m_AreHoldersKnown || m_Holders.MayName(&attacker, &target);
}

void AttackSystem::NoteTargetsOf(Entity& attacker)
{
    const IAttacker& part = *attacker.GetIAttackerPtr();
    NoteTarget(part.GetUserTarget(), attacker);
    NoteTarget(part.GetAITarget(), attacker);
    NoteTarget(part.GetTauntTarget(), attacker);
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        const EntityList& targets = part.GetBankTargets(static_cast<WeaponBank::Enum>(bank));
        for (auto target = targets.Begin(); target != targets.End(); ++target)
        {
            NoteTarget(*target, attacker);
        }
    }
}

bool AttackSystem::AreHoldersNoted(const Entity& entity)
{
    if (!m_AreHoldersKnown)
    {
        m_Holders.Clear();
        m_AreHoldersKnown = true;
        for (auto it = m_Entities.Begin(); it != m_Entities.End(); ++it)
        {
            NoteTargetsOf(**it);
        }
    }
    return m_Holders.IsNamed(&entity);
}

template <typename Visit>
bool AttackSystem::ForEachHolder(const Entity& entity, const Visit& visit)
{
    if (!AreHoldersNoted(entity))
    {
        return false;
    }
    // What an attacker forgets or reexamines touches none but itself, so the holders are told in
    // any order. Those that have left the list since they were noted are passed over unread.
    m_Holders.CopyNamers(&entity, m_HolderScratch);
    for (Entity* const pHolder : m_HolderScratch)
    {
        if (IsAdmitted(pHolder))
        {
            visit(*pHolder->GetIAttackerPtr());
        }
    }
    return true;
}

} // namespace Yarv
