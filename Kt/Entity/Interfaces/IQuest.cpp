/*
 * Runs a quest that one player, the sender, gives to another, the receiver, usually against or for
 * the good of a third, the target. A definition supplies the type, duration, rewards and the
 * constraints that CheckConstraints tests on candidate players. Start records the two parties and
 * the time, and one of the SetTarget methods sets the target and the amount still owed. The event
 * handlers then compare what happens in the game with that state, and whichever settles the quest
 * calls Finish, which changes the relationship and pays out. A player-created quest takes its
 * duration and reward from override fields instead of the definition.
 */
#include "Kt/Entity/Interfaces/IQuest.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/AI/PlayerQuestAI.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"

#include <climits>

namespace Yarv
{

namespace
{

// Indexed by the enum value, as are the tables below, so a new quest type needs an entry at the
// same position in each of them. These names are also the ones used to read and write the type in
// archives.
const wchar_t* const QUEST_TYPE_NAMES[] = {L"BombAnyPlanet", L"GiveResources", L"KillShips", L"KillCivilianStructures",
                                           L"KillTacticalStructures"};
const wchar_t* const CONSTRAINT_NAMES[] = {L"TargetHappiness",     L"TargetCreditIncome",  L"TargetMetalIncome",
                                           L"TargetCrystalIncome", L"TargetTacticalSlots", L"TargetCivilianSlots",
                                           L"TargetShipSlots",     L"TargetDist"};

// The labels of a player-created quest, by type.
const wchar_t* const QUEST_TYPE_LABEL_IDS[] = {L"IDS_QUESTTYPE_BOMBPLANETLABEL", L"IDS_QUESTTYPE_GIVERESOURCES",
                                               L"IDS_QUESTTYPE_KILLSHIPSLABEL", L"IDS_QUESTTYPE_KILLCIVILIANSTRUCTURES",
                                               L"IDS_QUESTTYPE_KILLTACTICALSTRUCTURESLABEL"};

// The status lines, by type; the two structure kinds take each other's line.
const wchar_t* const QUEST_STATUS_IDS[] = {
    L"IDS_QUESTINFOCARDSTATUS_BOMBPLANET", L"IDS_QUESTINFOCARDSTATUS_GIVERESOURCES",
    L"IDS_QUESTINFOCARDSTATUS_KILLSHIPS", L"IDS_QUESTINFOCARDSTATUS_KILLTACTICALSTRUCTURES",
    L"IDS_QUESTINFOCARDSTATUS_KILLCIVILIANSTRUCTURES"};

// Statistics of the receiver (PlayerStats misc).
constexpr int QUESTS_COMPLETED_STAT = 42;
constexpr int QUESTS_FAILED_STAT = 43;

bool IsKnownQuestType(int type)
{
    return type >= 0 && type < QuestType::Count;
}

// Floors a value at 0. It serves both the amounts still owed and the research factors, where a
// negative factor would turn a reward into a penalty.
float ClampQuestAmount(float value)
{
    return value > 0.0f ? value : 0.0f;
}

// Walks the whole module list on each call. Entries without the planet module interface are
// skipped.
int CountPlayerModulesOfSlot(const IPlayer& player, PlanetUpgradeModuleSlotType::Enum slot)
{
    int count = 0;
    const EntityList& modules = player.GetOwnedPlanetModules();
    for (EntityList::ConstIterator it = modules.Begin(); it != modules.End(); ++it)
    {
        const IPlanetModule* const pModule = (*it)->GetIPlanetModulePtr();
        if (pModule != nullptr && pModule->GetDefinition().planetUpgradeSlotType == slot)
        {
            ++count;
        }
    }
    return count;
}

} // namespace

const wchar_t* QuestType::ToString(Enum type)
{
    // Answered ahead of the range check, so Invalid gets a name and does not reach the assert.
    if (type == Invalid)
    {
        return L"Invalid";
    }
    if (!IsKnownQuestType(type))
    {
        ASSERT(false);
        return nullptr;
    }
    return QUEST_TYPE_NAMES[type];
}

const wchar_t* QuestConstraintType::ToString(Enum type)
{
    if (type == Invalid)
    {
        return L"Invalid";
    }
    if (type < 0 || type >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return CONSTRAINT_NAMES[type];
}

void IQuestDefinition::MinMax::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"type", type, QuestConstraintType::Count, &QuestConstraintType::ToString);
    archive.ReadFloat(L"min", min);
    archive.ReadFloat(L"max", max);
    // A range may not start below 0, so it cannot include the -1 that GetValue answers for a
    // missing player.
    ASSERT_TEXT(0.0f <= min && min <= max, L"Math::IsBetweenInclusive(min, 0.f, max)");
}

void IQuestDefinition::MinMax::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"type", type, &QuestConstraintType::ToString);
    archive.WriteFloat(L"min", min);
    archive.WriteFloat(L"max", max);
}

void IQuestDefinition::Load(Archive& archive)
{
    archive.ReadString(L"titleStringId", titleStringId, STRING_ID_SIZE);
    archive.ReadString(L"infoCardDescStringId", infoCardDescStringId, STRING_ID_SIZE);
    ArchiveEnum::Read(archive, L"questType", questType, QuestType::Count, &QuestType::ToString);
    archive.ReadFloat(L"duration", duration);
    archive.ReadFloat(L"happinessChangeForSuccess", happinessChangeForSuccess);
    archive.ReadFloat(L"happinessChangeForFailure", happinessChangeForFailure);
    archive.ReadBlock(L"reward", reward);
    archive.ReadBlock(L"priceDemanded", priceDemanded);
    archive.ReadFloat(L"valueToKill", valueToKill);
    ArchiveArray::Read(archive, L"numReceiverConstraints", L"ReceiverConstraint", receiverConstraints);
    ArchiveArray::Read(archive, L"numTargetConstraints", L"TargetConstraint", targetConstraints);
    archive.ReadFloat(L"weight", weight);
    // Checked after everything is read. The signs matter because Finish applies these values as
    // they are: success has to raise the sender's regard and failure has to lower it.
    ASSERT_TEXT(duration > 0.0f, L"duration > 0");
    ASSERT_TEXT(happinessChangeForSuccess > 0.0f, L"happinessChangeForSuccess > 0");
    ASSERT_TEXT(happinessChangeForFailure < 0.0f, L"happinessChangeForFailure < 0");
    ASSERT_TEXT(valueToKill >= 0.0f, L"valueToKill >= 0");
    // Counts how many kinds of resource are demanded. A price of 500 credits alone gives 1, and
    // 500 credits with 200 metal gives 2 and trips the assert. A count of 0 is accepted, as kill
    // and bombing quests demand nothing.
    const int resourceDemandedCount = (priceDemanded.credits > 0.0f ? 1 : 0) + (priceDemanded.metal > 0.0f ? 1 : 0) +
                                      (priceDemanded.crystal > 0.0f ? 1 : 0);
    ASSERT_TEXT(resourceDemandedCount <= 1, L"resourceDemandedCount <= 1");
}

// Uses the same keys in the same order as Load, so a field added to one has to be added to the
// other.
void IQuestDefinition::Save(Archive& archive) const
{
    archive.WriteString(L"titleStringId", titleStringId, STRING_ID_SIZE);
    archive.WriteString(L"infoCardDescStringId", infoCardDescStringId, STRING_ID_SIZE);
    ArchiveEnum::Write(archive, L"questType", questType, &QuestType::ToString);
    archive.WriteFloat(L"duration", duration);
    archive.WriteFloat(L"happinessChangeForSuccess", happinessChangeForSuccess);
    archive.WriteFloat(L"happinessChangeForFailure", happinessChangeForFailure);
    archive.WriteBlock(L"reward", reward);
    archive.WriteBlock(L"priceDemanded", priceDemanded);
    archive.WriteFloat(L"valueToKill", valueToKill);
    ArchiveArray::Write(archive, L"numReceiverConstraints", L"ReceiverConstraint", receiverConstraints);
    ArchiveArray::Write(archive, L"numTargetConstraints", L"TargetConstraint", targetConstraints);
    archive.WriteFloat(L"weight", weight);
}

// Measures the tested player for one constraint. Most values depend on that player alone, but
// happiness is the viewer's regard for it and distance is the path from the second player to it. A
// tested index without a player gives -1.
float IQuestDefinition::TargetValidationForPlayer::GetValue(QuestConstraintType::Enum type) const
{
    // Turns an index outside the player list into null, so that -1 can stand for a party that is
    // not known.
    const auto find = [this](int index)
    { return index >= 0 && index < m_Players.GetPlayerCount() ? m_Players.GetAnyPlayer(index) : nullptr; };
    const Entity* const pTested = find(m_Tested);
    const IPlayer* const pPlayer = pTested != nullptr ? pTested->GetIPlayerPtr() : nullptr;
    if (pPlayer == nullptr)
    {
        return -1.0f;
    }
    switch (type)
    {
        case QuestConstraintType::TargetHappiness:
        {
            const Entity* const pViewer = find(m_Viewer);
            return pViewer != nullptr ? pViewer->GetIPlayerPtr()->GetDiplomacyAI().GetRelationshipValue(m_Tested)
                                      : 0.0f;
        }
        case QuestConstraintType::TargetCreditIncome:
            return pPlayer->GetIncomeRate(ResourceType::Credits);
        case QuestConstraintType::TargetMetalIncome:
            return pPlayer->GetIncomeRate(ResourceType::Metal);
        case QuestConstraintType::TargetCrystalIncome:
            return pPlayer->GetIncomeRate(ResourceType::Crystal);
        case QuestConstraintType::TargetTacticalSlots:
            return static_cast<float>(CountPlayerModulesOfSlot(*pPlayer, PlanetUpgradeModuleSlotType::Tactical));
        case QuestConstraintType::TargetCivilianSlots:
            return static_cast<float>(CountPlayerModulesOfSlot(*pPlayer, PlanetUpgradeModuleSlotType::Civilian));
        case QuestConstraintType::TargetShipSlots:
            // Counts the frigates owned, one each, and leaves capital ships out.
            return static_cast<float>(pPlayer->GetOwnedFrigates().Size());
        case QuestConstraintType::TargetDist:
        {
            const Entity* const pSecond = find(m_Second);
            const int jumps = pSecond != nullptr ? pSecond->GetIPlayerPtr()->GetPathLengthToPlayer(m_Tested) : INT_MAX;
            // INT_MAX stands for no path, or for no second player, and becomes FLT_MAX, so it is
            // larger than any ordinary upper limit. A path of 3 jumps gives 3.0.
            return jumps == INT_MAX ? FLT_MAX : static_cast<float>(jumps);
        }
        default:
            ASSERT(false);
            return -1.0f;
    }
}

// Decides whether the tested player may be the receiver or the target. The second player is ruled
// out in both roles, the viewer only as a target: with viewer 0 and second 1, player 0 fails at
// once as a target but goes on to the constraints as a receiver. All constraints must pass, and an
// empty list passes.
bool IQuestDefinition::CheckConstraints(const IQuestDefinition& definition, bool forReceiver, int viewer, int second,
                                        int tested, const TargetValidation& validation)
{
    if (tested == second || (!forReceiver && tested == viewer))
    {
        return false;
    }
    const FixedVector<MinMax, MAX_CONSTRAINTS>& constraints =
        forReceiver ? definition.receiverConstraints : definition.targetConstraints;
    for (int i = 0; i < constraints.Size(); ++i)
    {
        if (!constraints[i].Passes(validation.GetValue(constraints[i].type)))
        {
            return false;
        }
    }
    return true;
}

PlayerSystem* IQuest::GetPlayerSystem() const
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    return pGalaxy != nullptr ? &pGalaxy->GetPlayerSystem() : nullptr;
}

// Gives null for an entity outside a galaxy, for an index out of range and for an entity that is
// not a player. Callers must check the result, since a party to the quest may be missing.
IPlayer* IQuest::GetPlayer(int playerIndex) const
{
    PlayerSystem* const pPlayers = GetPlayerSystem();
    Entity* const pPlayer = pPlayers != nullptr && playerIndex >= 0 && playerIndex < pPlayers->GetPlayerCount()
                                ? pPlayers->GetAnyPlayer(playerIndex)
                                : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// Meant to be called once on a fresh quest, as the asserts expect both indices still at -1. The
// start time is what GetTimeRemaining counts from.
void IQuest::Start(int senderPlayerIndex, int receiverPlayerIndex)
{
    ASSERT_TEXT(m_SenderPlayerIndex == -1, L"senderPlayerIndex == -1");
    ASSERT_TEXT(m_ReceiverPlayerIndex == -1, L"receiverPlayerIndex == -1");
    m_SenderPlayerIndex = senderPlayerIndex;
    m_ReceiverPlayerIndex = receiverPlayerIndex;
    m_StartTime = g_TimeSystem.GetGameTime();
}

void IQuest::SetTargetForBombAnyPlanet(int targetPlayerIndex)
{
    m_TargetPlayerIndex = targetPlayerIndex;
    m_ValueToKillRemaining = 1.0f;
}

// The price is the running balance: gifts are taken off it until all three resources reach 0.
void IQuest::SetTargetAndPrice(int targetPlayerIndex, const Price& price)
{
    m_TargetPlayerIndex = targetPlayerIndex;
    m_PriceRemaining = price;
}

void IQuest::SetTargetAndKills(int targetPlayerIndex, float kills)
{
    m_TargetPlayerIndex = targetPlayerIndex;
    m_ValueToKillRemaining = kills;
}

float IQuest::GetDuration() const
{
    return m_IsPlayerCreatedQuest ? m_OverrideDuration : m_Def.duration;
}

// Game time left, negative once the deadline has passed. With a duration of 600, an adjustment of
// 0.25, a start at 1000 and the clock at 1300, it is 1.25 * 600 + 1000 - 1300 = 450.
float IQuest::GetTimeRemaining() const
{
    float scale = 1.0f;
    // Research stretches or shortens only quests from a definition; a player-created one keeps the
    // duration it was given.
    if (!m_IsPlayerCreatedQuest)
    {
        const IPlayer* const pReceiver = GetPlayer(m_ReceiverPlayerIndex);
        const float adjustment =
            pReceiver != nullptr
                ? pReceiver->GetResearchFloatModifier(ResearchFloatModifierType::QuestDeadlineAdjustment)
                : 0.0f;
        // An adjustment of -1 or lower leaves a scale of 0, so the quest is due from the moment it
        // starts.
        scale = ClampQuestAmount(1.0f + adjustment);
    }
    return scale * GetDuration() + m_StartTime - g_TimeSystem.GetGameTime();
}

float IQuest::GetHappinessChangeForSuccess() const
{
    const IPlayer* const pReceiver = GetPlayer(m_ReceiverPlayerIndex);
    const float adjustment =
        pReceiver != nullptr
            ? pReceiver->GetResearchFloatModifier(ResearchFloatModifierType::QuestRewardHappinessAdjustment)
            : 0.0f;
    // A player-created quest changes no regard. Otherwise a base of 2 with an adjustment of 0.5
    // gives 3, and an adjustment of -1.5 gives 0 rather than -1, because the factor is floored.
    return (m_IsPlayerCreatedQuest ? 0.0f : m_Def.happinessChangeForSuccess) * ClampQuestAmount(1.0f + adjustment);
}

float IQuest::GetHappinessChangeForFailure() const
{
    const IPlayer* const pReceiver = GetPlayer(m_ReceiverPlayerIndex);
    const float adjustment =
        pReceiver != nullptr
            ? pReceiver->GetResearchFloatModifier(ResearchFloatModifierType::QuestFailureHappinessAdjustment)
            : 0.0f;
    // The base is negative, so a negative adjustment softens the penalty: -2 with an adjustment of
    // -0.25 gives -1.5. The floor keeps a strong one from making failure pleasing.
    return (m_IsPlayerCreatedQuest ? 0.0f : m_Def.happinessChangeForFailure) * ClampQuestAmount(1.0f + adjustment);
}

Price IQuest::GetReward() const
{
    return m_IsPlayerCreatedQuest ? m_OverrideReward : m_Def.reward;
}

std::wstring IQuest::GetTitleText() const
{
    if (m_IsPlayerCreatedQuest)
    {
        // The type is checked before it indexes the table, and an unknown type gives an empty
        // title.
        return IsKnownQuestType(m_Def.questType) ? GameEventText::Lookup(QUEST_TYPE_LABEL_IDS[m_Def.questType]) : L"";
    }
    return GameEventText::Lookup(m_Def.titleStringId);
}

std::wstring IQuest::GetDescriptionText() const
{
    return GameEventText::Lookup(m_Def.infoCardDescStringId);
}

std::wstring IQuest::GetStatusText() const
{
    if (!IsKnownQuestType(m_Def.questType))
    {
        ASSERT(false);
        return L"";
    }
    const wchar_t* const id = QUEST_STATUS_IDS[m_Def.questType];
    switch (m_Def.questType)
    {
        case QuestType::BombAnyPlanet:
        {
            const IPlayer* const pTarget = GetPlayer(m_TargetPlayerIndex);
            return GameEventText::Format(
                       id, GameEventText::EntityName(pTarget != nullptr ? pTarget->GetHomePlanet() : nullptr))
                .GetText();
        }
        case QuestType::GiveResources:
            // The casts drop the fraction, so 149.9 credits still owed are passed on as 149.
            return GameEventText::Format(id, static_cast<int>(m_PriceRemaining.credits),
                                         static_cast<int>(m_PriceRemaining.metal),
                                         static_cast<int>(m_PriceRemaining.crystal))
                .GetText();
        default:
            return GameEventText::Format(id, static_cast<int>(m_ValueToKillRemaining)).GetText();
    }
}

// The first bombing of a planet owned by the target settles the quest: success if the receiver did
// it, failure if anyone else did. The planet's owner is read here, so the call has to come while
// the planet still belongs to the target.
void IQuest::OnPlanetBombed(int bomberPlayerIndex, const Entity& planet)
{
    if (m_IsDone || m_Def.questType != QuestType::BombAnyPlanet ||
        IPlayerOwned::GetEntityPlayerOwnerIndex(&planet) != m_TargetPlayerIndex)
    {
        return;
    }
    Finish(bomberPlayerIndex == m_ReceiverPlayerIndex, false);
}

// Takes a gift off each resource on its own, so a surplus of one does not pay for another. With
// 300 credits and 50 metal owed, a gift of 500 credits leaves 0 and 50, and the quest goes on.
void IQuest::SubtractGiven(const Price& resources)
{
    m_PriceRemaining.credits = ClampQuestAmount(m_PriceRemaining.credits - resources.credits);
    m_PriceRemaining.metal = ClampQuestAmount(m_PriceRemaining.metal - resources.metal);
    m_PriceRemaining.crystal = ClampQuestAmount(m_PriceRemaining.crystal - resources.crystal);
    // Comparing with exactly 0 works because the clamp returns 0 itself once a resource is paid or
    // overpaid.
    if (m_PriceRemaining.credits == 0.0f && m_PriceRemaining.metal == 0.0f && m_PriceRemaining.crystal == 0.0f)
    {
        Finish(true, false);
    }
}

// Serves quests from a definition, where it does not matter here who got the gift. The handler
// below serves player-created quests, where the gift must reach the target. The two conditions on
// m_IsPlayerCreatedQuest exclude each other, so a gift reported to both is counted once.
void IQuest::OnResourcesGiven(int giverPlayerIndex, const Price& resources)
{
    if (m_IsDone || m_Def.questType != QuestType::GiveResources || m_IsPlayerCreatedQuest ||
        giverPlayerIndex != m_ReceiverPlayerIndex)
    {
        return;
    }
    SubtractGiven(resources);
}

void IQuest::OnResourcesGivenToPlayer(int recipientPlayerIndex, int giverPlayerIndex, const Price& resources)
{
    if (m_IsDone || m_Def.questType != QuestType::GiveResources || !m_IsPlayerCreatedQuest ||
        recipientPlayerIndex != m_TargetPlayerIndex || giverPlayerIndex != m_ReceiverPlayerIndex)
    {
        return;
    }
    SubtractGiven(resources);
}

// Counts a kill only when the receiver made it and the victim's owner is still the target at the
// time of the call. Quest types that do not ask for kills fall to the default case and count
// nothing.
void IQuest::OnEntityKilled(int killerPlayerIndex, const Entity& entity)
{
    if (m_IsDone || killerPlayerIndex != m_ReceiverPlayerIndex ||
        IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) != m_TargetPlayerIndex)
    {
        return;
    }
    const IPlanetModule* const pModule = entity.GetIPlanetModulePtr();
    bool isCounted = false;
    switch (m_Def.questType)
    {
        case QuestType::KillShips:
            isCounted = entity.GetICapitalShipPtr() != nullptr || entity.GetIFrigatePtr() != nullptr;
            break;
        case QuestType::KillCivilianStructures:
            // The null check has to come first, since ships and other entities have no module
            // definition to look at.
            isCounted = pModule != nullptr &&
                        pModule->GetDefinition().planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Civilian;
            break;
        case QuestType::KillTacticalStructures:
            isCounted = pModule != nullptr &&
                        pModule->GetDefinition().planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical;
            break;
        default:
            break;
    }
    if (!isCounted)
    {
        return;
    }
    // Each counted entity is worth 1, whatever its size. An amount of 3 takes three kills, and so
    // does 2.5: 1.5, 0.5, then -0.5, which is set to 0.
    m_ValueToKillRemaining -= 1.0f;
    if (m_ValueToKillRemaining <= 0.0f)
    {
        m_ValueToKillRemaining = 0.0f;
        Finish(true, false);
    }
}

// Settles the quest once, whether by success, failure or rejection by the receiver. The steps are
// ordered: the receiver's quest AI is told, the quest is marked done, the sender's regard changes,
// the reward is paid, and then the message and the statistic follow.
void IQuest::Finish(bool isSuccess, bool isRejected)
{
    IPlayer* const pReceiver = GetPlayer(m_ReceiverPlayerIndex);
    if (pReceiver != nullptr)
    {
        // Comes before the check for a finished quest, so the receiver's AI hears of the end on a
        // repeated call too.
        pReceiver->GetQuestAI().OnQuestEnded(m_SenderPlayerIndex);
    }
    if (m_IsDone)
    {
        return;
    }
    // Set before anything is paid, so a further call stops at the check above and cannot pay or
    // refund twice.
    m_IsDone = true;
    IPlayer* const pSender = GetPlayer(m_SenderPlayerIndex);
    // With the sender missing or beaten, the quest is done but nothing else follows: no reward,
    // message or statistic, and m_IsSuccess stays false even if the task was met.
    if (pSender == nullptr || pSender->HasLost())
    {
        return;
    }
    float amount = 0.0f;
    if (isSuccess)
    {
        amount = GetHappinessChangeForSuccess();
    }
    else
    {
        amount = GetHappinessChangeForFailure();
        if (isRejected)
        {
            // Scales the failure penalty for a refusal: -2 with a modifier of 0.5 becomes -1.
            amount *= PlayerDiplomacyAI::GetDef().rejectMissionHappinessModifier;
        }
        // The sender of a player-created quest gets the offered reward credited back, on a failure
        // and on a rejection alike.
        if (m_IsPlayerCreatedQuest)
        {
            for (int type = 0; type < ResourceType::Count; ++type)
            {
                const ResourceType::Enum resource = static_cast<ResourceType::Enum>(type);
                pSender->AddResource(resource, m_OverrideReward.GetAmount(resource),
                                     ResourceChangeContext::GainedFromFailedQuestRefund);
            }
        }
    }
    // It is the sender's regard for the receiver that changes, not the other way round. For a
    // player-created quest the amount is 0.
    pSender->GetDiplomacyAI().ChangeRelationship(
        m_ReceiverPlayerIndex,
        isRejected ? RelationshipChangeType::MissionRejected : RelationshipChangeType::MissionResult, amount);
    // A missing receiver can neither be paid nor mark the quest as a success.
    if (isSuccess && pReceiver != nullptr)
    {
        const Price reward = GetReward();
        for (int type = 0; type < ResourceType::Count; ++type)
        {
            const ResourceType::Enum resource = static_cast<ResourceType::Enum>(type);
            pReceiver->AddResource(resource, reward.GetAmount(resource), ResourceChangeContext::GainedFromQuest);
        }
        m_IsSuccess = true;
    }
    PlayerSystem* const pPlayers = GetPlayerSystem();
    // Only the active player gets a message, and only as a party to the quest. Pirate quests raise
    // none.
    if (!m_IsPirateQuest && pPlayers != nullptr)
    {
        const int active = pPlayers->GetActivePlayerIndex();
        // The receiver gets no message about a rejection; that one goes to the sender through the
        // branch below.
        if (active != -1 && active == m_ReceiverPlayerIndex && !isRejected)
        {
            const std::wstring title = GetTitleText();
            pPlayers->RaiseGameEvent(GameEvent(
                isSuccess ? GameEventType::QuestCompleted : GameEventType::QuestFailed,
                GameEventText::Format(isSuccess ? L"IDS_GAMEMESSAGE_QUESTCOMPLETED" : L"IDS_GAMEMESSAGE_QUESTFAILED",
                                      title.c_str(), GameEventText::PlayerName(pSender->GetOwner()))
                    .GetText(),
                pSender->GetOwner()));
        }
        else if (active != -1 && active == m_SenderPlayerIndex && pReceiver != nullptr)
        {
            // There are three texts but only two event types, so a rejection is raised as a failed
            // quest with its own wording.
            const wchar_t* const id = isSuccess    ? L"IDS_GAMEMESSAGE_PLAYERQUESTCOMPLETED"
                                      : isRejected ? L"IDS_GAMEMESSAGE_PLAYERQUESTREJECTED"
                                                   : L"IDS_GAMEMESSAGE_PLAYERQUESTFAILED";
            pPlayers->RaiseGameEvent(
                GameEvent(isSuccess ? GameEventType::PlayerQuestCompleted : GameEventType::PlayerQuestFailed,
                          GameEventText::Format(id, GameEventText::PlayerName(pReceiver->GetOwner())).GetText(),
                          pReceiver->GetOwner()));
        }
    }
    if (pReceiver != nullptr)
    {
        // A rejection counts as a failure in the receiver's statistics. Pirate quests are counted
        // as well, although they raise no message.
        pReceiver->GetPlayerStats().AddToMiscStat(isSuccess ? QUESTS_COMPLETED_STAT : QUESTS_FAILED_STAT, 1.0f);
    }
}

// Restores only the state of this quest. The definition is not among the keys, so the type and the
// standard rewards have to come from m_Def.
void IQuest::Load(Archive& archive)
{
    archive.ReadBool(L"isDone", m_IsDone);
    archive.ReadBool(L"isSuccess", m_IsSuccess);
    archive.ReadInt(L"senderPlayerIndex", m_SenderPlayerIndex);
    archive.ReadInt(L"receiverPlayerIndex", m_ReceiverPlayerIndex);
    archive.ReadFloat(L"startTime", m_StartTime);
    archive.ReadInt(L"targetPlayerIndex", m_TargetPlayerIndex);
    archive.ReadBlock(L"priceRemaining", m_PriceRemaining);
    archive.ReadFloat(L"valueToKillRemaining", m_ValueToKillRemaining);
    archive.ReadBool(L"isPlayerCreatedQuest", m_IsPlayerCreatedQuest);
    archive.ReadFloat(L"overrideDuration", m_OverrideDuration);
    archive.ReadBlock(L"overrideReward", m_OverrideReward);
    archive.ReadBool(L"isPirateQuest", m_IsPirateQuest);
    archive.ReadInt(L"planetId", m_PlanetID);
}

// The keys and their order mirror Load. A new saved field belongs in Load, here and in
// GetCheckSum.
void IQuest::Save(Archive& archive) const
{
    archive.WriteBool(L"isDone", m_IsDone);
    archive.WriteBool(L"isSuccess", m_IsSuccess);
    archive.WriteInt(L"senderPlayerIndex", m_SenderPlayerIndex);
    archive.WriteInt(L"receiverPlayerIndex", m_ReceiverPlayerIndex);
    archive.WriteFloat(L"startTime", m_StartTime);
    archive.WriteInt(L"targetPlayerIndex", m_TargetPlayerIndex);
    archive.WriteBlock(L"priceRemaining", m_PriceRemaining);
    archive.WriteFloat(L"valueToKillRemaining", m_ValueToKillRemaining);
    archive.WriteBool(L"isPlayerCreatedQuest", m_IsPlayerCreatedQuest);
    archive.WriteFloat(L"overrideDuration", m_OverrideDuration);
    archive.WriteBlock(L"overrideReward", m_OverrideReward);
    archive.WriteBool(L"isPirateQuest", m_IsPirateQuest);
    archive.WriteInt(L"planetId", m_PlanetID);
}

// Covers the same fields that Save writes, so two copies of a quest that differ in saved state can
// be told apart. The two prices add their own sums.
CheckSum IQuest::GetCheckSum() const
{
    return CheckSum::FromBool(m_IsDone) + CheckSum::FromBool(m_IsSuccess) + CheckSum(m_SenderPlayerIndex) +
           CheckSum(m_ReceiverPlayerIndex) + CheckSum::FromFloat(m_StartTime) + CheckSum(m_TargetPlayerIndex) +
           CheckSum::FromFloat(m_ValueToKillRemaining) + CheckSum::FromBool(m_IsPlayerCreatedQuest) +
           CheckSum::FromFloat(m_OverrideDuration) + CheckSum::FromBool(m_IsPirateQuest) + CheckSum(m_PlanetID) +
           CheckSum(m_PriceRemaining.GetCheckSum()) + CheckSum(m_OverrideReward.GetCheckSum());
}

} // namespace Yarv
