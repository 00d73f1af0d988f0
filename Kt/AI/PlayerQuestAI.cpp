/*
 * Lets a computer player answer the quests that others send it: it weighs the reward and its
 * opinion of the sender against the cost, then pays, starts an attack mission or refuses. Update
 * judges each unfinished quest again on every call, so accepting must bear repetition. Attack
 * quests share one flag and one sender index, which are set on acceptance, cleared by OnQuestEnded
 * and kept in saved games. Pirate quests take a path of their own to the pirate raid system.
 */
#include "Kt/AI/PlayerQuestAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/QuestManager.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PirateRaidDef.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// The modules on a planet of the slot type.
int CountTargetModulesOfSlot(const Entity& planet, int ownerIndex, PlanetUpgradeModuleSlotType::Enum slot)
{
    // A planet without information about this player counts as 0, so it loses to any planet with a
    // matching module but can still be chosen if none has one.
    const IOrbitBody* const pBody = planet.GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo = pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(ownerIndex) : nullptr;
    if (pInfo == nullptr)
    {
        return 0;
    }
    int count = 0;
    const EntityList& children = pInfo->GetOwnedChildren();
    for (EntityList::ConstIterator it = children.Begin(); it != children.End(); ++it)
    {
        const IPlanetModule* const pModule = (*it)->GetIPlanetModulePtr();
        if (pModule != nullptr && pModule->GetDefinition().planetUpgradeSlotType == slot)
        {
            ++count;
        }
    }
    return count;
}

// Counts everything the player owns at the planet. Planet modules are in the same list and count
// too.
int CountTargetEntitiesAt(const Entity& planet, int ownerIndex)
{
    const IOrbitBody* const pBody = planet.GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo = pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(ownerIndex) : nullptr;
    return pInfo != nullptr ? pInfo->GetOwnedChildren().Size() : 0;
}

} // namespace

void PlayerQuestAI::Update()
{
    PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    if (pPlayers == nullptr)
    {
        return;
    }
    const int ownerIndex = m_pOwner->GetIndex();
    const EntityList& players = pPlayers->GetAllPlayers();
    for (EntityList::ConstIterator it = players.Begin(); it != players.End(); ++it)
    {
        IPlayer& sender = *(*it)->GetIPlayerPtr();
        if (sender.GetIndex() == ownerIndex)
        {
            continue;
        }
        Entity* const pQuest = sender.GetQuestManager().GetSentQuest(ownerIndex);
        if (pQuest == nullptr)
        {
            continue;
        }
        IQuest& quest = *pQuest->GetIQuestPtr();
        if (quest.IsDone())
        {
            continue;
        }
        const int senderIndex = sender.GetIndex();
        if (quest.IsPirateQuest())
        {
            if (ShouldAcceptPirateQuest(quest, senderIndex))
            {
                AcceptPirateQuest(quest, senderIndex);
            }
            else
            {
                RejectQuest(quest, senderIndex);
            }
        }
        else if (ShouldAcceptQuest(quest, senderIndex))
        {
            AcceptQuest(quest, senderIndex);
        }
        else
        {
            // A quest accepted earlier can also end here. If its cost has risen, or the owner now
            // holds a cease fire with the target, the next pass refuses it.
            RejectQuest(quest, senderIndex);
        }
    }
}

// The end of another sender's quest is ignored, so refusing one player does not stop the attack
// under way for another.
void PlayerQuestAI::OnQuestEnded(int senderPlayerIndex)
{
    if (!m_DoingAttackMission || senderPlayerIndex != m_AttackMissionSenderIndex)
    {
        return;
    }
    m_DoingAttackMission = false;
    m_AttackMissionSenderIndex = -1;
    // The missions are gathered in a local list before they are finished, so the loop does not
    // depend on what finishing does to the mission management's own records.
    EntityList missions;
    m_pOwner->GetMissionManagement().GetAttackMissionsOfAttackType(AttackMissionType::AttackQuest, missions);
    for (EntityList::Iterator it = missions.Begin(); it != missions.End(); ++it)
    {
        (*it)->GetIMissionPtr()->Finish();
    }
}

// Measures a price by what the owner has: each amount is taken as a share of the stock, and the
// sum is multiplied by 5. A reward of 100 credits is worth 1 with 500 in stock but 10 with 50 in
// stock, so a poor player is easier to win over.
float PlayerQuestAI::GetRewardValue(const Price& price) const
{
    float value = 0.0f;
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        const ResourceType::Enum resource = static_cast<ResourceType::Enum>(type);
        const float amount = price.GetAmount(resource);
        if (amount == 0.0f)
        {
            continue;
        }
        const float stock = m_pOwner->GetResourceAmount(resource);
        // A stock below 1 counts as 1: an empty stock would make any reward worth infinitely much.
        value += amount / (stock > 1.0f ? stock : 1.0f);
    }
    return 5.0f * value;
}

// The score is the owner's opinion of the target, so attacking a friend costs more. At a score of
// 0, a kill value of 6 costs 6 / 3 + 3.5 = 5.5 for ships and 6 * 0.5 + 3.5 = 6.5 for structures.
// The scale must match GetRewardValue, since the two are compared.
float PlayerQuestAI::GetQuestCost(QuestType::Enum type, int targetPlayerIndex, float kills, const Price& price) const
{
    const float score = m_pOwner->GetDiplomacyAI().GetRelationshipScore(targetPlayerIndex);
    switch (type)
    {
        case QuestType::BombAnyPlanet:
            return 5.0f + score;
        case QuestType::GiveResources:
            // The resources asked for are priced like a reward, plus 2, so getting the same
            // amounts back does not cover the cost by itself.
            return GetRewardValue(price) + 2.0f;
        case QuestType::KillShips:
            return kills / 3.0f + 3.5f + score;
        case QuestType::KillCivilianStructures:
        case QuestType::KillTacticalStructures:
            return kills * 0.5f + 3.5f + score;
        default:
            return 0.0f;
    }
}

// Tells how much reward value is missing to cover the cost. False means the owner cannot pay what
// is asked, and shortfall is then left unchanged, so callers must check the result first. The
// opinion of the sender plays no part here, unlike in ShouldAcceptQuest.
bool PlayerQuestAI::GetQuestShortfall(const QuestInfo& info, float& shortfall) const
{
    if (info.questType == QuestType::GiveResources)
    {
        for (int type = 0; type < ResourceType::Count; ++type)
        {
            const ResourceType::Enum resource = static_cast<ResourceType::Enum>(type);
            if (m_pOwner->GetResourceAmount(resource) < info.price.GetAmount(resource))
            {
                return false;
            }
        }
    }
    // A cost of 6 against a reward worth 4 leaves 2 missing; against a reward worth 8 the result
    // is 0, not -2.
    const float missing =
        GetQuestCost(info.questType, info.targetIndex, info.killValue, info.price) - GetRewardValue(info.reward);
    shortfall = missing > 0.0f ? missing : 0.0f;
    return true;
}

bool PlayerQuestAI::ShouldAcceptQuest(const IQuest& quest, int senderPlayerIndex) const
{
    const QuestType::Enum type = quest.GetQuestType();
    const Price remaining = quest.GetPriceRemaining();
    if (type == QuestType::GiveResources)
    {
        // Each resource still owed must be in stock in full; being short of one refuses the quest.
        for (int t = 0; t < ResourceType::Count; ++t)
        {
            const ResourceType::Enum resource = static_cast<ResourceType::Enum>(t);
            if (m_pOwner->GetResourceAmount(resource) < remaining.GetAmount(resource))
            {
                return false;
            }
        }
    }
    if (QuestType::HasTargetPlayer(type))
    {
        // One sender at a time can have an attack under way. More quests from the same sender may
        // pass, while others are refused until OnQuestEnded clears the flag.
        if (m_DoingAttackMission && m_AttackMissionSenderIndex != senderPlayerIndex)
        {
            return false;
        }
        // The owner's side of the cease fire is enough, so one it has merely offered rules out the
        // attack too.
        if (m_pOwner->HasAllianceTypeWith(quest.GetTargetPlayerIndex(), AllianceType::CeaseFire))
        {
            return false;
        }
    }
    const float value =
        GetRewardValue(quest.GetReward()) + m_pOwner->GetDiplomacyAI().GetRelationshipScore(senderPlayerIndex);
    // The opinion of the sender counts as extra reward. A kill value of 3 in ships against a
    // target scored 0 costs 4.5; a reward worth 4 from a sender scored 1 makes 5, so the quest is
    // accepted. A tie is refused.
    const float cost = GetQuestCost(type, quest.GetTargetPlayerIndex(), quest.GetValueToKillRemaining(), remaining);
    return cost < value;
}

bool PlayerQuestAI::HasAttackQuestMission() const
{
    EntityList missions;
    m_pOwner->GetMissionManagement().GetAttackMissionsOfAttackType(AttackMissionType::AttackQuest, missions);
    return missions.Size() > 0;
}

// The sender is stored even without a planet. No mission exists in that case, so
// HasAttackQuestMission does not block another try when the quest is next accepted.
void PlayerQuestAI::StartAttackQuestMission(Entity* pPlanet, int senderPlayerIndex)
{
    m_AttackMissionSenderIndex = senderPlayerIndex;
    if (pPlanet != nullptr)
    {
        m_pOwner->GetMissionManagement().CreateAttackPlanetMission(AttackMissionType::AttackQuest, pPlanet,
                                                                   senderPlayerIndex, true);
    }
}

Entity* PlayerQuestAI::ChooseKillTargetPlanet(int targetPlayerIndex, QuestType::Enum type) const
{
    const PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    // The index is checked against both ends of the range before the lookup, so a quest without a
    // valid target gives no planet.
    const Entity* const pTargetPlayer =
        pPlayers != nullptr && targetPlayerIndex >= 0 && targetPlayerIndex < pPlayers->GetPlayerCount()
            ? pPlayers->GetAnyPlayer(targetPlayerIndex)
            : nullptr;
    if (pTargetPlayer == nullptr)
    {
        return nullptr;
    }
    const IPlayer& target = *pTargetPlayer->GetIPlayerPtr();
    Entity* pBest = nullptr;
    int best = 0;
    const EntityList& planets = target.GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        int count = 0;
        if (type == QuestType::KillShips)
        {
            count = CountTargetEntitiesAt(**it, targetPlayerIndex);
        }
        else
        {
            // The planet richest in the other kind of structure than the one the quest counts.
            const PlanetUpgradeModuleSlotType::Enum slot = type == QuestType::KillCivilianStructures
                                                               ? PlanetUpgradeModuleSlotType::Tactical
                                                               : PlanetUpgradeModuleSlotType::Civilian;
            count = CountTargetModulesOfSlot(**it, targetPlayerIndex, slot);
        }
        // The first planet is taken even with a count of 0, and a later one must beat the best, so
        // ties go to the earlier planet. The home planet is the fallback for a target that owns
        // none.
        if (pBest == nullptr || count > best)
        {
            pBest = *it;
            best = count;
        }
    }
    return pBest != nullptr ? pBest : target.GetHomePlanet();
}

void PlayerQuestAI::AcceptQuest(IQuest& quest, int senderPlayerIndex)
{
    const QuestType::Enum type = quest.GetQuestType();
    LOG(L"AI %s: accepts the %s quest of player %d.\n", m_pOwner->GetDebugName().c_str(), QuestType::ToString(type),
        senderPlayerIndex);
    switch (type)
    {
        case QuestType::GiveResources:
        {
            // Copied before anything is paid, so the amounts wanted stay those at the start while
            // the transfers go on. The loop still asks the quest itself whether it is done before
            // each one.
            const Price remaining = quest.GetPriceRemaining();
            for (int t = 0; t < ResourceType::Count && !quest.IsDone(); ++t)
            {
                const ResourceType::Enum resource = static_cast<ResourceType::Enum>(t);
                const float stock = m_pOwner->GetResourceAmount(resource);
                const float wanted = remaining.GetAmount(resource);
                const float amount = wanted < stock ? wanted : stock;
                if (amount > 0.0f)
                {
                    m_pOwner->TransferResource(quest.GetTargetPlayerIndex(), resource, amount);
                }
            }
            break;
        }
        case QuestType::BombAnyPlanet:
        {
            m_DoingAttackMission = true;
            // An unfinished quest is accepted anew on each pass, so without this test every pass
            // would add another mission.
            if (!HasAttackQuestMission())
            {
                Galaxy* const pGalaxy = quest.GetOwner()->GetGalaxy();
                StartAttackQuestMission(pGalaxy != nullptr ? pGalaxy->GetEntityByID(quest.GetPlanetID()) : nullptr,
                                        senderPlayerIndex);
            }
            break;
        }
        case QuestType::KillShips:
        case QuestType::KillCivilianStructures:
        case QuestType::KillTacticalStructures:
            m_DoingAttackMission = true;
            if (!HasAttackQuestMission())
            {
                StartAttackQuestMission(ChooseKillTargetPlanet(quest.GetTargetPlayerIndex(), type), senderPlayerIndex);
            }
            break;
        default:
            break;
    }
}

void PlayerQuestAI::RejectQuest(IQuest& quest, int senderPlayerIndex)
{
    quest.Finish(false, true);
    const PlayerSystem* const pPlayers = m_pOwner->GetPlayerSystem();
    // The taunt appears just where the sender is the active player. Ruling out -1 keeps an unset
    // sender from matching an active index that is also -1.
    if (pPlayers != nullptr && senderPlayerIndex != -1 && senderPlayerIndex == pPlayers->GetActivePlayerIndex())
    {
        m_pOwner->GetDiplomacyAI().SendTauntTo(TauntType::RejectQuest, senderPlayerIndex);
    }
}

// The price alone decides, as the relationship to the sender is not asked. The credits must reach
// the defined minimum, and the sender must have no other pirate quest running.
bool PlayerQuestAI::ShouldAcceptPirateQuest(const IQuest& quest, int senderPlayerIndex) const
{
    const Galaxy* const pGalaxy = m_pOwner->GetOwner()->GetGalaxy();
    const bool isBusy = pGalaxy != nullptr && pGalaxy->GetPirateRaidSystem().IsDoingPirateQuest(senderPlayerIndex);
    return quest.GetReward().credits >= g_GameplayConstantsSystem.GetPirateRaidDef().minQuestCredits && !isBusy;
}

void PlayerQuestAI::AcceptPirateQuest(IQuest& quest, int senderPlayerIndex)
{
    // The quest is finished before the raid is launched and even if there is no galaxy. Its planet
    // and reward are read afterwards, so they must outlast Finish.
    quest.Finish(true, false);
    Galaxy* const pGalaxy = m_pOwner->GetOwner()->GetGalaxy();
    if (pGalaxy != nullptr)
    {
        pGalaxy->GetPirateRaidSystem().LaunchPirateQuest(senderPlayerIndex, pGalaxy->GetEntityByID(quest.GetPlanetID()),
                                                         quest.GetReward().credits);
    }
}

// The names and their order must match those in Save. A new field that affects decisions belongs
// in Load, Save and GetCheckSum alike.
void PlayerQuestAI::Load(Archive& archive)
{
    archive.ReadBool(L"doingAttackMission", m_DoingAttackMission);
    archive.ReadInt(L"attackMissionSenderIndex", m_AttackMissionSenderIndex);
}

void PlayerQuestAI::Save(Archive& archive) const
{
    archive.WriteBool(L"doingAttackMission", m_DoingAttackMission);
    archive.WriteInt(L"attackMissionSenderIndex", m_AttackMissionSenderIndex);
}

uint32_t PlayerQuestAI::GetCheckSum() const
{
    return (CheckSum::FromBool(m_DoingAttackMission) + CheckSum(m_AttackMissionSenderIndex)).GetBits();
}

} // namespace Yarv
