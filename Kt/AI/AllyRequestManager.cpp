/*
 * Decides whether a computer player takes on an ally's request to attack or defend a planet, and
 * keeps track of the one mission that comes of it. HandleAllyRequest is the way in: it filters out
 * unknown kinds, withdrawals and missing targets, lets ShouldAcceptAllyRequest judge the rest and
 * send the answer, then swaps the old mission for a new one. The methods share m_pMission;
 * finishing a mission does not clear it here, OnMissionRemoved does that when told of the removal.
 * SetOwner must come before requests are handled, since the owner pointer is used unchecked.
 */
#include "Kt/AI/AllyRequestManager.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// A human asking to attack a player must be liked this much more than the player it asks to attack.
constexpr float ATTACK_RELATIONSHIP_MARGIN = 2.5f;

// Relies on the kinds being numbered without gaps from attack to withdraw; a new kind outside that
// range would be refused.
bool IsKnownAllyRequest(int requestType)
{
    return requestType >= AllyRequestManager::REQUEST_ATTACK && requestType <= AllyRequestManager::REQUEST_WITHDRAW;
}

} // namespace

AllyRequestManager::~AllyRequestManager()
{
    ASSERT_TEXT(m_pMission == nullptr, L"mission == NULL");
}

// The caller rejects values strictly below the limit, so a relationship of exactly 7.5 is enough
// for an attack.
float AllyRequestManager::GetMinimumRelationship(int requestType)
{
    switch (requestType)
    {
        case REQUEST_ATTACK:
            return 7.5f;
        case REQUEST_DEFEND:
            return 6.0f;
        case REQUEST_WITHDRAW:
            return 0.0f;
        default:
            ASSERT(false);
            return 0.0f;
    }
}

int AllyRequestManager::GetAttackMissionType(int requestType)
{
    switch (requestType)
    {
        case REQUEST_ATTACK:
            return AttackMissionType::AllyRequestAttackPlanet;
        case REQUEST_DEFEND:
            return AttackMissionType::AllyRequestDefendPlanet;
        case REQUEST_WITHDRAW:
            return AttackMissionType::Invalid;
        default:
            ASSERT(false);
            return AttackMissionType::Invalid;
    }
}

void AllyRequestManager::Taunt(TauntType::Enum tauntType, int listenerPlayerIndex) const
{
    m_pOwner->GetDiplomacyAI().SendTauntTo(tauntType, listenerPlayerIndex);
}

bool AllyRequestManager::ShouldAcceptAllyRequest(int requesterPlayerIndex, int requestType, const Entity* pTarget) const
{
    const float relationship = m_pOwner->GetDiplomacyAI().GetRelationshipValue(requesterPlayerIndex);
    if (relationship < GetMinimumRelationship(requestType))
    {
        Taunt(TauntType::AllyRequestRejectionNotHappyEnough, requesterPlayerIndex);
        return false;
    }
    // A running mission yields to a requester liked at least as well as its source, so a player
    // can replace its own request.
    if (m_pMission != nullptr && m_pMission->GetIMissionPtr()->GetTarget() != nullptr &&
        relationship <
            m_pOwner->GetDiplomacyAI().GetRelationshipValue(m_pMission->GetIMissionPtr()->GetSourcePlayerIndex()))
    {
        Taunt(TauntType::AllyRequestRejectionHasBetterOffer, requesterPlayerIndex);
        return false;
    }
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pTarget);
    if (requestType == REQUEST_ATTACK && owner != -1)
    {
        if (m_pOwner->IsAtPeaceWithOther(owner))
        {
            Taunt(TauntType::AllyRequestRejectionAttackingFriend, requesterPlayerIndex);
            return false;
        }
        // With the requester at 8.0, a target owner at 6.0 leaves 2.0 and is refused, while one at
        // 5.5 leaves exactly 2.5 and passes.
        if (relationship - m_pOwner->GetDiplomacyAI().GetRelationshipValue(owner) < ATTACK_RELATIONSHIP_MARGIN)
        {
            Taunt(TauntType::AllyRequestRejectionNotHappyEnough, requesterPlayerIndex);
            return false;
        }
    }
    if (requestType == REQUEST_DEFEND && owner != -1 && m_pOwner->IsEnemyPlayerIndex(owner))
    {
        Taunt(TauntType::AllyRequestRejectionDefendingEnemy, requesterPlayerIndex);
        return false;
    }
    // Reachability is tested last, so the requester hears a single answer: the first reason to
    // refuse, or the acceptance.
    const bool isReachable = m_pOwner->IsReachable(pTarget);
    Taunt(isReachable ? TauntType::AllyRequestAccept : TauntType::AllyRequestRejectionNoPath, requesterPlayerIndex);
    return isReachable;
}

void AllyRequestManager::HandleAllyRequest(int requesterPlayerIndex, int requestType, Entity* pTarget)
{
    if (!IsKnownAllyRequest(requestType))
    {
        ASSERT(false);
        return;
    }
    // Handled before the target check, so a withdrawal needs no target. A player other than the
    // mission's source cannot end it.
    if (requestType == REQUEST_WITHDRAW)
    {
        if (m_pMission != nullptr && m_pMission->GetIMissionPtr()->GetSourcePlayerIndex() == requesterPlayerIndex)
        {
            m_pMission->GetIMissionPtr()->Finish();
        }
        return;
    }
    if (pTarget == nullptr || !ShouldAcceptAllyRequest(requesterPlayerIndex, requestType, pTarget))
    {
        return;
    }
    if (m_pMission != nullptr)
    {
        IMission& old = *m_pMission->GetIMissionPtr();
        if (old.GetSourcePlayerIndex() != requesterPlayerIndex)
        {
            Taunt(TauntType::AllyRequestOverridden, old.GetSourcePlayerIndex());
        }
        // Ended before the new mission is made, so that the manager answers for one at a time.
        old.Finish();
    }
    m_pMission = m_pOwner->GetMissionManagement().CreateAttackPlanetMission(GetAttackMissionType(requestType), pTarget,
                                                                            requesterPlayerIndex, false);
    LOG(L"AI %s: takes the request of player %d (%d) against entity %d.\n", m_pOwner->GetDebugName().c_str(),
        requesterPlayerIndex, requestType, pTarget->GetEntityID());
}

void AllyRequestManager::OnMissionRemoved(const Entity* pMission)
{
    // A late notice about a replaced mission must not wipe the pointer to its successor, hence the
    // comparison.
    if (pMission == m_pMission)
    {
        m_pMission = nullptr;
    }
}

void AllyRequestManager::Load(Archive& archive)
{
    m_pMission = nullptr;
    ArchivableEntityPtr mission(&m_pMission);
    archive.ReadSingleLine(L"mission", mission);
}

void AllyRequestManager::Save(Archive& archive) const
{
    archive.WriteSingleLine(L"mission", ArchivableEntityPtr(static_cast<Entity* const*>(&m_pMission)));
}

// The mission's entity ID stands for it, 0 without one; a pointer value could differ between
// machines.
uint32_t AllyRequestManager::GetCheckSum() const
{
    return static_cast<uint32_t>(m_pMission != nullptr ? m_pMission->GetEntityID() : 0);
}

} // namespace Yarv
