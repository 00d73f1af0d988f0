/*
 * Checks how culture spreads along a lane between two stars. Players push rates into the front at
 * either end, an update turns those rates into points for the front's leader, and the two fronts
 * together hold no more than the lane's 100 points. Step runs the calls in the order they need:
 * clear the rates, add those of both ends, then update. Points and leaders carry over between
 * steps, so in a test of several steps the expected numbers build on the earlier ones.
 */
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// A phase lane between two stars of exactly the culture reference length, so that points move at
// the rates pushed into the fronts.
class PhaseLaneTest : public Testing::GravityWellTest
{
protected:
    void SetUp() override
    {
        GravityWellTest::SetUp();
        m_pA = CreateStar();
        m_pB = CreateStar(Vector3(GetReferenceLength(), 0.0f, 0.0f));
        m_pLaneEntity = Connect(m_pA, m_pB);
        m_pLane = m_pLaneEntity->GetIPlanetConnectionPtr();
    }

    // One culture step with the given rates from each end (player, rate pairs).
    void Step(float dt, std::initializer_list<std::pair<int, float>> fromA,
              std::initializer_list<std::pair<int, float>> fromB = {})
    {
        // Clearing the rates makes a step count only the pairs passed to it; the points already in
        // the fronts stay.
        m_pLane->ResetCultureRates();
        for (const auto& [player, rate] : fromA)
        {
            m_pLane->AddCultureRate(m_pA, player, rate);
        }
        for (const auto& [player, rate] : fromB)
        {
            m_pLane->AddCultureRate(m_pB, player, rate);
        }
        m_pLane->UpdateCulture(dt);
    }

    Entity* m_pA = nullptr;
    Entity* m_pB = nullptr;
    Entity* m_pLaneEntity = nullptr;
    IPlanetConnection* m_pLane = nullptr;
};

TEST_F(PhaseLaneTest, SetUpMeasuresTheLaneAndKnowsItsEnds)
{
    EXPECT_FLOAT_EQ(m_pLane->GetLength(), GetReferenceLength());
    EXPECT_EQ(m_pLane->GetOtherEndPoint(m_pA), m_pB);
    EXPECT_EQ(m_pLane->GetOtherEndPoint(m_pB), m_pA);
    // The lane entity is not one of its own ends, so there is no other end to give.
    EXPECT_EQ(m_pLane->GetOtherEndPoint(m_pLaneEntity), nullptr);
    EXPECT_EQ(m_pLane->GetLeaderInfoFromA().playerIndex, -1);
    EXPECT_EQ(m_pLane->GetDominantPlayer(), -1);
}

TEST_F(PhaseLaneTest, ALonePlayerGrowsAtItsRateAndOthersPushingSlowIt)
{
    Step(1.0f, {{0, 30.0f}});
    EXPECT_EQ(m_pLane->GetLeaderInfoFromA().playerIndex, 0);
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromA().culturePoints, 30.0f);
    // Best 6 of a total 6 + 2: the leader grows at 36 / 8.
    Step(1.0f, {{0, 6.0f}, {3, 2.0f}});
    // The growth is the best rate squared over the total, here 6 * 6 / 8 = 4.5 a second; a leader
    // pushing alone gets its full rate.
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromA().culturePoints, 30.0f + 4.5f);
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromA().prevCulturePoints, 30.0f);
    // Only the leader of a front gains points, so player 3 slows the growth without earning
    // anything.
    EXPECT_EQ(m_pLane->GetPlayerCultureInfoFromA(3)->culturePoints, 0.0f);
    // A lane held alone on one side is capped at the lane's whole share.
    Step(10.0f, {{0, 30.0f}});
    // Uncapped, this step would reach 34.5 + 10 * 30 = 334.5.
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromA().culturePoints, IPlanetConnection::MAX_CULTURE_POINTS);
    EXPECT_EQ(m_pLane->GetDominantPlayer(), 0);
}

TEST_F(PhaseLaneTest, AStrongerRivalWearsTheLeaderDownThenTakesTheLead)
{
    Step(1.0f, {{0, 10.0f}});
    Step(2.0f, {{0, 2.0f}, {1, 5.0f}});
    EXPECT_EQ(m_pLane->GetLeaderInfoFromA().playerIndex, 0);
    // The rival's rate exceeds the leader's by 3, so two seconds take 6 of the 10 points.
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromA().culturePoints, 4.0f);
    Step(2.0f, {{0, 2.0f}, {1, 5.0f}});
    // Another 6 would take the 4 points below zero: they stop at 0 and the front is left without a
    // leader. The rival takes the lead only in the next step, growing at 25 / 7.
    EXPECT_EQ(m_pLane->GetLeaderInfoFromA().playerIndex, -1);
    EXPECT_EQ(m_pLane->GetPlayerCultureInfoFromA(0)->culturePoints, 0.0f);
    Step(1.0f, {{0, 2.0f}, {1, 5.0f}});
    EXPECT_EQ(m_pLane->GetLeaderInfoFromA().playerIndex, 1);
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromA().culturePoints, 25.0f / 7.0f);
}

TEST_F(PhaseLaneTest, WithoutAnyPushTheLeaderDecaysAndLosesTheLead)
{
    const float decayRate = g_GameplayConstantsSystem.GetCultureData().cultureDecayRate;
    // The last step divides by this rate.
    ASSERT_GT(decayRate, 0.0f);
    Step(1.0f, {{0, 1.0f}});
    Step(100.0f, {{0, -4.0f}});
    EXPECT_EQ(m_pLane->GetLeaderInfoFromA().playerIndex, 0);
    // A negative rate counts as no push: the points fall by the decay alone, not by 4 a second.
    // That player 0 still leads after 100 seconds needs a decay rate below 0.01.
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromA().culturePoints, 1.0f - decayRate * 100.0f);
    // Long enough to decay one whole point, which is more than the front has left.
    Step(1.0f / decayRate, {});
    EXPECT_EQ(m_pLane->GetLeaderInfoFromA().playerIndex, -1);
}

TEST_F(PhaseLaneTest, TwoLeadersShareTheLaneByTheirRates)
{
    // Both fronts reach 80: the excess of 60 goes half from each side.
    Step(1.0f, {{0, 80.0f}}, {{1, 80.0f}});
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromA().culturePoints, 50.0f);
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromB().culturePoints, 50.0f);
    EXPECT_EQ(m_pLane->GetDominantPlayer(), -1);
    // 80 and 60 at rates 3 and 1: the stronger side gives up a quarter of the excess of 40.
    Step(10.0f, {{0, 3.0f}}, {{1, 1.0f}});
    // The fronts first grow to 50 + 30 = 80 and 50 + 10 = 60. Each side gives up the other side's
    // share of the rates, so A loses 10 of the excess of 40 and B, with the weaker push, loses 30.
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromA().culturePoints, 70.0f);
    EXPECT_FLOAT_EQ(m_pLane->GetLeaderInfoFromB().culturePoints, 30.0f);
}

TEST_F(PhaseLaneTest, OnePlayerLeadingBothFrontsDominatesTheLane)
{
    Step(1.0f, {{4, 80.0f}}, {{4, 80.0f}});
    EXPECT_EQ(m_pLane->GetDominantPlayer(), 4);
}

TEST_F(PhaseLaneTest, TheCultureValueCountsForFriendsOfTheLeaderAndAgainstOthers)
{
    MakePeace(0, 2);
    Step(1.0f, {{0, 80.0f}});
    const struct
    {
        int player;
        float value;
    } cases[] = {{0, 0.8f}, {2, 0.8f}, {3, -0.8f}, {-1, -0.8f}};
    for (const auto& c : cases)
    {
        // The value is the leader's 80 points out of 100, positive for the leader and for player
        // 2, who is at peace with it. Player -1, meaning nobody, counts as one of the others.
        EXPECT_FLOAT_EQ(m_pLane->GetCultureValueFor(c.player), c.value) << c.player;
    }
}

TEST_F(PhaseLaneTest, WormholesAndLanesOfNoLengthCarryNoCulture)
{
    Entity* pWormhole = Connect(m_pA, m_pB, PlanetConnectionType::Wormhole);
    IPlanetConnection* pLink = pWormhole->GetIPlanetConnectionPtr();
    pLink->AddCultureRate(m_pA, 0, 50.0f);
    pLink->UpdateCulture(1.0f);
    EXPECT_EQ(pLink->GetLeaderInfoFromA().playerIndex, -1);
    EXPECT_EQ(pLink->GetDominantPlayer(), -1);

    // Created without a position, this star stands where m_pA does, which gives the lane its zero
    // length.
    Entity* pSamePlace = CreateStar();
    Entity* pOverlap = Connect(m_pA, pSamePlace);
    IPlanetConnection* pShort = pOverlap->GetIPlanetConnectionPtr();
    EXPECT_EQ(pShort->GetLength(), 0.0f);
    pShort->AddCultureRate(m_pA, 0, 50.0f);
    pShort->UpdateCulture(1.0f);
    EXPECT_EQ(pShort->GetLeaderInfoFromA().culturePoints, 0.0f);
}

TEST_F(PhaseLaneTest, RatesFromAnEntityThatIsNoEndOrForNoPlayerAreRefused)
{
    Testing::ExpectedReports reports;
    m_pLane->AddCultureRate(m_pLaneEntity, 0, 5.0f);
    m_pLane->AddCultureRate(m_pA, 10, 5.0f);
    EXPECT_EQ(reports.GetCount(), 2);
    m_pLane->UpdateCulture(1.0f);
    // Neither refused push left a rate behind, so the update finds nothing to grow at either end.
    EXPECT_EQ(m_pLane->GetLeaderInfoFromA().playerIndex, -1);
    EXPECT_EQ(m_pLane->GetLeaderInfoFromB().playerIndex, -1);
}

} // namespace
} // namespace Yarv
