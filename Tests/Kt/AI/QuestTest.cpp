/*
 * Checks the rules for quests between players: who may offer which quest to whom, what counts
 * towards each kind, how a quest ends and who is paid or refunded. A shared fixture builds four
 * players with known planets and a fixed clock, and each test sends quests through the sender's
 * manager or through a command. The tests then report events such as resource transfers, kills and
 * bombings to the player or player system, or move the clock, and read the outcome back from the
 * quest, the resource stocks and the statistics. A quest ended by an event stays readable until
 * the sender's manager is updated, which releases it, so a quest reference must not be used after
 * that update.
 */
#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/AI/PlayerQuestAI.h"
#include "Kt/AI/QuestManager.h"
#include "Kt/Command/Types/RespondToMissionCommand.h"
#include "Kt/Command/Types/SendQuestCommand.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IQuest.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Status = CanOfferQuestStatus::Enum;

// Indices for GetMiscStat. The tests read all three from the quest's receiver, not from its
// sender.
constexpr int QUESTS_RECEIVED_STAT = 41;
constexpr int QUESTS_COMPLETED_STAT = 42;
constexpr int QUESTS_FAILED_STAT = 43;

// Players 0 (a human, the local one), 1 (a computer player), 2 and 3 (humans), each with a planet,
// all of whom know each other.
class QuestTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because everything below works on the galaxy that
        // GetGalaxy returns.
        MovementTest::SetUp();
        PlayerSystem& players = GetGalaxy().GetPlayerSystem();
        PlayerSetup setup = players.GetPlayerSetup();
        for (int i = 0; i < 4; ++i)
        {
            setup.GetSlot(i).status = i == 1 ? PlayerSetupSlotStatus::AI : PlayerSetupSlotStatus::Human;
        }
        players.SetPlayerSetup(setup);
        players.SetActivePlayerIndex(0);
        for (int i = 0; i < 4; ++i)
        {
            IPlayer& player = PlayerAt(i);
            // Computer control is set on the player itself as well as in the setup slot above, and
            // the two have to agree: only player 1 is a computer player.
            player.SetPlayerAIControlled(i == 1);
            // Initialize is skipped when the sensor info already has players in it, since the loop
            // below needs only a table large enough for indices 0 to 3.
            if (player.GetSensorInfo().GetPlayerCount() == 0)
            {
                player.GetSensorInfo().Initialize(players.GetAllPlayers().Size());
            }
            for (int j = 0; j < 4; ++j)
            {
                if (j != i)
                {
                    // Discovery is marked one way at a time. The outer loop visits each player, so
                    // every pair ends up knowing each other.
                    player.GetSensorInfo().MarkPlayerDiscovered(j);
                }
            }
            // Planets stand 100000 apart along x: player 0's at 0, player 3's at 300000.
            m_pPlanets[i] = CreateWell(L"Planet_Barren", Vector3(100000.0f * static_cast<float>(i), 0.0f, 0.0f));
            m_pPlanets[i]->GetIPlayerOwnedPtr()->SetPlayerIndex(i, true);
            player.SetHomePlanet(m_pPlanets[i]);
            player.GetQuestManager().ResetQuests();
        }
        // The two arguments advance together, 100 of the first to 1 of the second. Later calls
        // keep that ratio, as in 100000 + 4900 with 1049.0.
        g_TimeSystem.SetGameTime(100000, 1000.0);
        for (int i = 0; i < 4; ++i)
        {
            // This second reset runs with the clock at 1000, after the planets and players are
            // complete. The offer test counts on it: a computer player's wait between quests is
            // expected to be still running at 1000 and over by 1430.
            PlayerAt(i).GetQuestManager().ResetQuests();
        }
    }

    void TearDown() override
    {
        // Quests are cleared while the players still exist, so this must stay ahead of the base
        // tear-down.
        for (int i = 0; i < 4; ++i)
        {
            PlayerAt(i).GetQuestManager().ResetQuests();
        }
        MovementTest::TearDown();
    }

    // There is no null check, so the index must belong to an existing player; the tests use 0 to
    // 3.
    IPlayer& PlayerAt(int index) { return *GetGalaxy().GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }

    // The research that lets a player offer quests and take demands for resources.
    void GrantQuestResearch(int index)
    {
        IPlayer& player = PlayerAt(index);
        // The subject's name depends on the player: even indices look up the Halden one and odd
        // indices the Sorr one. If the lookup fails, the ASSERT below leaves only this helper and
        // the calling test carries on.
        const wchar_t* const name = index % 2 == 0 ? L"Research_Halden_StarCharts" : L"Research_Sorr_StarCharts";
        Entity* const pSubject = player.FindSubjectByName(EntityDefName(name));
        ASSERT_NE(pSubject, nullptr);
        pSubject->GetIResearchSubjectPtr()->SetToMaxLevel(true);
        // The research modifiers are read from tables, so these are rebuilt after the level
        // changes. The offer test reads AllowMissionOffers straight after this call.
        player.RebuildModifierTables(false);
    }

    void SetCredits(int index, float credits)
    {
        IPlayer& player = PlayerAt(index);
        // Adds the difference to reach an exact stock: with 400 in hand and 1000 wanted it adds
        // 600, and with more in hand than wanted the amount is negative.
        player.AddResource(ResourceType::Credits, credits - player.GetResourceAmount(ResourceType::Credits),
                           ResourceChangeContext::GainedFromDebug);
    }

    static QuestInfo MakeInfo(int sender, int receiver, int target, QuestType::Enum type)
    {
        QuestInfo info;
        info.senderIndex = sender;
        info.receiverIndex = receiver;
        info.targetIndex = target;
        info.questType = type;
        // The kill value, price, reward and pirate flag keep their defaults, and tests set those
        // they need. No test moves the clock after sending a quest with this duration, so none of
        // them runs out by time.
        info.duration = 300.0f;
        return info;
    }

    // A player-created quest sent by its sender's manager, as the send-quest command does it.
    IQuest& Send(const QuestInfo& info)
    {
        // The offer rules are not asked here: this helper goes straight to creating and sending,
        // so a test can set up a quest without first passing CanOfferQuest.
        QuestManager& manager = PlayerAt(info.senderIndex).GetQuestManager();
        Entity* const pQuest = manager.CreateQuestFromInfo(info);
        EXPECT_NE(pQuest, nullptr);
        manager.SendQuest(pQuest);
        // The reference points into the quest entity, so it is good only until the sender's
        // UpdateQuests releases the finished quest.
        return *pQuest->GetIQuestPtr();
    }

    // Indexed by owner: m_pPlanets[2] is player 2's home planet. Filled by SetUp.
    Entity* m_pPlanets[4] = {};
};

// Walks through the offer rules in an order that matters, since later steps send a quest and mark
// a player as lost, and both change the answers that follow.
TEST_F(QuestTest, OfferRulesGiveEachStatus)
{
    GrantQuestResearch(0);
    ASSERT_TRUE(PlayerAt(0).GetResearchBoolModifier(ResearchBoolModifierType::AllowMissionOffers));
    QuestManager& human = PlayerAt(0).GetQuestManager();
    QuestManager& computer = PlayerAt(1).GetQuestManager();
    EXPECT_EQ(human.CanOfferQuests(false), CanOfferQuestStatus::OK);
    EXPECT_EQ(PlayerAt(2).GetQuestManager().CanOfferQuests(false), CanOfferQuestStatus::NeedMoreResearch)
        << "a human needs the research to offer quests";

    struct Case
    {
        const char* what;
        int receiver;
        int target;
        QuestType::Enum type;
        Status expected;
    };
    // All of these are offered by player 0, who has the research. For GiveResources the sender may
    // be the target, because the goods go to that player; that row therefore gets past the target
    // rule and fails on the receiver's research instead.
    const Case cases[] = {
        {"to oneself", 0, 2, QuestType::KillShips, CanOfferQuestStatus::InvalidPlayer},
        {"the receiver as its own target", 1, 1, QuestType::KillShips, CanOfferQuestStatus::InvalidTarget},
        {"against the sender", 1, 0, QuestType::BombAnyPlanet, CanOfferQuestStatus::InvalidTarget},
        {"against a faction beyond the normal players", 1, 10, QuestType::KillShips,
         CanOfferQuestStatus::InvalidTarget},
        {"a demand for resources of a receiver without the research", 1, 0, QuestType::GiveResources,
         CanOfferQuestStatus::PlayerNeedsMoreResearch},
        {"a kill quest to a computer player", 1, 2, QuestType::KillShips, CanOfferQuestStatus::OK},
        {"a bombing quest to a human", 3, 2, QuestType::BombAnyPlanet, CanOfferQuestStatus::OK},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(human.CanOfferQuest(c.receiver, c.target, c.type, false), c.expected) << c.what;
    }

    // A computer player sends quests only to humans, and only after the time between quests.
    EXPECT_EQ(computer.CanOfferQuest(0, 2, QuestType::KillShips, false), CanOfferQuestStatus::InvalidPlayer)
        << "the time between quests has not passed since the start";
    // Moves on 430 from the start at 1000, which is past the wait. Player 1 was not granted the
    // research here, yet the offer is expected to be OK: the research rule is one for humans.
    g_TimeSystem.SetGameTime(100000 + 43000, 1430.0);
    EXPECT_EQ(computer.CanOfferQuest(0, 2, QuestType::KillShips, false), CanOfferQuestStatus::OK);
    // Player 3 becomes a computer player for one check and is then switched back, so that the
    // steps below see a human again.
    PlayerAt(3).SetPlayerAIControlled(true);
    EXPECT_EQ(computer.CanOfferQuest(3, 2, QuestType::KillShips, false), CanOfferQuestStatus::InvalidPlayer)
        << "computer players send no quests to each other";
    PlayerAt(3).SetPlayerAIControlled(false);

    // One open quest to player 1 is enough to block another, even though the next offer has a
    // different target and type.
    Send(MakeInfo(0, 1, 2, QuestType::KillShips));
    EXPECT_EQ(human.CanOfferQuest(1, 3, QuestType::BombAnyPlanet, false), CanOfferQuestStatus::AlreadyOfferedQuest);
    EXPECT_EQ(human.CanOfferQuestToPlayer(1, false), CanOfferQuestStatus::AlreadyOfferedQuest);
    EXPECT_EQ(PlayerAt(1).GetPlayerStats().GetMiscStat(QUESTS_RECEIVED_STAT), 1.0f);

    // Kept for the end because the flag stays set. The same loss gives two answers: PlayerHasLost
    // when player 3 would receive the quest, InvalidTarget when player 3 would be its target.
    PlayerAt(3).SetHasLost(true);
    EXPECT_EQ(human.CanOfferQuestToPlayer(3, false), CanOfferQuestStatus::PlayerHasLost);
    EXPECT_EQ(human.CanOfferQuest(2, 3, QuestType::KillShips, false), CanOfferQuestStatus::InvalidTarget)
        << "a target that has lost";
}

// A player-created demand: only the receiver's gifts to the target count, each resource is clamped
// at 0, and the quest pays its reward once.
TEST_F(QuestTest, ADemandForResourcesCountsOnlyTheReceiversGiftsToTheTarget)
{
    GrantQuestResearch(0);
    GrantQuestResearch(1);
    SetCredits(1, 1000.0f);
    PlayerAt(1).AddResource(ResourceType::Metal, 100.0f, ResourceChangeContext::GainedFromDebug);
    // The target is the sender, so player 1 has to give the resources to player 0.
    QuestInfo info = MakeInfo(0, 1, 0, QuestType::GiveResources);
    // Price takes credits first and metal second. Asking for credits and paying in metal keeps the
    // reward apart from the gifts when the stocks are compared below.
    info.price = Price(100.0f, 0.0f, 0.0f);
    info.reward = Price(0.0f, 300.0f, 0.0f);
    IQuest& quest = Send(info);

    const float metalBefore = PlayerAt(1).GetResourceAmount(ResourceType::Metal);
    // 60 of the 100 credits asked for leaves 40.
    PlayerAt(1).TransferResource(0, ResourceType::Credits, 60.0f);
    EXPECT_FLOAT_EQ(quest.GetPriceRemaining().credits, 40.0f);
    PlayerAt(1).TransferResource(2, ResourceType::Credits, 500.0f);
    EXPECT_FLOAT_EQ(quest.GetPriceRemaining().credits, 40.0f) << "a gift to another player";
    PlayerAt(2).TransferResource(0, ResourceType::Credits, 500.0f);
    EXPECT_FLOAT_EQ(quest.GetPriceRemaining().credits, 40.0f) << "a gift by another player";
    // The price holds no metal, so the remainder stays at 0 instead of falling to -5, and the 40
    // credits still owed keep the quest open.
    PlayerAt(1).TransferResource(0, ResourceType::Metal, 5.0f);
    EXPECT_FALSE(quest.IsDone()) << "metal was not asked for";
    EXPECT_FLOAT_EQ(quest.GetPriceRemaining().metal, 0.0f);

    // Gives 70 where 40 are still owed. The remainder stops at 0, not -30, and the quest ends
    // during the transfer, with no manager update needed.
    PlayerAt(1).TransferResource(0, ResourceType::Credits, 70.0f);
    EXPECT_TRUE(quest.IsDone());
    EXPECT_TRUE(quest.IsSuccess());
    EXPECT_FLOAT_EQ(quest.GetPriceRemaining().credits, 0.0f);
    // The receiver gave away 5 metal and was paid 300, a net gain of 295.
    EXPECT_FLOAT_EQ(PlayerAt(1).GetResourceAmount(ResourceType::Metal), metalBefore - 5.0f + 300.0f);
    EXPECT_EQ(PlayerAt(1).GetPlayerStats().GetMiscStat(QUESTS_COMPLETED_STAT), 1.0f);

    // Tries to end the finished quest again as a failure. The result, the metal stock and the
    // failure count must all stay as they were, or a reward could be paid or a statistic counted
    // twice.
    quest.Finish(false, true);
    EXPECT_TRUE(quest.IsSuccess()) << "a second end changes nothing";
    EXPECT_FLOAT_EQ(PlayerAt(1).GetResourceAmount(ResourceType::Metal), metalBefore - 5.0f + 300.0f);
    EXPECT_EQ(PlayerAt(1).GetPlayerStats().GetMiscStat(QUESTS_FAILED_STAT), 0.0f);

    QuestManager& manager = PlayerAt(0).GetQuestManager();
    // From here on the quest reference is dead. The manager still remembers when the last quest to
    // player 1 took place, here the unchanged clock time of 1000.
    manager.UpdateQuests();
    EXPECT_EQ(manager.GetSentQuest(1), nullptr) << "a done quest is released";
    EXPECT_FLOAT_EQ(manager.GetLastQuestTime(1), 1000.0f);
}

// Only kills by the receiver of the target's entities of the quest's kind count.
TEST_F(QuestTest, AKillQuestCountsTheReceiversKillsOfTheTargetsShips)
{
    GrantQuestResearch(0);
    QuestInfo info = MakeInfo(0, 1, 2, QuestType::KillShips);
    // Each matching ship takes 1 off this value, so two kills finish the quest.
    info.killValue = 2.0f;
    IQuest& quest = Send(info);
    Entity* const pTargetShip = CreateShip(L"Frigate_Halden_Envoy", 2, m_pPlanets[2], Vector3(3000.0f, 0.0f, 0.0f));
    Entity* const pOtherShip = CreateShip(L"Frigate_Halden_Envoy", 3, m_pPlanets[3], Vector3(3000.0f, 0.0f, 0.0f));
    PlayerSystem& players = GetGalaxy().GetPlayerSystem();

    struct Kill
    {
        int killer;
        const Entity* pVictim;
        float remaining;
    };
    // The rows run in order against the same quest: the first three each break one condition and
    // leave 2, the fourth meets them all and leaves 1.
    const Kill kills[] = {
        {3, pTargetShip, 2.0f},   // not the receiver
        {1, pOtherShip, 2.0f},    // not the target's
        {1, m_pPlanets[2], 2.0f}, // not a ship
        {1, pTargetShip, 1.0f},
    };
    for (const Kill& kill : kills)
    {
        players.OnEntityKilled(kill.killer, *kill.pVictim);
        EXPECT_FLOAT_EQ(quest.GetValueToKillRemaining(), kill.remaining);
    }
    EXPECT_FALSE(quest.IsDone());
    // The same ship is reported a second time. These calls only announce a kill, so one ship can
    // stand for both, taking the remainder from 1 to 0.
    players.OnEntityKilled(1, *pTargetShip);
    EXPECT_TRUE(quest.IsDone());
    EXPECT_TRUE(quest.IsSuccess());
}

// A bombing quest ends with the first bombing of a target's planet: won by the receiver, lost by
// anyone else's.
TEST_F(QuestTest, ABombingQuestEndsWithTheFirstBombingOfTheTarget)
{
    GrantQuestResearch(0);
    // Two receivers get the same task against player 2, so a single bombing settles both quests.
    IQuest& won = Send(MakeInfo(0, 1, 2, QuestType::BombAnyPlanet));
    IQuest& lost = Send(MakeInfo(0, 3, 2, QuestType::BombAnyPlanet));
    PlayerSystem& players = GetGalaxy().GetPlayerSystem();
    // Player 3's planet is not the target's, so this bombing must leave the quest open.
    players.OnPlanetBombed(1, *m_pPlanets[3]);
    EXPECT_FALSE(won.IsDone()) << "a planet of another player";
    players.OnPlanetBombed(1, *m_pPlanets[2]);
    EXPECT_TRUE(won.IsDone());
    EXPECT_TRUE(won.IsSuccess());
    EXPECT_TRUE(lost.IsDone());
    EXPECT_FALSE(lost.IsSuccess());
}

// An expired player-created quest fails and gives its sender the reward back; a computer
// player's quest lasts its definition's time scaled by the receiver's research.
TEST_F(QuestTest, AnExpiredQuestFailsAndRefundsItsReward)
{
    GrantQuestResearch(0);
    QuestInfo info = MakeInfo(0, 1, 2, QuestType::KillShips);
    info.killValue = 3.0f;
    info.duration = 50.0f;
    info.reward = Price(200.0f, 0.0f, 0.0f);
    IQuest& quest = Send(info);
    EXPECT_FLOAT_EQ(quest.GetTimeRemaining(), 50.0f);
    // Read after sending, so the refund shows up as exactly 200 more.
    const float creditsBefore = PlayerAt(0).GetResourceAmount(ResourceType::Credits);
    QuestManager& manager = PlayerAt(0).GetQuestManager();
    // 49 of the 50 have passed, so the quest is still running.
    g_TimeSystem.SetGameTime(100000 + 4900, 1049.0);
    manager.UpdateQuests();
    EXPECT_FALSE(quest.IsDone());
    // At exactly 50 the time is up. The update fails the quest and releases it in one call, so the
    // checks below look at the manager, the stock and the statistics and not at the quest.
    g_TimeSystem.SetGameTime(100000 + 5000, 1050.0);
    manager.UpdateQuests();
    EXPECT_EQ(manager.GetSentQuest(1), nullptr);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResourceAmount(ResourceType::Credits), creditsBefore + 200.0f);
    EXPECT_EQ(PlayerAt(1).GetPlayerStats().GetMiscStat(QUESTS_FAILED_STAT), 1.0f);
}

// The quest answerer's sums: 5 times each reward over the stock of its resource, and the cost of
// each kind of task.
TEST_F(QuestTest, TheQuestAIWeighsRewardsAgainstStocksAndTasks)
{
    PlayerQuestAI& ai = PlayerAt(1).GetQuestAI();
    SetCredits(1, 400.0f);
    IPlayer& player = PlayerAt(1);
    player.AddResource(ResourceType::Metal, 200.0f - player.GetResourceAmount(ResourceType::Metal),
                       ResourceChangeContext::GainedFromDebug);
    // 5 * 100 / 400 = 1.25. The next line adds 5 * 50 / 200 = 1.25 for the metal, which makes 2.5.
    EXPECT_FLOAT_EQ(ai.GetRewardValue(Price(100.0f, 0.0f, 0.0f)), 1.25f);
    EXPECT_FLOAT_EQ(ai.GetRewardValue(Price(100.0f, 50.0f, 0.0f)), 2.5f);
    EXPECT_FLOAT_EQ(ai.GetRewardValue(Price()), 0.0f);

    // The computer player's relationship with the target is added to the cost of tasks against it:
    // the better the two get on, the dearer the task.
    const float score = player.GetDiplomacyAI().GetRelationshipScore(2);
    struct Case
    {
        QuestType::Enum type;
        float kills;
        float costWithoutScore;
    };
    const Case cases[] = {
        {QuestType::BombAnyPlanet, 1.0f, 5.0f},
        {QuestType::KillShips, 6.0f, 5.5f},
        {QuestType::KillCivilianStructures, 3.0f, 5.0f},
        {QuestType::KillTacticalStructures, 4.0f, 5.5f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(ai.GetQuestCost(c.type, 2, c.kills, Price()), c.costWithoutScore + score)
            << QuestType::ToString(c.type);
    }
    // A demand is priced like a reward, 5 * 200 / 400 = 2.5, plus a fixed 2. The relationship
    // score has no part in this cost.
    EXPECT_FLOAT_EQ(ai.GetQuestCost(QuestType::GiveResources, 2, 0.0f, Price(200.0f, 0.0f, 0.0f)), 4.5f);
}

// A computer player pays a demand it can afford at once and rejects one it cannot.
TEST_F(QuestTest, AComputerPlayerPaysADemandItCanAffordAndRejectsOneItCannot)
{
    GrantQuestResearch(0);
    GrantQuestResearch(1);
    SetCredits(1, 400.0f);
    QuestInfo info = MakeInfo(0, 1, 0, QuestType::GiveResources);
    // The price of 100 is within the 400 in stock, and the reward is three times as large.
    info.price = Price(100.0f, 0.0f, 0.0f);
    info.reward = Price(300.0f, 0.0f, 0.0f);
    IQuest& paid = Send(info);
    const float score = PlayerAt(1).GetDiplomacyAI().GetRelationshipScore(0);
    // value 5 * 300 / 400 + score against cost 5 * 100 / 400 + 2.
    ASSERT_LT(1.25f + 2.0f, 3.75f + score);
    const float humanCredits = PlayerAt(0).GetResourceAmount(ResourceType::Credits);
    // One update is enough for the computer player to pay, finish the quest and collect the
    // reward: 400 - 100 + 300 = 600.
    PlayerAt(1).GetQuestAI().Update();
    EXPECT_TRUE(paid.IsSuccess());
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResourceAmount(ResourceType::Credits), humanCredits + 100.0f);
    EXPECT_FLOAT_EQ(PlayerAt(1).GetResourceAmount(ResourceType::Credits), 400.0f - 100.0f + 300.0f);

    // Releases the paid quest before the next one goes to the same receiver; the first reference
    // must not be used again after this.
    PlayerAt(0).GetQuestManager().UpdateQuests();
    // Only 600 credits are in stock, so 5000 cannot be paid. The reward of 300 carries over from
    // the first demand.
    info.price = Price(5000.0f, 0.0f, 0.0f);
    IQuest& refused = Send(info);
    PlayerAt(1).GetQuestAI().Update();
    EXPECT_TRUE(refused.IsDone());
    EXPECT_FALSE(refused.IsSuccess());
}

// The quest commands act only for their stamped sender: a quest goes out in its sender's name only,
// and only its receiver can reject it.
TEST_F(QuestTest, QuestCommandsActOnlyForTheirStampedSender)
{
    GrantQuestResearch(0);
    // Player 2 gets the research too, so that the refusal below comes from the wrong sender and
    // not from missing research.
    GrantQuestResearch(2);
    SetCredits(0, 1000.0f);
    SendQuestCommand forged;
    forged.quest = MakeInfo(2, 1, 3, QuestType::KillShips);
    forged.quest.killValue = 2.0f;
    // The quest names player 2 as its sender while the command is stamped with player 0. This
    // mismatch is what must stop it.
    forged.SetSenderPlayerIndex(0);
    forged.Execute(&GetGalaxy());
    EXPECT_EQ(PlayerAt(2).GetQuestManager().GetSentQuest(1), nullptr) << "player 0 sends in player 2's name";

    SendQuestCommand send;
    send.quest = MakeInfo(0, 1, 3, QuestType::KillShips);
    send.quest.killValue = 2.0f;
    send.quest.reward = Price(250.0f, 0.0f, 0.0f);
    send.SetSenderPlayerIndex(0);
    send.Execute(&GetGalaxy());
    Entity* const pQuest = PlayerAt(0).GetQuestManager().GetSentQuest(1);
    ASSERT_NE(pQuest, nullptr);
    // 1000 - 250 = 750, taken when the command runs and not when the quest is completed.
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResourceAmount(ResourceType::Credits), 750.0f) << "the reward is paid up front";

    struct BadTerms
    {
        const char* what;
        QuestInfo info;
    };
    // Apart from the first row, these go to player 2, because player 1 already has an open quest
    // and would be refused for that reason alone.
    std::vector<BadTerms> bad;
    bad.push_back({"a receiver that does not exist", MakeInfo(0, 42, 3, QuestType::KillShips)});
    bad.push_back({"a quest type out of range", MakeInfo(0, 2, 3, static_cast<QuestType::Enum>(7))});
    bad.push_back({"a negative reward", MakeInfo(0, 2, 3, QuestType::KillShips)});
    // A negative reward charged to the sender would raise the stock by 500; the credit check after
    // the loop would show it.
    bad.back().info.reward = Price(-500.0f, 0.0f, 0.0f);
    bad.push_back({"a reward beyond the stock", MakeInfo(0, 2, 3, QuestType::KillShips)});
    // More than the 750 credits left after the first quest was paid for.
    bad.back().info.reward = Price(5000.0f, 0.0f, 0.0f);
    bad.push_back({"no time", MakeInfo(0, 2, 3, QuestType::KillShips)});
    bad.back().info.duration = 0.0f;
    bad.push_back({"a pirate quest to a normal player", MakeInfo(0, 2, 3, QuestType::BombAnyPlanet)});
    bad.back().info.isPirateQuest = true;
    for (const BadTerms& b : bad)
    {
        SendQuestCommand command;
        command.quest = b.info;
        command.SetSenderPlayerIndex(0);
        command.Execute(&GetGalaxy());
        EXPECT_EQ(PlayerAt(0).GetQuestManager().GetSentQuest(2), nullptr) << b.what;
    }
    // Checked once after the whole loop: a refused command must neither take nor give credits.
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResourceAmount(ResourceType::Credits), 750.0f);

    RespondToMissionCommand forgedAnswer;
    forgedAnswer.response = RespondToMissionCommand::RESPONSE_REJECT;
    // The indices follow the answer, not the quest: the sending player is the quest's receiver,
    // and the receiving player is the one who offered it.
    forgedAnswer.sendingPlayerIndex = 1;
    forgedAnswer.receivingPlayerIndex = 0;
    forgedAnswer.SetSenderPlayerIndex(3);
    forgedAnswer.Execute(&GetGalaxy());
    EXPECT_FALSE(pQuest->GetIQuestPtr()->IsDone()) << "player 3 answers for player 1";

    RespondToMissionCommand answer;
    answer.response = RespondToMissionCommand::RESPONSE_REJECT;
    answer.sendingPlayerIndex = 1;
    answer.receivingPlayerIndex = 0;
    // Now the stamp matches the player who answers, so the same rejection takes effect and fails
    // the quest.
    answer.SetSenderPlayerIndex(1);
    answer.Execute(&GetGalaxy());
    EXPECT_TRUE(pQuest->GetIQuestPtr()->IsDone());
    EXPECT_FALSE(pQuest->GetIQuestPtr()->IsSuccess());
    // Comes after the last use of pQuest, since this update releases the finished quest. 750 + 250
    // brings the sender back to 1000.
    PlayerAt(0).GetQuestManager().UpdateQuests();
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResourceAmount(ResourceType::Credits), 1000.0f) << "the reward comes back";
}

} // namespace
} // namespace Yarv
