/*
 * Checks how prices, income, planets and waiting times are valued in credits. The expected values
 * are computed from the loaded market and economy constants, so the tests hold when those are
 * retuned, as long as the asserted relations between them remain. BuyValue and SellValue work out
 * the market's resting prices independently of the player code, and the tests set rates, bounties
 * and stocks through the fixture before asking a player for the result.
 */
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace Yarv
{
namespace
{

class PlayerEconomyValueTest : public Testing::PlayerSystemTest
{
protected:
    // Both players take the cease-fire before either moves on to the peace treaty, and each step
    // is made from both sides because ChangeAlliance is called on one player about the other.
    void MakePeace(int a, int b)
    {
        for (AllianceType::Enum type : {AllianceType::CeaseFire, AllianceType::PeaceTreaty})
        {
            PlayerAt(a).ChangeAlliance(b, type, true);
            PlayerAt(b).ChangeAlliance(a, type, true);
        }
    }

    // A market fresh from start-up rests at the middle of its range.
    static float BuyValue()
    {
        const MarketDef& def = g_GameplayConstantsSystem.GetMarketDef();
        return def.buyPrice + def.priceIncreaseAtMaxShift * 0.5f;
    }
    static float SellValue()
    {
        const MarketDef& def = g_GameplayConstantsSystem.GetMarketDef();
        // The increase is scaled by the ratio of the two base prices, which keeps that ratio at
        // rest. With made-up prices of 100 to buy and 80 to sell and an increase of 40, buying
        // costs 120 and selling brings 80 + 0.8 * 40 * 0.5 = 96, again 80 percent.
        return def.sellPrice + def.sellPrice / def.buyPrice * def.priceIncreaseAtMaxShift * 0.5f;
    }
};

TEST_F(PlayerEconomyValueTest, PricesAndIncomeAreValuedAtTheMarketsBuyPrices)
{
    // If the two were equal, a value taken from the wrong one would go unnoticed.
    ASSERT_GT(BuyValue(), SellValue()) << "the shipped market buys cheaper than it sells";
    EXPECT_FLOAT_EQ(PlayerAt(0).GetMarketBuyValue(ResourceType::Metal), BuyValue());
    EXPECT_FLOAT_EQ(PlayerAt(0).GetMarketSellValue(ResourceType::Crystal), SellValue());
    // Credits count as they are, and 2 metal and 4 crystal make 6 units at the buy price.
    EXPECT_FLOAT_EQ(PlayerAt(0).GetPriceValueInCredits(Price(10, 2, 4)), 10 + 6 * BuyValue());
    {
        Testing::ExpectedReports notTraded;
        EXPECT_EQ(PlayerAt(0).GetMarketBuyValue(ResourceType::Credits), 0.0f);
        EXPECT_EQ(notTraded.Get().size(), 1u);
    }

    // Net credits 8 - 3 + 2 + 1, metal 4 + 0.5, crystal 6 + 0.25.
    SetRates(0, 8, 3, 2, 1, 4, 6, 0.5f, 0.25f);
    SetRates(1, 2, 0, 0, 0, 1, 0, 0, 0);
    SetRates(2, 100, 0, 0, 0, 0, 0, 0, 0);
    const float value0 = 8 + (4.5f + 6.25f) * BuyValue();
    const float value1 = 2 + 1 * BuyValue();
    EXPECT_FLOAT_EQ(PlayerAt(0).GetIncomeValue(), value0);

    // Combined with the players each is at peace with, never counting itself twice.
    EXPECT_FLOAT_EQ(PlayerEconomyRates::GetCombinedIncomeValue(PlayerAt(0)), value0);
    MakePeace(0, 1);
    EXPECT_FLOAT_EQ(PlayerEconomyRates::GetCombinedIncomeValue(PlayerAt(0)), value0 + value1);
    EXPECT_FLOAT_EQ(PlayerEconomyRates::GetCombinedIncomeValue(PlayerAt(1)), value0 + value1);
    EXPECT_FLOAT_EQ(PlayerEconomyRates::GetCombinedIncomeValue(PlayerAt(2)), 100.0f);
    // The winner depends on the market: the pair has 10 + 11.75 * BuyValue(), which passes 100
    // once the buy price is above about 7.66.
    EXPECT_FLOAT_EQ(PlayerEconomyRates::GetHighestCombinedIncomeValue(Players()), std::max(value0 + value1, 100.0f));
}

// A planet's bounty is its experience for destroying it at the bounty rate that the total bounty
// on its owner reaches, held at either end of the range.
TEST_F(PlayerEconomyValueTest, APlanetIsWorthItsExperienceAtTheOwnersBountyRate)
{
    Entity* pPlanet = CreateOwned(L"TestPlanet", 1);
    m_Galaxy.FlushCreatedEntities();
    const float experience = pPlanet->GetIPlanetPtr()->GetExperienceForDestroying();
    ASSERT_GT(experience, 0.0f);
    const GameplayConstantsSystem::EconomyData& data = g_GameplayConstantsSystem.GetEconomyData();
    ASSERT_LT(data.bountyThresholdMin, data.bountyThresholdMax);
    const struct
    {
        float bounty;
        // Between the thresholds the rate rises in a straight line. With made-up thresholds of
        // 1000 and 3000 and rates of 1 and 2, a bounty of 2000 gives 1.5, and 4000 stays at 2.
        float perPoint;
    } cases[] = {
        {0.0f, data.bountyPerExperiencePointMin},
        {data.bountyThresholdMin, data.bountyPerExperiencePointMin},
        {(data.bountyThresholdMin + data.bountyThresholdMax) / 2,
         (data.bountyPerExperiencePointMin + data.bountyPerExperiencePointMax) / 2},
        {data.bountyThresholdMax + 1000, data.bountyPerExperiencePointMax},
    };
    for (const auto& c : cases)
    {
        // Takes off what the previous case left, because IncreaseBounty adds to the amount already
        // there.
        PlayerAt(0).DecreaseBounty(1, PlayerAt(0).GetBountyOnPlayer(1, UISimulationContext::Simulation));
        PlayerAt(0).IncreaseBounty(1, c.bounty, false);
        // Player 2 asks although player 0 placed the bounty, so the rate follows the total on the
        // owner and not the asker's share.
        EXPECT_FLOAT_EQ(PlayerAt(2).GetBountyValueOfEntity(*pPlanet), experience * c.perPoint) << c.bounty;
    }
}

// With nothing earning a resource, a shortfall the market could make up from the other stocks'
// surplus costs no time; one it cannot make up is never reached.
TEST_F(PlayerEconomyValueTest, TheMarketCoversWhatTheOtherStocksCanPayFor)
{
    constexpr float NEVER = std::numeric_limits<float>::max();
    const struct
    {
        Price stocks;
        Price price;
        // The cases sit right at the limit: 100 metal sells for exactly 100 * SellValue() credits,
        // and one credit more is out of reach. Likewise 10 * BuyValue() credits buy 10 metal, but
        // not 11 crystal.
        float seconds;
    } cases[] = {
        {Price(0, 100, 0), Price(100 * SellValue(), 0, 0), 0.0f},
        {Price(0, 0, 100), Price(100 * SellValue(), 0, 0), 0.0f},
        {Price(0, 50, 50), Price(100 * SellValue(), 0, 0), NEVER}, // no single stock is enough
        {Price(0, 100, 0), Price(100 * SellValue() + 1, 0, 0), NEVER},
        {Price(10 * BuyValue(), 0, 0), Price(0, 10, 0), 0.0f},
        {Price(10 * BuyValue(), 0, 0), Price(0, 0, 11), NEVER},
        {Price(0, 0, 0), Price(0, 0, 1), NEVER},
    };
    for (const auto& c : cases)
    {
        const Price now = Stocks(3);
        // Give adds to the stocks, so the difference is passed, negative where a stock has to
        // shrink: going from 100 metal to 0 gives -100.
        Give(3, c.stocks.credits - now.credits, c.stocks.metal - now.metal, c.stocks.crystal - now.crystal);
        EXPECT_EQ(PlayerAt(3).GetTimeUntilAffordable(c.price), c.seconds)
            << c.stocks.credits << "/" << c.stocks.metal << "/" << c.stocks.crystal << " for " << c.price.credits << "/"
            << c.price.metal << "/" << c.price.crystal;
    }
}

} // namespace
} // namespace Yarv
