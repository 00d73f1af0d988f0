/*
 * Decides whether a player may send quests, builds them, and tracks the ones sent until they end.
 * The permission checks go from sender-wide (CanOfferQuests) to one receiver
 * (CanOfferQuestToPlayer) to one receiver, target and type (CanOfferQuest); each returns the first
 * reason that fails. New quests come from a weighted random draw, from a filled-in QuestInfo, or
 * from the pirate hire, and all of them enter m_SentQuests through SendQuest. Game events are
 * passed on to the quests in that list, and UpdateQuests later removes the finished ones and
 * stamps m_SentQuestTimes, from which the wait before a computer player's next quest is measured.
 * Random picks use the core's deterministic stream, so the number and order of draws matter.
 */
#include "Kt/AI/QuestManager.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Types/Quest.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PirateRaidDef.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"

#include <cstdio>
#include <vector>

namespace Yarv
{

namespace
{

// Indexed directly by CanOfferQuestStatus value, so the entries must keep the enum's order and
// number. A status added to the enum without an entry here would pass the range check in
// ToStringID and read past the end.
const wchar_t* const QUEST_STATUS_STRING_IDS[] = {L"IDSPlayerScreen_CanOfferQuest_OK",
                                                  L"IDSPlayerScreen_CanOfferQuest_LockedTeams",
                                                  L"IDSPlayerScreen_CanOfferQuest_PlayerHasLost",
                                                  L"IDSPlayerScreen_CanOfferQuest_InvalidPlayer",
                                                  L"IDSPlayerScreen_CanOfferQuest_NotEnoughPlayers",
                                                  L"IDSPlayerScreen_CanOfferQuest_NeedMoreResearch",
                                                  L"IDSPlayerScreen_CanOfferQuest_HaventDiscoveredPlayer",
                                                  L"IDSPlayerScreen_CanOfferQuest_InvalidTarget",
                                                  L"IDSPlayerScreen_CanOfferQuest_PlayerNotActive",
                                                  L"IDSPlayerScreen_CanOfferQuest_PlayerNeedsMoreResearch",
                                                  L"IDSPlayerScreen_CanOfferQuest_AlreadyOfferedQuest",
                                                  L"IDSPlayerScreen_CanOfferQuest_NoValidTargets",
                                                  L"IDSPlayerScreen_CanOfferQuest_YouHaveLost",
                                                  L"IDSPlayerScreen_CanOfferQuest_NotEnoughCredits",
                                                  L"IDSPlayerScreen_CanOfferQuest_PiratesBusy",
                                                  L"IDSPlayerScreen_CanOfferQuest_NoTargetPlanetsFound",
                                                  L"IDSPlayerScreen_CanOfferQuest_PiratesHaveLost"};

// The statistic of quests a player received (PlayerStats misc).
constexpr int QUESTS_RECEIVED_STAT = 41;
// A computer player that pays the pirates has been established: this many planets owned, or this
// much game time passed.
constexpr int PIRATE_HIRE_MIN_PLANETS = 5;
// Compared with a strict "greater than": at exactly 1800 seconds of game time a player with fewer
// than five planets still does not count as established.
constexpr float PIRATE_HIRE_MIN_SECONDS = 30.0f * 60.0f;
constexpr float PIRATE_HIRE_DURATION = 3600.0f;
// Any negative time means that nothing is recorded for a receiver; HasSentAnyQuests tests for >= 0
// rather than for this exact value.
constexpr float QUEST_TIME_NONE = -1.0f;

// The share of its credits a computer player pays the pirates, Easy to Impossible.
constexpr float PIRATE_CREDIT_SHARES[] = {0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.3f};

// Supplies the two credit bounds used below: minQuestCredits, needed before a hire is possible,
// and maxQuestCredits, the cap on what a computer player pays.
const PirateRaidDef& GetPirateHireDefinition()
{
    return g_GameplayConstantsSystem.GetPirateRaidDef();
}

// The quest definitions, in the entity system's order.
const EntityDefNameDynamicVector* GetQuestDefinitionNames()
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    return pEntitySystem != nullptr ? &pEntitySystem->GetQuestEntityDefNames() : nullptr;
}

// Resolves a definition name through its reference entity. The IQuest check comes first because
// the static_cast is valid only for an entity that really is a quest; other names give null, which
// callers that scan the list skip.
const QuestDef* GetQuestDef(const EntityDefName& name)
{
    const Entity* const pRef = EntityReferences::GetReferenceEntity(name);
    const IQuest* const pQuest = pRef != nullptr ? pRef->GetIQuestPtr() : nullptr;
    return pQuest != nullptr ? static_cast<const QuestDef*>(pRef->GetEntityDef()) : nullptr;
}

// The first definition of the type, in list order.
const EntityDefName* FindFirstDefinitionOfType(QuestType::Enum type)
{
    const EntityDefNameDynamicVector* const pNames = GetQuestDefinitionNames();
    if (pNames == nullptr)
    {
        return nullptr;
    }
    for (int i = 0; i < pNames->Size(); ++i)
    {
        const QuestDef* const pDef = GetQuestDef((*pNames)[i]);
        if (pDef != nullptr && pDef->questDefinition.questType == type)
        {
            return &(*pNames)[i];
        }
    }
    return nullptr;
}

// Wraps the plain array of times as an Archivable so that it can go through ReadBlock and
// WriteBlock. It holds a reference, not a copy, so Load writes straight into the manager's array
// and the wrapper must not outlive it.
class QuestTimes : public Archivable
{
public:
    explicit QuestTimes(FixedArray<float, QuestManager::RECEIVER_COUNT>& times) : m_Times(times) {}
    void Load(Archive& archive) override { ArchiveArray::Read(archive, L"count", L"time", m_Times); }
    void Save(Archive& archive) const override { ArchiveArray::Write(archive, L"count", L"time", m_Times); }

private:
    FixedArray<float, QuestManager::RECEIVER_COUNT>& m_Times;
};

} // namespace

// Reads the same labels in the same order as Save; a field added to one must be added to the
// other.
void QuestInfo::Load(Archive& archive)
{
    archive.ReadInt(L"SenderIndex", senderIndex);
    archive.ReadInt(L"ReceiverIndex", receiverIndex);
    archive.ReadInt(L"TargetIndex", targetIndex);
    ArchiveEnum::Read(archive, L"questType", questType, QuestType::Count, &QuestType::ToString);
    archive.ReadBlock(L"Reward", reward);
    archive.ReadBlock(L"Price", price);
    archive.ReadFloat(L"KillValue", killValue);
    archive.ReadFloat(L"Duration", duration);
    archive.ReadBool(L"IsPirateQuest", isPirateQuest);
    archive.ReadInt(L"PlanetID", planetID);
}

void QuestInfo::Save(Archive& archive) const
{
    archive.WriteInt(L"SenderIndex", senderIndex);
    archive.WriteInt(L"ReceiverIndex", receiverIndex);
    archive.WriteInt(L"TargetIndex", targetIndex);
    ArchiveEnum::Write(archive, L"questType", questType, &QuestType::ToString);
    archive.WriteBlock(L"Reward", reward);
    archive.WriteBlock(L"Price", price);
    archive.WriteFloat(L"KillValue", killValue);
    archive.WriteFloat(L"Duration", duration);
    archive.WriteBool(L"IsPirateQuest", isPirateQuest);
    archive.WriteInt(L"PlanetID", planetID);
}

// An out-of-range status asserts and returns null, so a caller that passes an unchecked value must
// be ready for null.
const wchar_t* CanOfferQuestStatus::ToStringID(Enum status)
{
    if (status < 0 || status >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return QUEST_STATUS_STRING_IDS[status];
}

// The share is a fraction, so difficulty 2 with 1000 credits gives 100. A difficulty outside the
// table gives 0, which makes the payment in OfferPirateQuest zero and stops the hire.
float QuestManager::GetPirateCreditShare(int difficulty)
{
    constexpr int count = static_cast<int>(sizeof(PIRATE_CREDIT_SHARES) / sizeof(PIRATE_CREDIT_SHARES[0]));
    return difficulty >= 0 && difficulty < count ? PIRATE_CREDIT_SHARES[difficulty] : 0.0f;
}

// The sent quests are galaxy entities and are not released here. The list has to be emptied
// beforehand, for example with ResetQuests, or the assert fires.
QuestManager::~QuestManager()
{
    ASSERT_TEXT(m_SentQuests.Size() == 0, L"sentQuests.Size() == 0");
}

// Accepts any index: a missing owner, a missing player system, -1 or an index past the player
// count all give null. The checks below rely on this and test the result instead of the index.
IPlayer* QuestManager::GetPlayer(int playerIndex) const
{
    PlayerSystem* const pPlayers = m_pOwner != nullptr ? m_pOwner->GetPlayerSystem() : nullptr;
    Entity* const pPlayer = pPlayers != nullptr && playerIndex >= 0 && playerIndex < pPlayers->GetPlayerCount()
                                ? pPlayers->GetAnyPlayer(playerIndex)
                                : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

bool QuestManager::IsUnderAIControl() const
{
    return m_pOwner->IsPlayerAIControlActive();
}

// The range test comes first because the sensor info may cover fewer players than the index passed
// in.
bool QuestManager::IsDiscovered(int playerIndex) const
{
    const AllPlayerSensorInfo& sensors = m_pOwner->GetSensorInfo();
    return playerIndex >= 0 && playerIndex < sensors.GetPlayerCount() &&
           sensors.GetPlayerSensorInfo(playerIndex).IsDiscovered();
}

// Returns the first quest in the list for the receiver, including one that is done or expired but
// not yet removed by UpdateQuests. The list is meant to hold at most one per receiver; SendQuest
// asserts this.
Entity* QuestManager::GetSentQuest(int receiverIndex) const
{
    for (EntityList::ConstIterator it = m_SentQuests.Begin(); it != m_SentQuests.End(); ++it)
    {
        if ((*it)->GetIQuestPtr()->GetReceiverPlayerIndex() == receiverIndex)
        {
            return *it;
        }
    }
    return nullptr;
}

// True once a time is stored for the receiver. Times are stored when a quest to it ends and, for
// all receivers, by ResetQuests, so after a reset this is true even for a receiver that never got
// a quest.
bool QuestManager::HasSentAnyQuests(int receiverIndex) const
{
    return receiverIndex >= 0 && receiverIndex < RECEIVER_COUNT && m_SentQuestTimes[receiverIndex] >= 0.0f;
}

// The value is the game time at which the last quest ended or the quests were reset, not the time
// of sending.
float QuestManager::GetLastQuestTime(int receiverIndex) const
{
    ASSERT_TEXT(HasSentAnyQuests(receiverIndex), L"HasSentAnyQuests(playerIndex)");
    return HasSentAnyQuests(receiverIndex) ? m_SentQuestTimes[receiverIndex] : QUEST_TIME_NONE;
}

// Checks only what concerns the sender, with no receiver or target. Several conditions may fail at
// once; the order of the tests decides which one is reported.
CanOfferQuestStatus::Enum QuestManager::CanOfferQuests(bool isPirate) const
{
    const PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    const bool isAI = IsUnderAIControl();
    // Locked teams stop only computer players, and only for ordinary quests; a human sender and a
    // pirate hire get past this test.
    if (!isPirate && isAI && pPlayers != nullptr && pPlayers->GetGameOptions().areTeamsLocked)
    {
        return CanOfferQuestStatus::LockedTeams;
    }
    if (m_pOwner->HasLost())
    {
        return CanOfferQuestStatus::YouHaveLost;
    }
    if (isPirate)
    {
        // Research is demanded only of players not under AI control, but the credit minimum that
        // follows applies to both kinds.
        if (!isAI && !m_pOwner->GetResearchBoolModifier(ResearchBoolModifierType::AllowPirateMissions))
        {
            return CanOfferQuestStatus::NeedMoreResearch;
        }
        if (m_pOwner->GetResourceAmount(ResourceType::Credits) < GetPirateHireDefinition().minQuestCredits)
        {
            return CanOfferQuestStatus::NotEnoughCredits;
        }
        return CanOfferQuestStatus::OK;
    }
    if (!m_pOwner->IsNormalPlayer())
    {
        return CanOfferQuestStatus::InvalidPlayer;
    }
    // An AI needs at least three players still in play, enough for a sender, a receiver and a
    // separate target. The owner's own slot is counted too: with only the owner and one rival
    // left, remaining is 2 and no quest can be offered.
    if (isAI)
    {
        int remaining = 0;
        for (int i = 0; i < RECEIVER_COUNT; ++i)
        {
            const IPlayer* const pPlayer = GetPlayer(i);
            remaining += pPlayer != nullptr && pPlayer->IsInPlay() && !pPlayer->HasLost() ? 1 : 0;
        }
        return remaining < 3 ? CanOfferQuestStatus::NotEnoughPlayers : CanOfferQuestStatus::OK;
    }
    return m_pOwner->GetResearchBoolModifier(ResearchBoolModifierType::AllowMissionOffers)
               ? CanOfferQuestStatus::OK
               : CanOfferQuestStatus::NeedMoreResearch;
}

// Adds the receiver to the question but not yet the target or type. OfferPirateQuest relies on
// this together with CanOfferQuests and does not go through CanOfferQuest.
CanOfferQuestStatus::Enum QuestManager::CanOfferQuestToPlayer(int receiverIndex, bool isPirate) const
{
    if (receiverIndex == m_pOwner->GetIndex())
    {
        return CanOfferQuestStatus::InvalidPlayer;
    }
    // A quest that is over but still waiting for UpdateQuests does not block here. CanOfferQuest
    // is stricter and refuses while any quest to the receiver is in the list.
    if (const Entity* const pOpen = GetSentQuest(receiverIndex))
    {
        const IQuest& quest = *pOpen->GetIQuestPtr();
        if (!quest.IsExpired() && !quest.IsDone())
        {
            return CanOfferQuestStatus::AlreadyOfferedQuest;
        }
    }
    // The lost test precedes the in-play test so that a beaten player is reported as PlayerHasLost
    // and not merely as inactive. A null receiver falls through to PlayerNotActive, after which
    // pReceiver is known to be valid.
    const IPlayer* const pReceiver = GetPlayer(receiverIndex);
    if (pReceiver != nullptr && pReceiver->HasLost())
    {
        return CanOfferQuestStatus::PlayerHasLost;
    }
    if (pReceiver == nullptr || !pReceiver->IsInPlay())
    {
        return CanOfferQuestStatus::PlayerNotActive;
    }
    const bool isAI = IsUnderAIControl();
    if (!isPirate)
    {
        if (!IsDiscovered(receiverIndex))
        {
            return CanOfferQuestStatus::HaventDiscoveredPlayer;
        }
        if (isAI || m_pOwner->GetResearchBoolModifier(ResearchBoolModifierType::AllowMissionOffers))
        {
            return CanOfferQuestStatus::OK;
        }
        return CanOfferQuestStatus::NeedMoreResearch;
    }
    const PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    if (pPlayers == nullptr || !pPlayers->GetGameOptions().arePiratesActive)
    {
        return CanOfferQuestStatus::PlayerNotActive;
    }
    if (!isAI && !m_pOwner->GetResearchBoolModifier(ResearchBoolModifierType::AllowPirateMissions))
    {
        return CanOfferQuestStatus::NeedMoreResearch;
    }
    // The raid system is asked by sender index, so the busy state concerns a raid already running
    // for this owner.
    const Galaxy* const pGalaxy = m_pOwner->GetOwner()->GetGalaxy();
    if (pGalaxy != nullptr && pGalaxy->GetPirateRaidSystem().IsDoingPirateQuest(m_pOwner->GetIndex()))
    {
        return CanOfferQuestStatus::PiratesBusy;
    }
    const Entity* const pPirates = pPlayers->GetPirateRaiderPlayer();
    if (pPirates == nullptr || pPirates->GetIPlayerPtr()->HasLost())
    {
        return CanOfferQuestStatus::PiratesHaveLost;
    }
    return CanOfferQuestStatus::OK;
}

// The full check for one concrete quest. It repeats several tests of the two methods above,
// because Update calls it with a quest already built and CanOfferAnyQuestOfType uses it to probe
// each target.
CanOfferQuestStatus::Enum QuestManager::CanOfferQuest(int receiverIndex, int targetIndex, QuestType::Enum type,
                                                      bool isPirate) const
{
    const int ownerIndex = m_pOwner->GetIndex();
    if (receiverIndex == ownerIndex)
    {
        return CanOfferQuestStatus::InvalidPlayer;
    }
    if (GetSentQuest(receiverIndex) != nullptr)
    {
        return CanOfferQuestStatus::AlreadyOfferedQuest;
    }
    const IPlayer* const pTarget = GetPlayer(targetIndex);
    // The target must be a living player in play even for GiveResources, where the sender names
    // itself as the target.
    if (receiverIndex == targetIndex || pTarget == nullptr || pTarget->HasLost() || !pTarget->IsInPlay())
    {
        return CanOfferQuestStatus::InvalidTarget;
    }
    const IPlayer* const pReceiver = GetPlayer(receiverIndex);
    const PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    const bool areTeamsLocked = pPlayers != nullptr && pPlayers->GetGameOptions().areTeamsLocked;
    if (QuestType::HasTargetPlayer(type))
    {
        if (targetIndex == ownerIndex)
        {
            return CanOfferQuestStatus::InvalidTarget;
        }
        // With locked teams, a mutual peace treaty between the target and either the sender or the
        // receiver rules the target out, so nobody is asked to act against a teammate.
        if (areTeamsLocked &&
            ((pReceiver != nullptr && pReceiver->HasMutualAllianceType(targetIndex, AllianceType::PeaceTreaty)) ||
             m_pOwner->HasMutualAllianceType(targetIndex, AllianceType::PeaceTreaty)))
        {
            return CanOfferQuestStatus::InvalidTarget;
        }
        // Here the receiver's own cease-fire toward the target is enough; it need not be mutual. A
        // human receiver is not held to this and may still be asked.
        if (pReceiver != nullptr && pReceiver->IsPlayerAIControlActive() &&
            pReceiver->HasAllianceTypeWith(targetIndex, AllianceType::CeaseFire))
        {
            return CanOfferQuestStatus::InvalidTarget;
        }
    }
    if (!pTarget->IsNormalPlayer())
    {
        return CanOfferQuestStatus::InvalidTarget;
    }
    if (pReceiver != nullptr && pReceiver->HasLost())
    {
        return CanOfferQuestStatus::PlayerHasLost;
    }
    // From here on pReceiver is not null, which the AI test and the type switch below depend on.
    if (pReceiver == nullptr || !pReceiver->IsInPlay() ||
        (isPirate && (pPlayers == nullptr || !pPlayers->GetGameOptions().arePiratesActive)))
    {
        return CanOfferQuestStatus::PlayerNotActive;
    }
    const bool isAI = IsUnderAIControl();
    // A computer player offers quests only to receivers not under AI control. This test also
    // covers isPirate, but the computer player's own pirate hire is built without calling this
    // method.
    if (isAI && pReceiver->IsPlayerAIControlActive())
    {
        return CanOfferQuestStatus::InvalidPlayer;
    }
    if (isPirate)
    {
        if (!isAI && !m_pOwner->GetResearchBoolModifier(ResearchBoolModifierType::AllowPirateMissions))
        {
            return CanOfferQuestStatus::NeedMoreResearch;
        }
        const Galaxy* const pGalaxy = m_pOwner->GetOwner()->GetGalaxy();
        if (pGalaxy != nullptr && pGalaxy->GetPirateRaidSystem().IsDoingPirateQuest(ownerIndex))
        {
            return CanOfferQuestStatus::PiratesBusy;
        }
    }
    else
    {
        if (!IsDiscovered(receiverIndex))
        {
            return CanOfferQuestStatus::HaventDiscoveredPlayer;
        }
        if (!isAI && !m_pOwner->GetResearchBoolModifier(ResearchBoolModifierType::AllowMissionOffers))
        {
            return CanOfferQuestStatus::NeedMoreResearch;
        }
    }
    // Pirates can be hired neither to give resources nor for the three kill types. A demand for
    // resources also needs the research on the receiver's side, not the sender's.
    switch (type)
    {
        case QuestType::GiveResources:
            if (isPirate)
            {
                return CanOfferQuestStatus::InvalidPlayer;
            }
            if (!pReceiver->GetResearchBoolModifier(ResearchBoolModifierType::AllowResourceDemandAndGifts))
            {
                return CanOfferQuestStatus::PlayerNeedsMoreResearch;
            }
            break;
        case QuestType::BombAnyPlanet:
            if (targetIndex == ownerIndex)
            {
                return CanOfferQuestStatus::InvalidTarget;
            }
            break;
        case QuestType::KillShips:
        case QuestType::KillCivilianStructures:
        case QuestType::KillTacticalStructures:
            if (isPirate)
            {
                return CanOfferQuestStatus::InvalidPlayer;
            }
            break;
        default:
            break;
    }
    // Only for the active player's own quests: the target must own at least one planet with
    // maximum health above zero. The loop stops at the first such planet.
    if (type == QuestType::BombAnyPlanet && pPlayers != nullptr && pPlayers->GetActivePlayerIndex() == ownerIndex)
    {
        bool hasBombable = false;
        const EntityList& planets = pTarget->GetOwnedPlanets();
        for (EntityList::ConstIterator it = planets.Begin(); it != planets.End() && !hasBombable; ++it)
        {
            const IPlanet* const pPlanet = (*it)->GetIPlanetPtr();
            hasBombable = pPlanet != nullptr && pPlanet->GetMaxHealth() > 0.0f;
        }
        if (!hasBombable)
        {
            return CanOfferQuestStatus::NoTargetPlanetsFound;
        }
    }
    // The waiting time between an AI's quests to one receiver. The comparison is <=, so with a
    // wait of 300 seconds and a stored time of 1000, offers are refused up to and including 1300.
    // A receiver with no stored time is not held back.
    if (isAI && HasSentAnyQuests(receiverIndex) &&
        g_TimeSystem.GetGameTime() - m_SentQuestTimes[receiverIndex] <= PlayerDiplomacyAI::GetDef().timeBetweenQuests)
    {
        return CanOfferQuestStatus::InvalidPlayer;
    }
    return CanOfferQuestStatus::OK;
}

// A type of -1 stands for any type and calls this method once per type. Otherwise it is enough
// that one target passes CanOfferQuest.
bool QuestManager::CanOfferAnyQuestOfType(int receiverIndex, int type, bool isPirate) const
{
    if (type == -1)
    {
        for (int t = 0; t < QuestType::Count; ++t)
        {
            if (CanOfferAnyQuestOfType(receiverIndex, t, isPirate))
            {
                return true;
            }
        }
        return false;
    }
    // Without a definition of the type, CreateQuestFromInfo could build nothing, so the type is
    // refused before any target is tried.
    if (FindFirstDefinitionOfType(static_cast<QuestType::Enum>(type)) == nullptr)
    {
        return false;
    }
    const PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    // The owner's own index is among the targets tried. That is needed for GiveResources, where
    // the sender is the target; CanOfferQuest turns the owner down for the types that need another
    // player.
    const int playerCount = pPlayers != nullptr ? pPlayers->GetAllPlayers().Size() : 0;
    for (int target = 0; target < playerCount; ++target)
    {
        if (CanOfferQuest(receiverIndex, target, static_cast<QuestType::Enum>(type), isPirate) ==
            CanOfferQuestStatus::OK)
        {
            return true;
        }
    }
    return false;
}

// Runs the three levels in order and returns the first failure. The last one scans types and
// targets and so comes only after the cheaper tests have passed.
CanOfferQuestStatus::Enum QuestManager::GetCanOfferQuestStatus(int receiverIndex, bool isPirate) const
{
    CanOfferQuestStatus::Enum status = CanOfferQuests(isPirate);
    if (status != CanOfferQuestStatus::OK)
    {
        return status;
    }
    status = CanOfferQuestToPlayer(receiverIndex, isPirate);
    if (status != CanOfferQuestStatus::OK)
    {
        return status;
    }
    if (!CanOfferAnyQuestOfType(receiverIndex, -1, isPirate))
    {
        return isPirate ? CanOfferQuestStatus::NoTargetPlanetsFound : CanOfferQuestStatus::NoValidTargets;
    }
    return CanOfferQuestStatus::OK;
}

// Tries one random quest per receiver. The quest is built before CanOfferQuest is asked, because
// its type and target are known only after the draw. Moving the check ahead of the draw would
// change how many random numbers are used.
void QuestManager::Update()
{
    if (CanOfferQuests(false) != CanOfferQuestStatus::OK)
    {
        return;
    }
    for (int receiver = 0; receiver < RECEIVER_COUNT; ++receiver)
    {
        Entity* const pQuest = CreateRandomQuest(receiver, false);
        if (pQuest == nullptr)
        {
            continue;
        }
        const IQuest& quest = *pQuest->GetIQuestPtr();
        // The new quest is not in m_SentQuests yet, so the test for an open quest cannot trip over
        // it. A refused quest belongs to no list and must be given back to the galaxy in the
        // branch below, or it would stay there.
        if (CanOfferQuest(receiver, quest.GetTargetPlayerIndex(), quest.GetQuestType(), false) ==
            CanOfferQuestStatus::OK)
        {
            SendQuest(pQuest);
        }
        else if (Galaxy* const pGalaxy = pQuest->GetGalaxy())
        {
            pGalaxy->ReleaseEntity(pQuest);
        }
    }
}

// Draws a definition by weight, chooses a target if the type needs one, and returns a started
// quest that is not yet in the sent list. The caller must either send it or release it. Null means
// that nothing was created; isLoose only relaxes the choice of target.
Entity* QuestManager::CreateRandomQuest(int receiverIndex, bool isLoose)
{
    const EntityDefNameDynamicVector* const pNames = GetQuestDefinitionNames();
    const PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    Galaxy* const pGalaxy = m_pOwner->GetOwner()->GetGalaxy();
    if (pNames == nullptr || pPlayers == nullptr || pGalaxy == nullptr || GetPlayer(receiverIndex) == nullptr)
    {
        return nullptr;
    }
    const int ownerIndex = m_pOwner->GetIndex();
    const IQuestDefinition::TargetValidationForPlayer validation(*pPlayers, ownerIndex, ownerIndex, receiverIndex);
    // Holds positions in the name list, not pointers, so that the second loop adds up the same
    // weights in the same order as this one.
    std::vector<int> candidates;
    float total = 0.0f;
    for (int i = 0; i < pNames->Size(); ++i)
    {
        const QuestDef* const pDef = GetQuestDef((*pNames)[i]);
        if (pDef != nullptr && IQuestDefinition::CheckConstraints(pDef->questDefinition, true, ownerIndex, ownerIndex,
                                                                  receiverIndex, validation))
        {
            candidates.push_back(i);
            total += pDef->questDefinition.weight;
        }
    }
    // Covers both an empty candidate list and candidates whose weights are all zero; no random
    // number is used in that case.
    if (total <= 0.0f)
    {
        return nullptr;
    }
    // Scales a unit draw to the total weight and takes the first candidate whose running sum
    // reaches it. With weights 1 and 3 the total is 4; a unit draw of 0.5 gives 2, the sum after
    // the first is 1, after the second 4, so the second is taken.
    const float draw = g_Core.GetDeterministicRandomStream().GetUnitFloat() * total;
    const EntityDefName* pChosen = nullptr;
    float running = 0.0f;
    for (const int index : candidates)
    {
        running += GetQuestDef((*pNames)[index])->questDefinition.weight;
        if (running >= draw)
        {
            pChosen = &(*pNames)[index];
            break;
        }
    }
    ASSERT_TEXT(pChosen != nullptr, L"randQuestRef != NULL");
    if (pChosen == nullptr)
    {
        return nullptr;
    }
    const IQuestDefinition& definition = GetQuestDef(*pChosen)->questDefinition;
    // The owner stays the target for GiveResources, since the resources are demanded for the
    // sender itself.
    int target = ownerIndex;
    if (QuestType::HasTargetPlayer(definition.questType))
    {
        target = ChooseQuestTarget(definition, receiverIndex, isLoose);
        // All refusals over type and target come before CreateEntity, so these early returns leave
        // no entity to release.
        if (target == -1)
        {
            return nullptr;
        }
    }
    else if (definition.questType != QuestType::GiveResources)
    {
        return nullptr;
    }
    Entity* const pQuest = pGalaxy->CreateEntity(*pChosen);
    if (pQuest == nullptr)
    {
        return nullptr;
    }
    IQuest& quest = *pQuest->GetIQuestPtr();
    // Each type needs different data: a player to bomb, a price demanded, or a target with a kill
    // value. The default case serves the remaining types that have a target player.
    switch (definition.questType)
    {
        case QuestType::BombAnyPlanet:
            quest.SetTargetForBombAnyPlanet(target);
            break;
        case QuestType::GiveResources:
            quest.SetTargetAndPrice(ownerIndex, definition.priceDemanded);
            break;
        default:
            quest.SetTargetAndKills(target, definition.valueToKill);
            break;
    }
    quest.Start(ownerIndex, receiverIndex);
    return pQuest;
}

// Returns a player index picked with equal chance from all that qualify, or -1 if none does. The
// strict mode demands that the target is discovered and meets the definition's constraints; the
// loose mode accepts any slot other than sender and receiver.
int QuestManager::ChooseQuestTarget(const IQuestDefinition& definition, int receiverIndex, bool isLoose) const
{
    const PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    if (pPlayers == nullptr)
    {
        return -1;
    }
    const int ownerIndex = m_pOwner->GetIndex();
    FixedArray<int, RECEIVER_COUNT> candidates{};
    int count = 0;
    for (int i = 0; i < RECEIVER_COUNT; ++i)
    {
        // Applies in both modes: even a forced quest is not aimed at a player with whom the owner
        // has a mutual peace treaty, nor at an unused slot.
        if (m_pOwner->HasMutualAllianceType(i, AllianceType::PeaceTreaty) || !pPlayers->IsNormalPlayerSlotInUse(i))
        {
            continue;
        }
        bool isCandidate = false;
        if (isLoose)
        {
            isCandidate = i != receiverIndex && i != ownerIndex;
        }
        else
        {
            const IQuestDefinition::TargetValidationForPlayer validation(*pPlayers, ownerIndex, receiverIndex, i);
            isCandidate = IsDiscovered(i) && IQuestDefinition::CheckConstraints(definition, false, ownerIndex,
                                                                                receiverIndex, i, validation);
        }
        if (isCandidate)
        {
            // At most one entry is added per slot and the array has one place per slot, so it
            // cannot overflow.
            candidates[count++] = i;
        }
    }
    // The random stream is used only if there is a candidate; a failed search leaves it untouched.
    return count > 0 ? candidates[g_Core.GetDeterministicRandomStream().GetIndex(count)] : -1;
}

// Hires the pirates against the player that likes the owner least. It picks the target, works out
// the payment, chooses one of the target's planets at random, and sends a bombing quest built from
// a QuestInfo. Any condition that fails ends the attempt without creating a quest.
void QuestManager::OfferPirateQuest()
{
    PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    Galaxy* const pGalaxy = m_pOwner->GetOwner()->GetGalaxy();
    if (pPlayers == nullptr || pGalaxy == nullptr || CanOfferQuests(true) != CanOfferQuestStatus::OK)
    {
        return;
    }
    Entity* const pPirates = pPlayers->GetPirateRaiderPlayer();
    if (pPirates == nullptr ||
        CanOfferQuestToPlayer(pPirates->GetIPlayerPtr()->GetIndex(), true) != CanOfferQuestStatus::OK)
    {
        return;
    }
    const int ownerIndex = m_pOwner->GetIndex();
    // Upper bound on the score: a player whose score reaches twice maxRelationship is never
    // chosen, however few others are left.
    const float limit = 2.0f * PlayerDiplomacyAI::GetDef().maxRelationship;
    int target = -1;
    float lowest = 0.0f;
    const EntityList& players = pPlayers->GetAllPlayers();
    for (EntityList::ConstIterator it = players.Begin(); it != players.End(); ++it)
    {
        IPlayer& other = *(*it)->GetIPlayerPtr();
        const int index = other.GetIndex();
        if (index == ownerIndex || m_pOwner->HasMutualAllianceType(index, AllianceType::CeaseFire))
        {
            continue;
        }
        // This is the other player's regard for the owner, not the owner's regard for the other.
        // The strict comparison keeps the earlier player on a tie, and target == -1 lets the first
        // one in before lowest has a meaning.
        const float score = other.GetDiplomacyAI().GetRelationshipScore(ownerIndex);
        if (score < limit && (target == -1 || score < lowest))
        {
            target = index;
            lowest = score;
        }
    }
    // The setup slot is read only for a normal player. For others the difficulty is 0, whose share
    // is 0, so the payment check below ends the attempt.
    const int difficulty =
        m_pOwner->IsNormalPlayer() ? static_cast<int>(pPlayers->GetPlayerSetupSlot(ownerIndex).aiDifficulty) : 0;
    // With 5000 credits at difficulty 3 the share of 0.2 gives 1000; if maxQuestCredits were 800,
    // the payment would be 800.
    const float credits = m_pOwner->GetResourceAmount(ResourceType::Credits) * GetPirateCreditShare(difficulty);
    const float maxCredits = GetPirateHireDefinition().maxQuestCredits;
    const float payment = credits < maxCredits ? credits : maxCredits;
    const bool isEstablished = m_pOwner->GetMaxOwnedPlanetsCount() >= PIRATE_HIRE_MIN_PLANETS ||
                               g_TimeSystem.GetGameTime() > PIRATE_HIRE_MIN_SECONDS;
    // Must stay ahead of the lines that use the target, since target may still be -1 and pTarget
    // is used without a null check.
    if (target == -1 || payment == 0.0f || m_pOwner->HasMutualAllianceType(target, AllianceType::CeaseFire) ||
        !isEstablished)
    {
        return;
    }
    const IPlayer* const pTarget = GetPlayer(target);
    const EntityList& planets = pTarget->GetOwnedPlanets();
    if (planets.Size() == 0)
    {
        return;
    }
    // The list can only be walked, so the random index is reached by stepping the iterator. The
    // size check above guarantees a non-empty range for GetIndex and a valid element to stop at.
    const int pick = g_Core.GetDeterministicRandomStream().GetIndex(planets.Size());
    EntityList::ConstIterator planetIt = planets.Begin();
    for (int i = 0; i < pick; ++i)
    {
        ++planetIt;
    }
    // The reward is in credits only, and killValue and price keep their defaults. planetID ties
    // the hire to one planet even though the type is BombAnyPlanet.
    QuestInfo info;
    info.senderIndex = ownerIndex;
    info.receiverIndex = pPirates->GetIPlayerPtr()->GetIndex();
    info.targetIndex = target;
    info.questType = QuestType::BombAnyPlanet;
    info.reward = Price(payment, 0.0f, 0.0f);
    info.duration = PIRATE_HIRE_DURATION;
    info.isPirateQuest = true;
    info.planetID = (*planetIt)->GetEntityID();
    if (Entity* const pQuest = CreateQuestFromInfo(info))
    {
        SendQuest(pQuest);
    }
}

// Builds a quest from explicit values, using the first definition of the type only as a base. It
// makes no permission check, so the caller does that first. The sender is the owner in every case;
// info.senderIndex is not read. The result still has to be passed to SendQuest or released.
Entity* QuestManager::CreateQuestFromInfo(const QuestInfo& info)
{
    const EntityDefName* const pName = FindFirstDefinitionOfType(info.questType);
    Galaxy* const pGalaxy = m_pOwner->GetOwner()->GetGalaxy();
    if (pName == nullptr || pGalaxy == nullptr)
    {
        return nullptr;
    }
    Entity* const pQuest = pGalaxy->CreateEntity(*pName);
    if (pQuest == nullptr)
    {
        return nullptr;
    }
    IQuest& quest = *pQuest->GetIQuestPtr();
    // Start comes before the setters, so the values from info are applied last and replace
    // whatever the quest had before them.
    quest.Start(m_pOwner->GetIndex(), info.receiverIndex);
    // Also set for a computer player's pirate hire, since that comes through here too. SendQuest
    // reads this mark to decide whether to reset the start time.
    quest.SetIsPlayerCreatedQuest();
    quest.SetTargetPlayerIndex(info.targetIndex);
    quest.SetOverrideDuration(info.duration);
    quest.SetValueToKillRemaining(info.killValue);
    quest.SetOverrideReward(info.reward);
    quest.SetPriceRemaining(info.price);
    quest.SetIsPirateQuest(info.isPirateQuest);
    quest.SetPlanetID(info.planetID);
    return pQuest;
}

// Puts a started quest on the sent list, where the event handlers and UpdateQuests find it. It
// does not ask whether the quest may be offered; the caller must have settled that, and no other
// quest to the same receiver may be listed.
void QuestManager::SendQuest(Entity* pQuest)
{
    m_SentQuests.PushBack(pQuest);
    IQuest& quest = *pQuest->GetIQuestPtr();
    const int receiverIndex = quest.GetReceiverPlayerIndex();
    // Works as a duplicate test because the quest was added at the end and GetSentQuest returns
    // the first match: an older quest to the same receiver would be found instead.
    ASSERT_TEXT(GetSentQuest(receiverIndex) == pQuest,
                L"GetSentQuest(quest->GetIQuestPtr()->GetReceiverPlayerIndex()) == quest");
    PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    // The message is raised only if the receiver is the active player. The test for -1 keeps a
    // quest without a receiver from matching an active index of -1.
    if (pPlayers != nullptr && receiverIndex != -1 && receiverIndex == pPlayers->GetActivePlayerIndex())
    {
        pPlayers->RaiseGameEvent(GameEvent(
            GameEventType::QuestAdded,
            GameEventText::Format(L"IDS_GAMEMESSAGE_QUESTADDED", GameEventText::PlayerName(m_pOwner->GetOwner()))
                .GetText(),
            m_pOwner->GetOwner()));
    }
    if (IPlayer* const pReceiver = GetPlayer(receiverIndex))
    {
        pReceiver->GetPlayerStats().AddToMiscStat(QUESTS_RECEIVED_STAT, 1.0f);
    }
    // A quest made from a QuestInfo may have been created some time before it is sent, so its
    // start time is set to the moment of sending.
    if (quest.IsPlayerCreatedQuest())
    {
        quest.SetStartTime(g_TimeSystem.GetGameTime());
    }
    LOG(L"Quests: player %d sent a %s quest to player %d against player %d.\n", m_pOwner->GetIndex(),
        QuestType::ToString(quest.GetQuestType()), receiverIndex, quest.GetTargetPlayerIndex());
}

// Replaces whatever quest the receiver has with a new random one, skipping all CanOffer checks and
// using the loose target rules. The old quest is dropped without Finish and without a new stored
// time. If no new one can be drawn, the receiver is left with none.
void QuestManager::ForceQuest(int receiverIndex)
{
    if (Entity* const pOpen = GetSentQuest(receiverIndex))
    {
        ReleaseQuest(pOpen);
    }
    if (Entity* const pQuest = CreateRandomQuest(receiverIndex, true))
    {
        SendQuest(pQuest);
    }
}

// Removes the quest from the list before the galaxy releases it, so the list never holds a pointer
// to a released entity. No result is reported and no time stored; callers that need those do it
// first.
void QuestManager::ReleaseQuest(Entity* pQuest)
{
    m_SentQuests.Remove(pQuest);
    if (Galaxy* const pGalaxy = pQuest->GetGalaxy())
    {
        pGalaxy->ReleaseEntity(pQuest);
    }
}

// Works in two passes: the first ends quests whose time has run out, the second removes all that
// are done, whether they ran out or were completed through an event since the last call.
void QuestManager::UpdateQuests()
{
    for (EntityList::Iterator it = m_SentQuests.Begin(); it != m_SentQuests.End(); ++it)
    {
        IQuest& quest = *(*it)->GetIQuestPtr();
        if (!quest.IsDone() && quest.IsExpired())
        {
            quest.Finish(false, false);
        }
    }
    const float now = g_TimeSystem.GetGameTime();
    EntityList::Iterator it = m_SentQuests.Begin();
    while (it != m_SentQuests.End())
    {
        Entity* const pQuest = *it;
        // The iterator moves on before the quest is handled, because ReleaseQuest removes that
        // element from the list and would leave an iterator to it invalid.
        ++it;
        const IQuest& quest = *pQuest->GetIQuestPtr();
        if (!quest.IsDone())
        {
            continue;
        }
        const int receiverIndex = quest.GetReceiverPlayerIndex();
        // Starts the wait that CanOfferQuest checks. Pirate hires are left out, so they do not
        // delay ordinary quests, and the range test protects the array from a receiver without a
        // slot.
        if (!quest.IsPirateQuest() && receiverIndex >= 0 && receiverIndex < RECEIVER_COUNT)
        {
            m_SentQuestTimes[receiverIndex] = now;
        }
        ReleaseQuest(pQuest);
    }
}

// Drops all quests without calling Finish, then stamps every receiver with the current time.
// Computer players therefore have to wait the full time between quests again, even toward
// receivers they never sent one to.
void QuestManager::ResetQuests()
{
    // Ends because ReleaseQuest takes the first element off the list on each round.
    while (m_SentQuests.Size() > 0)
    {
        ReleaseQuest(*m_SentQuests.Begin());
    }
    const float now = g_TimeSystem.GetGameTime();
    for (int i = 0; i < RECEIVER_COUNT; ++i)
    {
        m_SentQuestTimes[i] = now;
    }
}

// Like the three handlers after it, this offers the event to each sent quest and leaves it to the
// quest whether it counts. None of them removes anything from the list; finished quests wait for
// UpdateQuests.
void QuestManager::OnPlanetBombed(int bomberIndex, const Entity& planet)
{
    for (EntityList::Iterator it = m_SentQuests.Begin(); it != m_SentQuests.End(); ++it)
    {
        (*it)->GetIQuestPtr()->OnPlanetBombed(bomberIndex, planet);
    }
}

void QuestManager::OnResourcesGiven(int giverIndex, const Price& resources)
{
    for (EntityList::Iterator it = m_SentQuests.Begin(); it != m_SentQuests.End(); ++it)
    {
        (*it)->GetIQuestPtr()->OnResourcesGiven(giverIndex, resources);
    }
}

// Unlike OnResourcesGiven, this also tells the quests who received the resources.
void QuestManager::OnResourcesGivenToPlayer(int recipientIndex, int giverIndex, const Price& resources)
{
    for (EntityList::Iterator it = m_SentQuests.Begin(); it != m_SentQuests.End(); ++it)
    {
        (*it)->GetIQuestPtr()->OnResourcesGivenToPlayer(recipientIndex, giverIndex, resources);
    }
}

void QuestManager::OnEntityKilled(int killerIndex, const Entity& entity)
{
    for (EntityList::Iterator it = m_SentQuests.Begin(); it != m_SentQuests.End(); ++it)
    {
        (*it)->GetIQuestPtr()->OnEntityKilled(killerIndex, entity);
    }
}

std::wstring QuestManager::GetDebugText() const
{
    wchar_t line[256];
    std::swprintf(line, 256, L"%d quests sent...\n", m_SentQuests.Size());
    std::wstring text = line;
    const PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    for (EntityList::ConstIterator it = m_SentQuests.Begin(); it != m_SentQuests.End(); ++it)
    {
        const IQuest& quest = *(*it)->GetIQuestPtr();
        // The type name may be null, so it is replaced by an empty string below; a null pointer
        // must not reach %ls.
        const wchar_t* const type = QuestType::ToString(quest.GetQuestType());
        std::swprintf(line, 256, L"%ls QuestType:%-20ls TargetPlayer:%ls TimeLeft:%.2f\n",
                      pPlayers != nullptr ? GameEventText::PlayerName(*pPlayers, quest.GetReceiverPlayerIndex()) : L"",
                      type != nullptr ? type : L"",
                      pPlayers != nullptr ? GameEventText::PlayerName(*pPlayers, quest.GetTargetPlayerIndex()) : L"",
                      static_cast<double>(quest.GetTimeRemaining()));
        text += line;
    }
    return text;
}

// The list is cleared first so that loaded quests are not added to old ones. Clear drops only the
// pointers and releases no entities. The two blocks must be read in the order in which Save writes
// them.
void QuestManager::Load(Archive& archive)
{
    m_SentQuests.Clear();
    ArchivableEntityPtrList<EntityList> quests(&m_SentQuests);
    archive.ReadBlock(L"sentQuests", quests);
    QuestTimes times(m_SentQuestTimes);
    archive.ReadBlock(L"sentQuestTimes", times);
}

void QuestManager::Save(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> quests(&m_SentQuests);
    archive.WriteBlock(L"sentQuests", quests);
    // QuestTimes needs a non-const reference because its Load writes through it. The const_cast is
    // harmless here, since WriteBlock takes the path through Save, which only reads the times.
    QuestTimes times(const_cast<FixedArray<float, RECEIVER_COUNT>&>(m_SentQuestTimes));
    archive.WriteBlock(L"sentQuestTimes", times);
}

// Covers the same state as Save, the quest list and all stored times; a new saved field that
// affects play belongs in here as well.
uint32_t QuestManager::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromEntityList(m_SentQuests);
    for (int i = 0; i < RECEIVER_COUNT; ++i)
    {
        sum = sum + CheckSum::FromFloat(m_SentQuestTimes[i]);
    }
    return sum.GetBits();
}

} // namespace Yarv
