/*
 * Turns a quest described by a player into a live quest and takes its reward from that player's
 * stock. Execute works through its checks in order: the sender, the players and type named, the
 * amounts, the pirate rules, the quest manager's own conditions, and finally the sender's stock.
 * Nothing in the game is changed until all of them pass. Only then is the quest created, paid for
 * and sent, in that order.
 */
#include "Kt/Command/Types/SendQuestCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

namespace Yarv
{

namespace
{

bool IsPayablePrice(const Command& command, const Price& price)
{
    // One bad amount in any resource type refuses the whole price.
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        if (!CommandEntities::IsPayableAmount(command, price.GetAmount(static_cast<ResourceType::Enum>(type))))
        {
            return false;
        }
    }
    return true;
}

bool IsWithin(float value, float low, float high)
{
    // Both ends are included, and NaN and infinities fail. For a duration limited to 1 to 3600,
    // 3600 passes and 0.5 does not.
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

SendQuestCommand::SendQuestCommand() : Command(CommandID::SEND_QUEST) {}

void SendQuestCommand::Load(Archive& archive)
{
    archive.ReadBlock(L"quest", quest);
}

void SendQuestCommand::Save(Archive& archive) const
{
    archive.WriteBlock(L"quest", quest);
}

// The quest goes out only on terms the sender's quest manager would offer: players that exist and
// may take part, amounts within what a stock holds, a reward the sender can pay now.
void SendQuestCommand::Execute(Galaxy* galaxy)
{
    IPlayer* const pSender =
        galaxy != nullptr ? CommandEntities::GetSenderPlayer(*galaxy, *this, quest.senderIndex) : nullptr;
    if (pSender == nullptr)
    {
        return;
    }
    PlayerSystem& players = galaxy->GetPlayerSystem();
    // The range is tested first so that GetAnyPlayer is called only with an index below the player
    // count; a slot may still hold no player.
    const auto exists = [&players](int index)
    { return index >= 0 && index < players.GetPlayerCount() && players.GetAnyPlayer(index) != nullptr; };
    if (!exists(quest.receiverIndex) || !exists(quest.targetIndex) || quest.questType < 0 ||
        quest.questType >= QuestType::Count)
    {
        LOG(L"SendQuestCommand: player %d names receiver %d, target %d, type %d: refused.\n", quest.senderIndex,
            quest.receiverIndex, quest.targetIndex, static_cast<int>(quest.questType));
        return;
    }
    // These fields come from the payload and are checked before any is used in arithmetic. The
    // price is only checked for payable amounts here; the reward is also compared with the stock
    // further down.
    if (!IsPayablePrice(*this, quest.reward) || !IsPayablePrice(*this, quest.price) ||
        !IsWithin(quest.killValue, 0.0f, MAX_KILL_VALUE) || !IsWithin(quest.duration, 1.0f, MAX_DURATION))
    {
        LOG(L"SendQuestCommand: player %d asks %g kills in %g s: refused.\n", quest.senderIndex, quest.killValue,
            quest.duration);
        return;
    }
    const Entity* const pPirates = players.GetPirateRaiderPlayer();
    // Without a pirate player this stays false, so a pirate quest is then refused by the test
    // below.
    const bool isToPirates = pPirates != nullptr && pPirates->GetIPlayerPtr()->GetIndex() == quest.receiverIndex;
    // The flag and the receiver must agree both ways: a pirate quest to another player is refused,
    // and so is an ordinary quest to the pirates.
    if (quest.isPirateQuest != isToPirates)
    {
        LOG(L"SendQuestCommand: player %d sends a pirate quest to player %d: refused.\n", quest.senderIndex,
            quest.receiverIndex);
        return;
    }
    if (quest.isPirateQuest)
    {
        // The planet must exist, be a planet and belong to the named target at this moment; it may
        // have changed hands since the command was sent.
        const Entity* const pPlanet = galaxy->GetEntityByID(quest.planetID);
        if (pPlanet == nullptr || pPlanet->GetIPlanetPtr() == nullptr ||
            IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet) != quest.targetIndex)
        {
            LOG(L"SendQuestCommand: player %d hires the pirates against entity %d, no planet of player %d: "
                L"refused.\n",
                quest.senderIndex, quest.planetID, quest.targetIndex);
            return;
        }
    }
    QuestManager& manager = pSender->GetQuestManager();
    // The three questions go from general to specific, and each is asked only while the answer is
    // still OK. The status logged below is therefore the first reason for refusal.
    CanOfferQuestStatus::Enum status = manager.CanOfferQuests(quest.isPirateQuest);
    if (status == CanOfferQuestStatus::OK)
    {
        status = manager.CanOfferQuestToPlayer(quest.receiverIndex, quest.isPirateQuest);
    }
    if (status == CanOfferQuestStatus::OK)
    {
        status = manager.CanOfferQuest(quest.receiverIndex, quest.targetIndex, quest.questType, quest.isPirateQuest);
    }
    if (status != CanOfferQuestStatus::OK)
    {
        LOG(L"SendQuestCommand: player %d may not send this quest to player %d (%ls): refused.\n", quest.senderIndex,
            quest.receiverIndex, CanOfferQuestStatus::ToStringID(status));
        return;
    }
    // All resources are compared before any is taken. With a reward of 500 and 200 against stocks
    // of 600 and 100, the first passes, the second refuses the quest, and the 500 stays with the
    // sender.
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        const ResourceType::Enum resource = static_cast<ResourceType::Enum>(type);
        if (pSender->GetResourceAmount(resource) < quest.reward.GetAmount(resource))
        {
            LOG(L"SendQuestCommand: player %d cannot pay the reward: refused.\n", quest.senderIndex);
            return;
        }
    }
    // Created before the payment, so a failed creation costs the sender nothing.
    Entity* const pQuest = manager.CreateQuestFromInfo(quest);
    if (pQuest == nullptr)
    {
        return;
    }
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        const ResourceType::Enum resource = static_cast<ResourceType::Enum>(type);
        // The reward is added with its sign turned, as a loss, with a context that tells it from
        // other spending.
        pSender->AddResource(resource, -quest.reward.GetAmount(resource),
                             ResourceChangeContext::LostToPayForQuestReward);
    }
    manager.SendQuest(pQuest);
}

} // namespace Yarv
