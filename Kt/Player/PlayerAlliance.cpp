/*
 * Holds what one player grants each other player, per alliance type, and derives peace, enmity and
 * shared benefits from it. A status is one-sided: an offer is a status only one player holds, and
 * an alliance exists when both hold it, so most answers also ask the other player. ChangeAlliance
 * is the path by which a status changes in play; it then refreshes partner lists, relationships,
 * messages and pact bonuses. A version number shared by all players invalidates the remembered
 * enemy answers, so code that writes a status must raise it.
 */
#include "Kt/Player/PlayerAlliance.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <cstring>

namespace Yarv
{

namespace
{

// CanChangeAlliance answers MustGoToWar for these two types once they are mutual.
bool IsPeaceType(AllianceType::Enum type)
{
    return type == AllianceType::CeaseFire || type == AllianceType::PeaceTreaty;
}

} // namespace

// Shared by all players' objects, because a mutual answer also depends on the other player's
// statuses: a change made by one player must drop the answers remembered by the others.
uint64_t PlayerAlliance::s_StatusVersion = 1;

// Times must not run backwards for a status. Granting keeps the last broken time, so a treaty's
// cooldown is not erased by a later grant; withdrawing overwrites it.
void PlayerAlliance::AllianceStatus::SetIsAllied(bool isAllied, float time)
{
    ++s_StatusVersion;
    ASSERT_TEXT(time >= 0.0f, L"time >= 0.f");
    ASSERT_TEXT(time >= m_LastBrokenAllianceTime, L"time >= lastBrokenAllianceTime");
    m_IsAllied = isAllied;
    if (!isAllied)
    {
        // Tells PlayerAlliance::Update that the end of the cooldown still has to be announced.
        m_ForceHandleAllianceChangedWhenTimeExpired = true;
        m_LastBrokenAllianceTime = time;
    }
}

// Covers the same three fields that Load and Save carry; a new field that affects the simulation
// belongs in all three methods.
uint32_t PlayerAlliance::AllianceStatus::GetCheckSum() const
{
    return (CheckSum::FromBool(m_IsAllied) + CheckSum::FromFloat(m_LastBrokenAllianceTime) +
            CheckSum::FromBool(m_ForceHandleAllianceChangedWhenTimeExpired))
        .GetBits();
}

void PlayerAlliance::AllianceStatus::Load(Archive& archive)
{
    ++s_StatusVersion;
    archive.ReadBool(L"isAllied", m_IsAllied);
    archive.ReadFloat(L"lastBrokenAllianceTime", m_LastBrokenAllianceTime);
    archive.ReadBool(L"forceHandleAllianceChangedWhenTimeExpired", m_ForceHandleAllianceChangedWhenTimeExpired);
}

void PlayerAlliance::AllianceStatus::Save(Archive& archive) const
{
    archive.WriteBool(L"isAllied", m_IsAllied);
    archive.WriteFloat(L"lastBrokenAllianceTime", m_LastBrokenAllianceTime);
    archive.WriteBool(L"forceHandleAllianceChangedWhenTimeExpired", m_ForceHandleAllianceChangedWhenTimeExpired);
}

uint32_t PlayerAlliance::PerPlayerInfo::GetCheckSum() const
{
    CheckSum sum;
    for (const AllianceStatus& status : statuses)
    {
        sum += CheckSum(status.GetCheckSum());
    }
    return sum.GetBits();
}

// No count is stored: there is one block per type, named after it and in enum order, so adding,
// reordering or renaming types changes the stored form. Save must walk them the same way.
void PlayerAlliance::PerPlayerInfo::Load(Archive& archive)
{
    for (int type = 0; type < AllianceType::Count; ++type)
    {
        archive.ReadBlock(AllianceType::ToName(static_cast<AllianceType::Enum>(type)), statuses[type]);
    }
}

void PlayerAlliance::PerPlayerInfo::Save(Archive& archive) const
{
    for (int type = 0; type < AllianceType::Count; ++type)
    {
        archive.WriteBlock(AllianceType::ToName(static_cast<AllianceType::Enum>(type)), statuses[type]);
    }
}

// Discards all statuses and partner lists. The version is raised so that enemy answers worked out
// from the old statuses are not used again.
void PlayerAlliance::Initialize(int playerCount)
{
    ++s_StatusVersion;
    m_PlayerInfos.Clear();
    m_PlayerInfos.Resize(playerCount, false);
    for (int i = 0; i < playerCount; ++i)
    {
        m_PlayerInfos.PushBackDefault();
    }
    m_TradePartnerPlayers.Clear();
    m_ShareExternalVisionPlayers.Clear();
    m_ShareInternalVisionPlayers.Clear();
}

// An index or type out of range is a caller's error here: it asserts and gives null. Queries that
// may meet such an index check it themselves first.
PlayerAlliance::AllianceStatus* PlayerAlliance::GetStatus(int playerIndex, AllianceType::Enum type)
{
    if (!IsValidIndex(playerIndex) || type < 0 || type >= AllianceType::Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return &m_PlayerInfos[playerIndex].statuses[type];
}

// The lookup changes nothing, so the cast only lets both overloads share one range check.
const PlayerAlliance::AllianceStatus* PlayerAlliance::GetStatus(int playerIndex, AllianceType::Enum type) const
{
    return const_cast<PlayerAlliance*>(this)->GetStatus(playerIndex, type);
}

UISimulationValue<bool>* PlayerAlliance::GetPendingAlliedValues(int playerIndex, AllianceType::Enum type)
{
    AllianceStatus* pStatus = GetStatus(playerIndex, type);
    return pStatus != nullptr ? &pStatus->GetPending() : nullptr;
}

// One-sided: true when this player grants the type, whether or not the other has answered.
// Oneself, players that are not normal ones and indices without a record give false, without the
// assert in GetStatus.
bool PlayerAlliance::HasAllianceTypeWith(int otherIndex, AllianceType::Enum type, UISimulationContext context) const
{
    if (otherIndex == m_Owner.GetIndex() || !PlayerSystem::IsNormalPlayerIndex(otherIndex) || !IsValidIndex(otherIndex))
    {
        return false;
    }
    const AllianceStatus* pStatus = GetStatus(otherIndex, type);
    return pStatus != nullptr && pStatus->IsAllied(context);
}

bool PlayerAlliance::HoldsAnyAllianceTypeWith(int otherIndex) const
{
    if (otherIndex == m_Owner.GetIndex() || !PlayerSystem::IsNormalPlayerIndex(otherIndex) || !IsValidIndex(otherIndex))
    {
        return false;
    }
    for (const AllianceStatus& status : m_PlayerInfos[otherIndex].statuses)
    {
        if (status.IsAllied(UISimulationContext::Simulation))
        {
            return true;
        }
    }
    return false;
}

// Both players must hold the type in the same context. The own status is tested first, so the
// other player is looked up only when it can matter; without a player system the answer is false.
bool PlayerAlliance::HasMutualAllianceType(int otherIndex, AllianceType::Enum type, UISimulationContext context) const
{
    if (!HasAllianceTypeWith(otherIndex, type, context))
    {
        return false;
    }
    const PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    const Entity* pOther = pPlayerSystem != nullptr ? pPlayerSystem->GetNormalPlayer(otherIndex) : nullptr;
    return pOther != nullptr && pOther->GetIPlayerPtr()->HasAllianceTypeWith(m_Owner.GetIndex(), type, context);
}

// Index -1 and indices without a record are not at peace, while the player is at peace with
// itself. Otherwise a mutual cease-fire, a mutual peace treaty or the running cooldown of a broken
// treaty will do, so peace outlasts a treaty by that cooldown.
bool PlayerAlliance::IsAtPeaceWith(int playerIndex) const
{
    if (playerIndex == -1)
    {
        return false;
    }
    if (playerIndex == m_Owner.GetIndex())
    {
        return true;
    }
    if (!IsValidIndex(playerIndex))
    {
        return false;
    }
    // This player's own word is read first: without it there is nothing mutual to ask the other
    // player about, and between players at war (what target search mostly meets) there is none.
    const AllianceStatus* const pStatuses = m_PlayerInfos[playerIndex].statuses;
    const UISimulationContext simulation = UISimulationContext::Simulation;
    if (pStatuses[AllianceType::CeaseFire].IsAllied(simulation) &&
        HasMutualAllianceType(playerIndex, AllianceType::CeaseFire))
    {
        return true;
    }
    if (pStatuses[AllianceType::PeaceTreaty].IsAllied(simulation) &&
        HasMutualAllianceType(playerIndex, AllianceType::PeaceTreaty))
    {
        return true;
    }
    // Both mutual tests have failed by now, so the variant that does not repeat them is enough.
    return IsInGracePeriodWithoutPeace(playerIndex);
}

// IsAtPeaceWith counts the player itself as at peace, which this question leaves out.
bool PlayerAlliance::IsAtPeaceWithOther(int playerIndex) const
{
    return playerIndex != m_Owner.GetIndex() && IsAtPeaceWith(playerIndex);
}

// Not the plain opposite of IsAtPeaceWith: for -1 both answer false, so something without an owner
// is neither a friend nor an enemy.
bool PlayerAlliance::IsEnemyPlayerIndex(int playerIndex) const
{
    return playerIndex != -1 && !IsAtPeaceWith(playerIndex);
}

// A player entity is judged by its own index and an owned entity by its owner's, with the
// exception for cargo ships. Null and entities that can have no owner are not at peace; IsEnemy
// answers false for them as well.
bool PlayerAlliance::IsAtPeaceWithEntity(const Entity* pEntity) const
{
    if (pEntity == nullptr)
    {
        return false;
    }
    if (const IPlayer* pPlayer = pEntity->GetIPlayerPtr())
    {
        return IsAtPeaceWith(pPlayer->GetIndex());
    }
    const IPlayerOwned* pOwned = pEntity->GetIPlayerOwnedPtr();
    if (pOwned == nullptr)
    {
        return false;
    }
    return IsAtPeaceWithOwnedEntity(*pEntity, pOwned->GetPlayerIndex());
}

bool PlayerAlliance::IsAtPeaceWithOwnedEntity(const Entity& entity, int ownerIndex) const
{
    return IsAtPeaceWithOwner(ownerIndex, ICargoShip::IsEntityCargoShip(&entity));
}

bool PlayerAlliance::IsAtPeaceWithOwner(int ownerIndex, bool isCargoShip) const
{
    // Trade partners' cargo ships pass freely even without peace.
    if (isCargoShip && HasMutualAllianceType(ownerIndex, AllianceType::Trade))
    {
        return true;
    }
    return IsAtPeaceWith(ownerIndex);
}

// Mirrors IsAtPeaceWithEntity but goes through the remembered answers of IsEnemyOwner for owned
// entities. An entity whose owner index is -1 is nobody's enemy.
bool PlayerAlliance::IsEnemy(const Entity* pEntity) const
{
    if (pEntity == nullptr)
    {
        return false;
    }
    if (const IPlayer* pPlayer = pEntity->GetIPlayerPtr())
    {
        return IsEnemyPlayerIndex(pPlayer->GetIndex());
    }
    const IPlayerOwned* pOwned = pEntity->GetIPlayerOwnedPtr();
    const int ownerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
    return ownerIndex != -1 && IsEnemyOwner(ownerIndex, ICargoShip::IsEntityCargoShip(pEntity));
}

// Answers from a small table indexed by owner and by cargo ship or not, since trade can make the
// two differ for one owner. A cell holds 0 for not yet worked out, 1 for enemy and -1 for not an
// enemy. Owners beyond the table are worked out on each call. The method is const but writes the
// table.
bool PlayerAlliance::IsEnemyOwner(int ownerIndex, bool isCargoShip) const
{
    if (ownerIndex == -1)
    {
        return false;
    }
    const bool isKept = ownerIndex >= 0 && ownerIndex < ENEMY_ANSWER_OWNERS;
    if (isKept)
    {
        // A status has changed somewhere since the table was filled, so the whole table is emptied
        // rather than tracing which answers it touched.
        if (m_EnemyAnswersVersion != s_StatusVersion)
        {
            std::memset(m_EnemyAnswers, 0, sizeof(m_EnemyAnswers));
            m_EnemyAnswersVersion = s_StatusVersion;
        }
        const int8_t answer = m_EnemyAnswers[ownerIndex][isCargoShip ? 1 : 0];
        if (answer != 0)
        {
            return answer > 0;
        }
    }
    const bool isEnemy = !IsAtPeaceWithOwner(ownerIndex, isCargoShip);
    // Only the cooldown of a broken peace treaty makes the answer turn on the time.
    const bool turnsOnTime =
        IsValidIndex(ownerIndex) && m_PlayerInfos[ownerIndex].statuses[AllianceType::PeaceTreaty].HasBrokenAlliance();
    // The version does not move when a cooldown runs out, so an answer kept during it would go on
    // saying "not an enemy" afterwards.
    if (isKept && !turnsOnTime)
    {
        m_EnemyAnswers[ownerIndex][isCargoShip ? 1 : 0] = isEnemy ? 1 : -1;
    }
    return isEnemy;
}

// The own index needs its own test, because HasMutualAllianceType is false for oneself.
bool PlayerAlliance::IsSelfOrTradePartner(int playerIndex) const
{
    return playerIndex == m_Owner.GetIndex() || HasMutualAllianceType(playerIndex, AllianceType::Trade);
}

bool PlayerAlliance::SharesExternalVisionWith(int playerIndex) const
{
    return HasMutualAllianceType(playerIndex, AllianceType::ExternalVision);
}

// True only while the cooldown is the sole thing keeping the peace: a mutual cease-fire or treaty
// made in the meantime ends the grace period, even with time left.
bool PlayerAlliance::IsInBrokenPeaceTreatyGracePeriod(int playerIndex) const
{
    return !HasMutualAllianceType(playerIndex, AllianceType::CeaseFire) &&
           !HasMutualAllianceType(playerIndex, AllianceType::PeaceTreaty) && IsInGracePeriodWithoutPeace(playerIndex);
}

// Callers must already know that no mutual cease-fire or treaty exists; this looks at the broken
// treaty and its time alone.
bool PlayerAlliance::IsInGracePeriodWithoutPeace(int playerIndex) const
{
    if (!IsValidIndex(playerIndex))
    {
        return false;
    }
    const AllianceStatus* pStatus = GetStatus(playerIndex, AllianceType::PeaceTreaty);
    return pStatus->HasBrokenAlliance() && GetBrokenPeaceTreatyTimeRemaining(playerIndex) > 0.0f;
}

// Counts from the moment the treaty was broken: broken at 100 with a cooldown of 60, it gives 30
// at time 130 and -10 at 170. Negative results are not clamped, so callers compare with zero. Ask
// only when HasBrokenAlliance holds; otherwise it asserts.
float PlayerAlliance::GetBrokenPeaceTreatyTimeRemaining(int playerIndex) const
{
    const AllianceStatus* pStatus = GetStatus(playerIndex, AllianceType::PeaceTreaty);
    if (pStatus == nullptr)
    {
        return 0.0f;
    }
    ASSERT_TEXT(pStatus->HasBrokenAlliance(), L"status->HasBrokenAlliance()");
    return pStatus->GetLastBrokenAllianceTime() + g_GameplayConstantsSystem.GetTimeForPeaceTreatyCooldown() -
           g_TimeSystem.GetGameTime();
}

// Counts this player's own side, so an offer nobody has accepted counts like a formed pact. The
// type is not range-checked.
int PlayerAlliance::CountHeld(AllianceType::Enum type) const
{
    int count = 0;
    for (int i = 0; i < m_PlayerInfos.Size(); ++i)
    {
        count += m_PlayerInfos[i].statuses[type].IsAllied(UISimulationContext::Simulation) ? 1 : 0;
    }
    return count;
}

// Runs the tests in a fixed order and gives the first reason that applies, so the order decides
// which reason is reported when several hold. It changes nothing; ChangeAlliance does not call it,
// so a caller has to ask first.
CanChangeAllianceResult::Enum PlayerAlliance::CanChangeAlliance(int otherIndex, AllianceType::Enum type,
                                                                UISimulationContext context,
                                                                bool isRelationshipChecked) const
{
    const PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    const Entity* pOtherEntity = pPlayerSystem != nullptr && PlayerSystem::IsNormalPlayerIndex(otherIndex)
                                     ? pPlayerSystem->GetNormalPlayer(otherIndex)
                                     : nullptr;
    // Requests come from peers: a player that is not a normal one, or oneself, is nobody to treat with.
    if (pOtherEntity == nullptr || otherIndex == m_Owner.GetIndex() || type < 0 || type >= AllianceType::Count ||
        !IsValidIndex(otherIndex))
    {
        return CanChangeAllianceResult::TargetPlayerCannotAccept;
    }
    const IPlayer& other = *pOtherEntity->GetIPlayerPtr();
    const bool isPact = AllianceType::IsPactType(type);
    // Locked teams block every type except pacts.
    if (pPlayerSystem->GetGameOptions().areTeamsLocked && !isPact)
    {
        return CanChangeAllianceResult::DisabledByGameSettings;
    }
    if (m_Owner.HasLost() || other.HasLost())
    {
        return CanChangeAllianceResult::OneOrMorePlayersHasLost;
    }
    // A treaty is offered or accepted on top of a mutual cease-fire. A player already holding its
    // side passes this test, so an offer can be withdrawn after the cease-fire has gone.
    if (type == AllianceType::PeaceTreaty && !HasAllianceTypeWith(otherIndex, AllianceType::PeaceTreaty, context) &&
        !HasMutualAllianceType(otherIndex, AllianceType::CeaseFire, context))
    {
        return CanChangeAllianceResult::NeedCeaseFire;
    }
    // A mutual cease-fire or treaty cannot be dropped by itself; it ends through GoToWar, which
    // clears all types together.
    if (IsPeaceType(type) && HasMutualAllianceType(otherIndex, type, context))
    {
        return CanChangeAllianceResult::MustGoToWar;
    }
    const bool isHeld = HasAllianceTypeWith(otherIndex, type);
    const bool isHeldByOther = other.HasAllianceTypeWith(m_Owner.GetIndex(), type);
    // Research is asked only of the player who opens the matter: accepting a pact the other side
    // already offers, or withdrawing one's own, needs none.
    if (!isHeld && !isHeldByOther && isPact && !m_Owner.IsPactUnlocked(type))
    {
        return CanChangeAllianceResult::NeedMoreResearch;
    }
    if (isPact)
    {
        // Each side may hold one pact of a type, open offers included. A pact already held towards
        // this same player does not count against it, which leaves accepting and withdrawing
        // possible.
        if (CountHeld(type) > 0 && !isHeld)
        {
            return CanChangeAllianceResult::AlreadyHasPact;
        }
        if (other.CountHeld(type) != 0 && !isHeldByOther)
        {
            return CanChangeAllianceResult::TargetPlayerAlreadyHasPact;
        }
    }
    // An offer needs the other player to regard this one well enough for the type.
    if (isRelationshipChecked && other.GetDiplomacyAI().GetRelationshipScore(m_Owner.GetIndex()) <
                                     PlayerDiplomacyAI::GetDef().relationshipRequirement[type])
    {
        return CanChangeAllianceResult::NeedsBetterRelationship;
    }
    return CanChangeAllianceResult::Allowed;
}

// Locked teams are tested first, so they win even when there is a peace to break. An offer that
// only one side holds is no peace to break.
int PlayerAlliance::GetGoToWarStatus(int otherIndex) const
{
    const PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    if (pPlayerSystem != nullptr && pPlayerSystem->GetGameOptions().areTeamsLocked)
    {
        return GO_TO_WAR_TEAMS_LOCKED;
    }
    if (HasMutualAllianceType(otherIndex, AllianceType::CeaseFire) ||
        HasMutualAllianceType(otherIndex, AllianceType::PeaceTreaty))
    {
        return GO_TO_WAR_ALLOWED;
    }
    return GO_TO_WAR_NO_PEACE;
}

// Only these three types keep a list; null for the others makes RebuildPartnerList do nothing.
EntityList* PlayerAlliance::GetPartnerList(AllianceType::Enum type)
{
    switch (type)
    {
        case AllianceType::Trade:
            return &m_TradePartnerPlayers;
        case AllianceType::ExternalVision:
            return &m_ShareExternalVisionPlayers;
        case AllianceType::InternalVision:
            return &m_ShareInternalVisionPlayers;
        default:
            return nullptr;
    }
}

// Built anew from the mutual statuses in the order of the player list, so the result does not
// depend on the order in which alliances were made. Call it after the status has changed.
void PlayerAlliance::RebuildPartnerList(AllianceType::Enum type)
{
    EntityList* pList = GetPartnerList(type);
    const PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    if (pList == nullptr || pPlayerSystem == nullptr)
    {
        return;
    }
    pList->Clear();
    const EntityList& players = pPlayerSystem->GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        if (HasMutualAllianceType((*i)->GetIPlayerPtr()->GetIndex(), type))
        {
            pList->PushBack(*i);
        }
    }
}

// Expects the new status to be in place already, since it counts the mutual pacts as they now
// stand. The bonus switches only at the edges: the first pact makes the count 1 and turns it on, a
// second makes it 2 and does nothing, and ending the last makes it 0 and turns it off.
void PlayerAlliance::ApplyPactBonus(AllianceType::Enum type, bool isFormed, const EntityDefName& subjectName)
{
    int mutualCount = 0;
    for (int i = 0; i < m_PlayerInfos.Size(); ++i)
    {
        mutualCount += HasMutualAllianceType(i, type) ? 1 : 0;
    }
    if ((isFormed && mutualCount == 1) || (!isFormed && mutualCount == 0))
    {
        // Both partners take the bonus of one subject: the player's own subject of that definition.
        Entity* pSubject = m_Owner.FindSubjectByName(subjectName);
        IResearchSubject* pResearch = pSubject != nullptr ? pSubject->GetIResearchSubjectPtr() : nullptr;
        if (pResearch != nullptr && pResearch->GetResearchField() == ResearchField::PactBonus)
        {
            pResearch->OnPactBonusChanged(isFormed);
        }
        // The tables are rebuilt even when the player has no matching subject.
        m_Owner.RebuildModifierTables(false);
        m_Owner.RebuildModifierTables(true);
    }
}

// Speaks only when the other party is the active player on this machine, and must run after the
// status is set, because it tells what happened from who holds the type now: both means formed,
// only the changer means offered, only the local player means the changer broke it.
void PlayerAlliance::TellLocalPlayer(int otherIndex, AllianceType::Enum type)
{
    PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    if (pPlayerSystem == nullptr || otherIndex != pPlayerSystem->GetActivePlayerIndex())
    {
        return;
    }
    const Entity* pLocal = pPlayerSystem->GetNormalPlayer(otherIndex);
    const bool isHeldByChanger = HasAllianceTypeWith(otherIndex, type);
    const bool isHeldByLocal =
        pLocal != nullptr && pLocal->GetIPlayerPtr()->HasAllianceTypeWith(m_Owner.GetIndex(), type);
    const bool isPeace = IsPeaceType(type);
    GameEventType::Enum eventType = GameEventType::Invalid;
    const wchar_t* textID = nullptr;
    if (isHeldByChanger && isHeldByLocal)
    {
        eventType = isPeace ? GameEventType::AllianceCeaseFireFormed : GameEventType::AllianceOtherFormed;
        textID = L"IDS_GAMEMESSAGE_ALLIANCEFORMED";
    }
    else if (isHeldByChanger)
    {
        eventType = isPeace ? GameEventType::AllianceCeaseFireOffered : GameEventType::AllianceOtherOffered;
        textID = L"IDS_GAMEMESSAGE_ALLIANCEOFFERED";
    }
    else if (isHeldByLocal)
    {
        eventType = isPeace ? GameEventType::AllianceCeaseFireBroken : GameEventType::AllianceOtherBroken;
        textID = L"IDS_GAMEMESSAGE_ALLIANCEBROKEN";
    }
    // Neither side holds the type, as when an offer is withdrawn before it was accepted: no
    // message is raised.
    if (textID == nullptr)
    {
        return;
    }
    const int changer = m_Owner.GetIndex();
    pPlayerSystem->RaiseGameEvent(
        GameEvent(eventType,
                  GameEventText::Format(textID, GameEventText::PlayerName(*pPlayerSystem, changer),
                                        GameEventText::Lookup(AllianceType::ToNameStringID(type)))
                      .GetText(),
                  GameEventFocusAction::OpenPlayerWindow(changer)));
}

// Sets this player's side only; the other side stays as it is, except through the pact rule below.
// The state before is noted first, then the status is set, and everything after that reads the new
// state, so the order of these steps matters.
void PlayerAlliance::ChangeAlliance(int otherIndex, AllianceType::Enum type, bool isAllied)
{
    PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    AllianceStatus* pStatus = GetStatus(otherIndex, type);
    if (pStatus == nullptr || pPlayerSystem == nullptr || otherIndex == m_Owner.GetIndex())
    {
        return;
    }
    // An unchanged status has no effects at all. This also ends the chain of calls made by the
    // pact rule below, as each call that goes on has cleared a held status.
    if (pStatus->IsAllied(UISimulationContext::Simulation) == isAllied)
    {
        return;
    }
    Entity* pOtherEntity = pPlayerSystem->GetAnyPlayer(otherIndex);
    if (pOtherEntity == nullptr)
    {
        return;
    }
    IPlayer& other = *pOtherEntity->GetIPlayerPtr();
    // These must be read before SetIsAllied, as forming and breaking are told apart by comparing
    // before with after.
    const bool wasMutual = HasMutualAllianceType(otherIndex, type);
    const bool wasHeldByOther = other.HasAllianceTypeWith(m_Owner.GetIndex(), type);
    const bool isPact = AllianceType::IsPactType(type);
    const float time = g_TimeSystem.GetGameTime();
    pStatus->SetIsAllied(isAllied, time);

    // A mutual alliance appears in both players' lists, so a change on one side can alter either
    // of them.
    RebuildPartnerList(type);
    other.RebuildPartnerList(type);
    pPlayerSystem->GetGalaxy().OnAllianceChanged();
    TellLocalPlayer(otherIndex, type);
    if (isAllied && !wasMutual)
    {
        other.GetDiplomacyAI().ChangeRelationship(
            m_Owner.GetIndex(), RelationshipChangeType::DiplomaticAction,
            PlayerDiplomacyAI::GetEventRelationshipChange(PlayerDiplomacyAI::EVENT_ALLIANCE_CHANGED));
    }

    const bool isMutual = HasMutualAllianceType(otherIndex, type);
    const bool isFormed = isMutual && !wasMutual;
    const bool isBroken = wasMutual && !isMutual;
    m_Owner.GetDiplomacyAI().OnAllianceCountChanged(type, isAllied);
    if (isPact)
    {
        if (CountHeld(type) > 0)
        {
            // One pact of a type at a time: every other offer of it made to this player is withdrawn.
            for (int i = 0; i < pPlayerSystem->GetPlayerCount(); ++i)
            {
                if (i != otherIndex && i != m_Owner.GetIndex())
                {
                    pPlayerSystem->GetAnyPlayer(i)->GetIPlayerPtr()->ChangeAlliance(m_Owner.GetIndex(), type, false);
                }
            }
        }
        // Bonuses follow the mutual state only: an offer, or the withdrawal of an unanswered one,
        // leaves them alone.
        if (isFormed || isBroken)
        {
            // The changer's subject for the pact, or the partner's when the changer's race has none.
            const EntityDefName& ownSubject = m_Owner.GetPactUnlockEntityDefName(type);
            const EntityDefName& subject = ownSubject.IsValid() ? ownSubject : other.GetPactUnlockEntityDefName(type);
            if (subject.IsValid())
            {
                other.ApplyPactBonus(type, isFormed, subject);
                ApplyPactBonus(type, isFormed, subject);
            }
        }
    }
    // The word comes from the state before the change: a mutual alliance was broken, an unanswered
    // offer revoked, and a new grant is an acceptance if the other side already held the type,
    // else an offer.
    const wchar_t* verb = wasMutual ? L"Broke" : (!isAllied ? L"Revoked" : (wasHeldByOther ? L"Accept" : L"Offer"));
    LOG(L"DIPLOMACY: Player %d %s %s w/r to Player %d at %f\n", m_Owner.GetIndex(), verb, AllianceType::ToName(type),
        otherIndex, static_cast<double>(time));
}

// Ends every type of alliance in both directions, offers included, then lowers nothing but the
// other player's view through one relationship change: a broken treaty takes precedence over a
// broken cease-fire.
void PlayerAlliance::GoToWar(int otherIndex)
{
    PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem();
    Entity* pOtherEntity =
        pPlayerSystem != nullptr && IsValidIndex(otherIndex) ? pPlayerSystem->GetAnyPlayer(otherIndex) : nullptr;
    if (pOtherEntity == nullptr || otherIndex == m_Owner.GetIndex())
    {
        return;
    }
    // Noted before the loop, which clears the statuses these answers come from.
    const bool hadPeace = HasMutualAllianceType(otherIndex, AllianceType::PeaceTreaty);
    const bool hadCeaseFire = HasMutualAllianceType(otherIndex, AllianceType::CeaseFire);
    IPlayer& other = *pOtherEntity->GetIPlayerPtr();
    for (int type = 0; type < AllianceType::Count; ++type)
    {
        // This player's side goes first, so the other is told of the break while it still holds
        // the type. When the second call runs neither side holds it, and no second message
        // follows.
        ChangeAlliance(otherIndex, static_cast<AllianceType::Enum>(type), false);
        other.ChangeAlliance(m_Owner.GetIndex(), static_cast<AllianceType::Enum>(type), false);
    }
    const RelationshipChangeType::Enum changeType = hadPeace       ? RelationshipChangeType::BrokePeaceTreaty
                                                    : hadCeaseFire ? RelationshipChangeType::BrokeCeaseFire
                                                                   : RelationshipChangeType::Invalid;
    ASSERT_TEXT(changeType != RelationshipChangeType::Invalid, L"changeType != RelationshipChangeType::Invalid");
    if (changeType != RelationshipChangeType::Invalid)
    {
        other.GetDiplomacyAI().ChangeRelationship(m_Owner.GetIndex(), changeType, 0.0f);
    }
}

// A cooldown runs out without any status changing, so the galaxy has to be told here. The flag
// makes that happen once per broken treaty; it is also cleared when a new mutual cease-fire or
// treaty ends the grace period early.
void PlayerAlliance::Update()
{
    for (int i = 0; i < m_PlayerInfos.Size(); ++i)
    {
        AllianceStatus& status = m_PlayerInfos[i].statuses[AllianceType::PeaceTreaty];
        if (status.IsForcedWhenTimeExpired() && !IsInBrokenPeaceTreatyGracePeriod(i))
        {
            status.ClearForcedWhenTimeExpired();
            if (PlayerSystem* pPlayerSystem = m_Owner.GetPlayerSystem())
            {
                pPlayerSystem->GetGalaxy().OnAllianceChanged();
            }
        }
    }
}

// Takes in the partner lists as well as the statuses they are derived from, so a list that was not
// rebuilt shows up too.
uint32_t PlayerAlliance::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < m_PlayerInfos.Size(); ++i)
    {
        sum += CheckSum(m_PlayerInfos[i].GetCheckSum());
    }
    sum += CheckSum::FromEntityList(m_TradePartnerPlayers);
    sum += CheckSum::FromEntityList(m_ShareExternalVisionPlayers);
    sum += CheckSum::FromEntityList(m_ShareInternalVisionPlayers);
    return sum.GetBits();
}

void PlayerAlliance::Load(Archive& archive)
{
    ++s_StatusVersion;
    int count = 0;
    archive.ReadInt(L"playerCount", count);
    // Checked before Initialize, so that a damaged count never sizes the records.
    if (count < 0 || count > PlayerSystem::MAX_PLAYER_COUNT)
    {
        archive.SetFailed();
        return;
    }
    Initialize(count);
    for (int i = 0; i < count; ++i)
    {
        archive.ReadBlock(L"player", m_PlayerInfos[i]);
    }
    // The wrappers point at the member lists, so reading the blocks fills those directly. The
    // lists are restored as stored instead of being rebuilt, which would need the other players'
    // statuses.
    ArchivableEntityPtrList<EntityList> trade(&m_TradePartnerPlayers);
    ArchivableEntityPtrList<EntityList> externalVision(&m_ShareExternalVisionPlayers);
    ArchivableEntityPtrList<EntityList> internalVision(&m_ShareInternalVisionPlayers);
    archive.ReadBlock(L"tradePartnerPlayers", trade);
    archive.ReadBlock(L"shareExternalVisionPlayers", externalVision);
    archive.ReadBlock(L"shareInternalVisionPlayers", internalVision);
}

// Must write the same names in the same order as Load reads them: the count, one block per player
// in index order, then the three partner lists.
void PlayerAlliance::Save(Archive& archive) const
{
    archive.WriteInt(L"playerCount", m_PlayerInfos.Size());
    for (int i = 0; i < m_PlayerInfos.Size(); ++i)
    {
        archive.WriteBlock(L"player", m_PlayerInfos[i]);
    }
    const ArchivableEntityPtrList<EntityList> trade(&m_TradePartnerPlayers);
    const ArchivableEntityPtrList<EntityList> externalVision(&m_ShareExternalVisionPlayers);
    const ArchivableEntityPtrList<EntityList> internalVision(&m_ShareInternalVisionPlayers);
    archive.WriteBlock(L"tradePartnerPlayers", trade);
    archive.WriteBlock(L"shareExternalVisionPlayers", externalVision);
    archive.WriteBlock(L"shareInternalVisionPlayers", internalVision);
}

} // namespace Yarv
