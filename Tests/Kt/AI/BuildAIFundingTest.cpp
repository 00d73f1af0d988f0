#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildBountyAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerSensorInfo.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// The funding step of a computer player (player 1, Hard) on the galaxy's own market: it buys metal
// and crystal it cannot earn in time and sells surplus for missing credits, through the market
// command stamped with the player.
class BuildAIFundingTest : public Testing::GravityWellTest
{
protected:
    void SetUp() override
    {
        GravityWellTest::SetUp();
        m_pPlayer = m_Galaxy.GetPlayerSystem().GetNormalPlayer(1)->GetIPlayerPtr();
        SetStock(ResourceType::Credits, 0.0f);
        SetStock(ResourceType::Metal, 0.0f);
        SetStock(ResourceType::Crystal, 0.0f);
    }

    void SetStock(ResourceType::Enum type, float amount)
    {
        m_pPlayer->AddResource(type, amount - m_pPlayer->GetResourceAmount(type),
                               ResourceChangeContext::GainedFromGameSetup);
    }

    float Stock(ResourceType::Enum type) const { return m_pPlayer->GetResourceAmount(type); }

    IPlayer* m_pPlayer = nullptr;
};

// With no metal income, a metal price above the stock is bought at once, and what it cost is booked
// as the build AI's metal spending.
TEST_F(BuildAIFundingTest, MissingMetalThatNothingEarnsIsBought)
{
    SetStock(ResourceType::Credits, 100000.0f);
    SetStock(ResourceType::Metal, 50.0f);
    ASSERT_EQ(m_pPlayer->GetIncomeRate(ResourceType::Metal), 0.0f);

    m_pPlayer->GetBuildAI().PrepareFunds(Price(0.0f, 250.0f, 0.0f));

    EXPECT_NEAR(Stock(ResourceType::Metal), 250.0f, 0.01f);
    const float paid = 100000.0f - Stock(ResourceType::Credits);
    EXPECT_GT(paid, 0.0f);
    EXPECT_NEAR(m_pPlayer->GetBuildAI().GetSpending(BuildSpendingType::Metal), paid, 0.01f);
    EXPECT_EQ(m_pPlayer->GetBuildAI().GetSpending(BuildSpendingType::Crystal), 0.0f);
}

// Missing credits with nothing earning them: surplus crystal (none of it kept back by the price) is
// sold, just enough to pay.
TEST_F(BuildAIFundingTest, MissingCreditsAreRaisedBySellingSurplus)
{
    SetStock(ResourceType::Crystal, 2000.0f);
    const float sellPrice = m_Galaxy.GetMarket().GetSellPrice(ResourceType::Crystal).GetValue();
    ASSERT_GT(sellPrice, 0.0f);

    m_pPlayer->GetBuildAI().PrepareFunds(Price(300.0f, 0.0f, 0.0f));

    EXPECT_NEAR(Stock(ResourceType::Credits), 300.0f, 0.5f);
    EXPECT_NEAR(Stock(ResourceType::Crystal), 2000.0f - 300.0f / sellPrice, 0.5f);
    EXPECT_EQ(Stock(ResourceType::Metal), 0.0f);
}

// The price's own metal is kept back: with no more metal than that, nothing is sold for the credits.
TEST_F(BuildAIFundingTest, NothingIsSoldBelowTheReserve)
{
    SetStock(ResourceType::Metal, 400.0f);

    m_pPlayer->GetBuildAI().PrepareFunds(Price(500.0f, 400.0f, 0.0f));

    EXPECT_EQ(Stock(ResourceType::Credits), 0.0f);
    EXPECT_EQ(Stock(ResourceType::Metal), 400.0f);
}

// The bounty planner's next bid for the computer player 1. Players 0 and 2 are the seated humans;
// player 1 has met player 0, and player 2 unless the row says otherwise. Player 5 places the
// bounties, so that the total on each player is the amount in the row.
class BuildBountyChoiceTest : public Testing::GravityWellTest
{
protected:
    static constexpr int OWNER = 1;
    static constexpr int PLACER = 5;

    void Meet(int index) { PlayerAt(OWNER).GetSensorInfo().MarkPlayerDiscovered(index); }

    void SetBounties(const std::vector<std::pair<int, float>>& bounties)
    {
        for (const auto& bounty : bounties)
        {
            PlayerAt(PLACER).IncreaseBounty(bounty.first, bounty.second, false);
        }
    }

    void SetCredits(float credits)
    {
        IPlayer& owner = PlayerAt(OWNER);
        owner.AddResource(ResourceType::Credits, credits - owner.GetResourceAmount(ResourceType::Credits),
                          ResourceChangeContext::GainedFromDebug);
    }
};

// Each row, worked out by hand with the shipped step of 100 credits: the candidates within
// max(a quarter of the largest bounty, 500) of the largest are kept, and the bid closes the gap to
// the bounty on the computer player, exactly when it is below a step and affordable, else in whole
// steps.
TEST_F(BuildBountyChoiceTest, TheNextBidGoesToTheMostWantedHumanAndClosesTheGap)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<int, float>> bounties;
        float credits;
        bool isTwoMet;
        int aiControlled;
        int lost;
        int target;
        float toPay;
    } rows[] = {
        // Player 2, 400 below the largest, would be kept with player 0, but only player 0 is met yet.
        {"only the met", {{0, 2000.0f}, {2, 1600.0f}, {OWNER, 3000.0f}}, 5000.0f, false, -1, -1, 0, 1000.0f},
        // Player 2 carries the most but is unmet.
        {"the unmet are left out", {{2, 9000.0f}, {0, 1000.0f}, {OWNER, 1000.0f}}, 5000.0f, false, -1, -1, 0, 0.0f},
        // 1000 on player 2 is more than 500 below player 0's 2000; the gap to 3000 is ten steps.
        {"the most wanted", {{0, 2000.0f}, {2, 1000.0f}, {OWNER, 3000.0f}}, 5000.0f, true, -1, -1, 0, 1000.0f},
        // 2900 is 1100 below 4000, beyond a quarter (1000); a gap of 50 below one step is paid as it is.
        {"a small gap", {{0, 4000.0f}, {2, 2900.0f}, {OWNER, 4050.0f}}, 5000.0f, true, -1, -1, 0, 50.0f},
        // The same gap with only 10 credits: one whole step.
        {"a small gap unaffordable", {{0, 4000.0f}, {2, 2900.0f}, {OWNER, 4050.0f}}, 10.0f, true, -1, -1, 0, 100.0f},
        // 1050 is rounded up to eleven steps.
        {"steps rounded up", {{0, 1000.0f}, {OWNER, 2050.0f}}, 5000.0f, true, -1, -1, 0, 1100.0f},
        // Player 0 is a computer player: player 2 is left, already above the owner.
        {"humans only", {{0, 5000.0f}, {2, 100.0f}}, 5000.0f, true, 0, -1, 2, 0.0f},
        // Player 0 has lost: player 2 is left.
        {"players in play only", {{0, 5000.0f}, {2, 100.0f}, {OWNER, 400.0f}}, 5000.0f, true, -1, 0, 2, 300.0f},
        // The computer player itself has lost: no bid.
        {"a beaten owner", {{0, 100.0f}, {OWNER, 900.0f}}, 5000.0f, true, -1, OWNER, -1, 0.0f},
    };
    // The rows run in turn on one galaxy, each undoing what it set; a player once met stays met, so
    // the rows that leave player 2 unmet come first.
    Meet(0);
    for (const auto& row : rows)
    {
        if (row.isTwoMet)
        {
            Meet(2);
        }
        SetBounties(row.bounties);
        SetCredits(row.credits);
        if (row.aiControlled >= 0)
        {
            PlayerAt(row.aiControlled).SetPlayerAIControlled(true);
        }
        if (row.lost >= 0)
        {
            PlayerAt(row.lost).SetHasLost(true);
        }
        BuildBountyAI& bounty = PlayerAt(OWNER).GetBuildAI().GetBountyAI();
        float onTarget = -1.0f;
        const int target = bounty.ChooseBountyTarget(onTarget);
        EXPECT_EQ(target, row.target) << row.what;
        if (target >= 0)
        {
            EXPECT_EQ(bounty.GetBountyToPay(onTarget), row.toPay) << row.what;
        }
        for (const auto& placed : row.bounties)
        {
            PlayerAt(PLACER).DecreaseBounty(placed.first, placed.second);
        }
        if (row.aiControlled >= 0)
        {
            PlayerAt(row.aiControlled).SetPlayerAIControlled(false);
        }
        if (row.lost >= 0)
        {
            PlayerAt(row.lost).SetHasLost(false);
        }
    }
}

// Without a raid of the pirates waiting to set out against the computer player no bid is placed,
// however large the gap.
TEST_F(BuildBountyChoiceTest, NoBidWithoutARaidAimedAtThePlayer)
{
    Meet(0);
    SetBounties({{0, 100.0f}, {OWNER, 5000.0f}});
    SetCredits(10000.0f);
    BuildBountyAI& bounty = PlayerAt(OWNER).GetBuildAI().GetBountyAI();
    bounty.ResetBidCount();
    ASSERT_GT(bounty.GetBidCount(), 0);
    EXPECT_FALSE(bounty.CanBid());
    EXPECT_TRUE(bounty.ProcessTurn());
    EXPECT_EQ(PlayerAt(OWNER).GetBountyOnPlayer(0, UISimulationContext::Simulation), 0.0f);
    EXPECT_EQ(PlayerAt(OWNER).GetBuildAI().GetSpending(BuildSpendingType::Bounty), 0.0f);
}

} // namespace
} // namespace Yarv
