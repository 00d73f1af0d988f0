#include "Kt/AI/BuildAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace Yarv
