#include "Kt/Galaxy/Market.h"
#include "Kt/Command/Types/ChangeMarketCommand.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace Yarv
{
namespace
{

// The shipped market: sell 0.8 and buy 2 at shift 0, 3 more at shift 1; seats 0 to 2 are in play.
// At the starting shift of 0.5 a unit costs 2 + 3 x 0.5 = 3.5 and sells for 0.8 + 0.4 x 3 x 0.5 = 1.4.
class MarketTest : public Testing::PlayerSystemTest
{
protected:
    void SetUp() override
    {
        PlayerSystemTest::SetUp();
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            for (ResourceType::Enum type : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
            {
                PlayerAt(i).AddResource(type, -PlayerAt(i).GetResourceAmount(type),
                                        ResourceChangeContext::GainedFromDebug);
            }
        }
    }

    Market& GetMarket() { return m_Galaxy.GetMarket(); }
    float Stock(int index, ResourceType::Enum type) { return PlayerAt(index).GetResourceAmount(type); }

    // Runs the market's update at the game time.
    void UpdateAt(float seconds)
    {
        g_TimeSystem.SetGameTime(static_cast<int>(seconds * 100.0f), seconds);
        GetMarket().Update();
    }
};

TEST_F(MarketTest, PricesFollowTheShiftAndBucketsSitBetweenSellAndBuy)
{
    EXPECT_FLOAT_EQ(GetMarket().GetBuyPrice(ResourceType::Metal, 0).GetValue(), 3.5f);
    EXPECT_FLOAT_EQ(GetMarket().GetSellPrice(ResourceType::Crystal).GetValue(), 1.4f);
    // A quarter of the way from 1.4 to 3.5.
    EXPECT_FLOAT_EQ(GetMarket().GetBucketPrice(ResourceType::Metal, 0.25f), 1.925f);
    EXPECT_EQ(GetMarket().GetCheapestBucketSeller(ResourceType::Metal), -1);
    Testing::ExpectedReports notTraded;
    EXPECT_EQ(GetMarket().GetBuyPrice(ResourceType::Credits, 0).GetValue(), 0.0f);
    EXPECT_EQ(notTraded.Get().size(), 1u);
}

// Equal shares keep index order: a buy of 60 takes 30 from player 1 and 30 from player 2, pays them
// 1.4 + 0.2 x 2.1 = 1.82 a unit, and leaves the shift alone because the buckets filled it all.
TEST_F(MarketTest, ABuyIsFilledFromTheCheapestBucketsFirstAndPaysTheirOwners)
{
    Give(0, 1000.0f, 0.0f, 0.0f);
    Give(1, 0.0f, 30.0f, 0.0f);
    Give(2, 0.0f, 50.0f, 0.0f);
    PlayerAt(1).GetMarketBucket().ChangeAmount(ResourceType::Metal, 30.0f, true);
    PlayerAt(2).GetMarketBucket().ChangeAmount(ResourceType::Metal, 500.0f, true);
    PlayerAt(1).GetMarketBucket().ChangePricePerc(ResourceType::Metal, -0.3f);
    PlayerAt(2).GetMarketBucket().ChangePricePerc(ResourceType::Metal, -0.3f);
    EXPECT_FLOAT_EQ(PlayerAt(2).GetMarketBucket().GetAmount(ResourceType::Metal), 50.0f) << "at most the stock";
    EXPECT_FLOAT_EQ(Stock(2, ResourceType::Metal), 0.0f);
    EXPECT_EQ(GetMarket().GetCheapestBucketSeller(ResourceType::Metal), 1);

    GetMarket().BuyResource(0, ResourceType::Metal, 60.0f);
    EXPECT_FLOAT_EQ(Stock(0, ResourceType::Credits), 1000.0f - 210.0f);
    EXPECT_FLOAT_EQ(Stock(0, ResourceType::Metal), 60.0f);
    EXPECT_FLOAT_EQ(PlayerAt(1).GetMarketBucket().GetAmount(ResourceType::Metal), 0.0f);
    EXPECT_FLOAT_EQ(PlayerAt(2).GetMarketBucket().GetAmount(ResourceType::Metal), 20.0f);
    EXPECT_FLOAT_EQ(Stock(1, ResourceType::Credits), 54.6f);
    EXPECT_FLOAT_EQ(Stock(2, ResourceType::Credits), 54.6f);
    EXPECT_FLOAT_EQ(GetMarket().GetShift(ResourceType::Metal), 0.5f);
    EXPECT_FLOAT_EQ(GetMarket().GetState(ResourceType::Metal)->netChange, 60.0f);

    // Withdrawn, the rest goes back into the stock.
    PlayerAt(2).GetMarketBucket().ChangeAmount(ResourceType::Metal, -100.0f, true);
    EXPECT_FLOAT_EQ(Stock(2, ResourceType::Metal), 20.0f);
    EXPECT_FLOAT_EQ(PlayerAt(2).GetMarketBucket().GetAmount(ResourceType::Metal), 0.0f);
}

// Short of credits the buyer gets what it can pay for; selling pays the sell price for at most the
// stock. Both push the shift, which holds until the next update puts it back on its drift.
TEST_F(MarketTest, BuyingAndSellingAreLimitedByStockAndMoveTheShiftUntilTheNextUpdate)
{
    Give(0, 35.0f, 0.0f, 0.0f);
    GetMarket().BuyResource(0, ResourceType::Crystal, 100.0f);
    EXPECT_FLOAT_EQ(Stock(0, ResourceType::Crystal), 10.0f);
    EXPECT_FLOAT_EQ(Stock(0, ResourceType::Credits), 0.0f);
    EXPECT_FLOAT_EQ(GetMarket().GetShift(ResourceType::Crystal), 1.0f);

    Give(1, 0.0f, 40.0f, 0.0f);
    GetMarket().SellResource(1, ResourceType::Metal, 100.0f);
    EXPECT_FLOAT_EQ(Stock(1, ResourceType::Metal), 0.0f);
    EXPECT_FLOAT_EQ(Stock(1, ResourceType::Credits), 56.0f);
    EXPECT_FLOAT_EQ(GetMarket().GetState(ResourceType::Metal)->netChange, -40.0f);

    UpdateAt(1.0f);
    const Market::ResourceState& crystal = *GetMarket().GetState(ResourceType::Crystal);
    EXPECT_GE(crystal.shiftAtLerpEnd, 0.3f);
    EXPECT_LE(crystal.shiftAtLerpEnd, 0.7f);
    EXPECT_GE(crystal.timeOfLerpEnd, 61.0f);
    EXPECT_LE(crystal.timeOfLerpEnd, 181.0f);
    EXPECT_FLOAT_EQ(crystal.shift, 0.5f) << "the drift starts from the resting point";
}

// Three players in play: buying more than 4,500 units beyond what is sold starts a boom whose drift
// aims at 0.8 or more at once; selling as much starts a crash aiming at 0.2 or less. Each ends once
// its length has passed.
TEST_F(MarketTest, HeavyBuyingStartsABoomAndHeavySellingACrash)
{
    struct Case
    {
        ResourceType::Enum resource;
        bool isBuying;
        MarketState::Enum expected;
        float minTarget;
        float maxTarget;
    };
    const Case cases[] = {
        {ResourceType::Metal, true, MarketState::Boom, 0.8f, 1.0f},
        {ResourceType::Crystal, false, MarketState::Crash, 0.0f, 0.2f},
    };
    for (const Case& c : cases)
    {
        if (c.isBuying)
        {
            Give(0, 20000.0f, 0.0f, 0.0f);
            GetMarket().BuyResource(0, c.resource, 4600.0f);
        }
        else
        {
            Give(0, 0.0f, 0.0f, 4600.0f);
            GetMarket().SellResource(0, c.resource, 4600.0f);
        }
        UpdateAt(2.0f);
        const Market::ResourceState& state = *GetMarket().GetState(c.resource);
        EXPECT_EQ(state.marketState, c.expected);
        EXPECT_EQ(state.netChange, 0.0f);
        EXPECT_GE(state.shiftAtLerpEnd, c.minTarget);
        EXPECT_LE(state.shiftAtLerpEnd, c.maxTarget);
        EXPECT_GE(state.timeOfLerpEnd, 22.0f);
        EXPECT_LE(state.timeOfLerpEnd, 42.0f);
        UpdateAt(state.timeOfLerpEnd);
        EXPECT_FLOAT_EQ(GetMarket().GetShift(c.resource), state.shiftAtLerpStart)
            << "a new drift starts where the last one ended";
        UpdateAt(state.stateEndTime + 1.0f);
        EXPECT_EQ(GetMarket().GetState(c.resource)->marketState, MarketState::Normal);
        g_TimeSystem.SetGameTime(0, 0.0);
    }
}

// The command acts for its sender alone, on metal and crystal, with amounts that are numbers;
// sales and purchases of less than nothing are dropped.
TEST_F(MarketTest, MarketCommandsActOnlyForTheirSenderWithSoundAmounts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        int32_t action;
        int32_t payer;
        int32_t resource;
        float value;
        float credits;
        float metal;
        float bucket;
    };
    // Player 0 sends each with 100 credits and 100 metal.
    const Case cases[] = {
        {"sell 10", ChangeMarketAction::Sell, 0, ResourceType::Metal, 10.0f, 114.0f, 90.0f, 0.0f},
        {"buy 10", ChangeMarketAction::Buy, 0, ResourceType::Metal, 10.0f, 65.0f, 110.0f, 0.0f},
        {"deposit 30", ChangeMarketAction::ChangeBucketAmount, 0, ResourceType::Metal, 30.0f, 100.0f, 70.0f, 30.0f},
        {"forged payer", ChangeMarketAction::Buy, 1, ResourceType::Metal, 10.0f, 100.0f, 100.0f, 0.0f},
        {"credits are not traded", ChangeMarketAction::Sell, 0, ResourceType::Credits, 10.0f, 100.0f, 100.0f, 0.0f},
        {"negative sale", ChangeMarketAction::Sell, 0, ResourceType::Metal, -10.0f, 100.0f, 100.0f, 0.0f},
        {"NaN purchase", ChangeMarketAction::Buy, 0, ResourceType::Metal, nan, 100.0f, 100.0f, 0.0f},
        {"infinite deposit", ChangeMarketAction::ChangeBucketAmount, 0, ResourceType::Metal, inf, 100.0f, 100.0f, 0.0f},
        {"unknown action", 7, 0, ResourceType::Metal, 10.0f, 100.0f, 100.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 2; ++i)
        {
            PlayerAt(i).GetMarketBucket().ChangeAmount(ResourceType::Metal, -1000.0f, false);
            PlayerAt(i).AddResource(ResourceType::Credits, 100.0f - Stock(i, ResourceType::Credits),
                                    ResourceChangeContext::GainedFromDebug);
            PlayerAt(i).AddResource(ResourceType::Metal, 100.0f - Stock(i, ResourceType::Metal),
                                    ResourceChangeContext::GainedFromDebug);
        }
        GetMarket().StartUp();
        ChangeMarketCommand command;
        command.action = c.action;
        command.playerIndex = c.payer;
        command.resource = c.resource;
        command.value = c.value;
        command.SetSenderPlayerIndex(0);
        Testing::ExpectedReports dropped;
        command.Execute(&m_Galaxy);
        dropped.Get();
        EXPECT_FLOAT_EQ(Stock(0, ResourceType::Credits), c.credits);
        EXPECT_FLOAT_EQ(Stock(0, ResourceType::Metal), c.metal);
        EXPECT_FLOAT_EQ(PlayerAt(0).GetMarketBucket().GetAmount(ResourceType::Metal), c.bucket);
        EXPECT_FLOAT_EQ(Stock(1, ResourceType::Credits), 100.0f);
    }
}

} // namespace
} // namespace Yarv
