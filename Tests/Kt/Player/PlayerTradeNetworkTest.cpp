/*
 * Checks a player's trade network: trade ports turn planets into sites, and the longest route over
 * connected sites sets an income bonus. The fixture supplies the lanes through a route finder
 * shared by all networks. The tests add and remove ports, release a planet or ally two players,
 * then compare routes, jumps and bonuses.
 */
#include "Kt/Player/PlayerTradeNetwork.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// Nine planets: 0-1-2-3-4 in a row, 5-6-7-8 in another.
class PlayerTradeNetworkTest : public Testing::PlayerSystemTest
{
protected:
    void SetUp() override
    {
        PlayerSystemTest::SetUp();
        for (Entity*& pPlanet : m_Planets)
        {
            pPlanet = CreateOwned(L"TestPlanet", -1);
        }
        // Skipping i = 4 leaves out the lane from 4 to 5, which keeps the two rows apart.
        for (int i = 0; i < 8; ++i)
        {
            if (i != 4)
            {
                m_Lanes.Connect(m_Planets[i], m_Planets[i + 1]);
            }
        }
        m_Galaxy.FlushCreatedEntities();
        PlayerTradeNetwork::SetRouteFinder(&m_Lanes);
        m_PerJump = g_GameplayConstantsSystem.GetPlayerTradeNetworkDef().incomeRateBonusPerLongestNodeDistanceNode;
        // With a zero bonus per jump the income checks below would hold for any route length.
        ASSERT_GT(m_PerJump, 0.0f);
    }

    void TearDown() override
    {
        // The finder is static and points at this fixture's m_Lanes, so it is cleared before that
        // member goes.
        PlayerTradeNetwork::SetRouteFinder(nullptr);
        PlayerSystemTest::TearDown();
    }

    // A trade port of the player at the planet.
    Entity* AddPort(int playerIndex, int planet)
    {
        // The entity is a plain test frigate; it counts as a trade port only through AddTradePort.
        Entity* pPort = CreateOwned(L"TestFrigate", playerIndex);
        PlayerAt(playerIndex).AddTradePort(*pPort, *m_Planets[planet]);
        return pPort;
    }

    std::vector<int> PathOf(int playerIndex)
    {
        std::vector<int> path;
        const EntityList& route = PlayerAt(playerIndex).GetLongestPath();
        for (EntityList::ConstIterator i = route.Begin(); i != route.End(); ++i)
        {
            for (int p = 0; p < 9; ++p)
            {
                if (m_Planets[p] == *i)
                {
                    path.push_back(p);
                }
            }
        }
        return path;
    }

    Entity* m_Planets[9] = {};
    Testing::LaneTable m_Lanes;
    float m_PerJump = 0.0f;
};

TEST_F(PlayerTradeNetworkTest, TheLongestRouteRunsOnlyThroughTradePortSites)
{
    // Sites are in the order their ports are added. For {1, 0, 2}, starting at 1 gives one jump at
    // most, starting at 0 gives 0-1-2 with two, and 2-1-0 only ties, so the earlier route stays.
    const struct
    {
        std::vector<int> sites;
        std::vector<int> path;
    } cases[] = {
        {{0}, {}},
        {{0, 1}, {0, 1}},
        {{0, 1, 2}, {0, 1, 2}},
        {{1, 0, 2}, {0, 1, 2}}, // the first longest in site order
        {{2, 4}, {}},           // 3 has no trade port
        {{2, 3, 4}, {2, 3, 4}},
        {{4, 3, 2}, {4, 3, 2}},
        {{0, 1, 2, 5, 6}, {0, 1, 2}}, // two networks: the longer counts
    };
    for (const auto& c : cases)
    {
        std::vector<Entity*> ports;
        for (int site : c.sites)
        {
            ports.push_back(AddPort(3, site));
        }
        EXPECT_EQ(PathOf(3), c.path) << c.sites.size();
        // A route of n planets has n - 1 jumps; an empty one counts as 0, not -1.
        const int jumps = c.path.empty() ? 0 : static_cast<int>(c.path.size()) - 1;
        EXPECT_EQ(PlayerAt(3).GetLongestNodeDistance(), jumps);
        EXPECT_FLOAT_EQ(PlayerAt(3).GetOwnIncomeBonus(), static_cast<float>(jumps) * m_PerJump);
        for (Entity* pPort : ports)
        {
            PlayerAt(3).RemoveTradePort(*pPort);
        }
        // The same player serves every case, so each must end with no sites left.
        EXPECT_EQ(PlayerAt(3).GetOwnedTradePortOrbitBodies().Size(), 0);
        EXPECT_EQ(PlayerAt(3).GetLongestNodeDistance(), 0);
    }
}

TEST_F(PlayerTradeNetworkTest, APortLeavingOrASiteGoingShrinksTheNetwork)
{
    AddPort(0, 0);
    Entity* pSecond = AddPort(0, 1);
    Entity* pThird = AddPort(0, 1); // two ports at one site
    AddPort(0, 2);
    ASSERT_EQ(PlayerAt(0).GetLongestNodeDistance(), 2);
    PlayerAt(0).RemoveTradePort(*pSecond);
    EXPECT_EQ(PlayerAt(0).GetLongestNodeDistance(), 2) << "a port still stands at the site";
    PlayerAt(0).RemoveTradePort(*pThird);
    // Without 1, sites 0 and 2 remain but no lane joins them.
    EXPECT_EQ(PlayerAt(0).GetLongestNodeDistance(), 0);
    EXPECT_EQ(PlayerAt(0).GetOwnedTradePortOrbitBodies().Size(), 2);

    // A released site takes its ports with it.
    AddPort(0, 1);
    ASSERT_EQ(PlayerAt(0).GetLongestNodeDistance(), 2);
    // The sites joined as 0, 2, 1, since 1 left and came back. Losing 0 leaves 2 and 1, with one
    // port each.
    m_Galaxy.ReleaseEntity(m_Planets[0]);
    m_Galaxy.FlushReleasedEntities();
    // Sites are searched in the order they joined: 2 before the returning 1.
    EXPECT_EQ(PathOf(0), (std::vector<int>{2, 1}));
    EXPECT_EQ(PlayerAt(0).GetOwnedTradePorts().Size(), 2);
}

TEST_F(PlayerTradeNetworkTest, PartnersAddTheirOwnNetworksOnly)
{
    for (int site : {5, 6, 7, 8})
    {
        AddPort(1, site);
    }
    AddPort(0, 0);
    AddPort(0, 1);
    ASSERT_EQ(PlayerAt(1).GetLongestNodeDistance(), 3);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetTradePartnersIncomeBonus(), 0.0f);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetIncomeRateMultiplier(), 1.0f + m_PerJump);
    PlayerAt(0).ChangeAlliance(1, AllianceType::Trade, true);
    PlayerAt(1).ChangeAlliance(0, AllianceType::Trade, true);
    // A partner passes on only its own network: player 1 gets the 1 jump of player 0, not the 1 +
    // 3 of its total, so allies do not feed each other's bonus.
    EXPECT_FLOAT_EQ(PlayerAt(0).GetTradePartnersIncomeBonus(), 3.0f * m_PerJump);
    EXPECT_FLOAT_EQ(PlayerAt(1).GetTradePartnersIncomeBonus(), m_PerJump);
    EXPECT_FLOAT_EQ(PlayerAt(0).GetIncomeRateMultiplier(), 1.0f + 4.0f * m_PerJump);

    // Research adds to the own modifier: a held relic's trade goods value.
    GiveResearch(0);
    SubjectOf(0, L"TestRelic").OnArtifactOwnershipChanged(true);
    PlayerAt(0).RebuildDerived();
    EXPECT_FLOAT_EQ(PlayerAt(0).GetResearchIncomeBonus(), 0.5f);
    // Own network, research and partners simply add up; the multiplier checked above is such a sum
    // plus 1.
    EXPECT_FLOAT_EQ(PlayerAt(0).GetIncomeRateBonus(), m_PerJump + 0.5f + 3.0f * m_PerJump);
}

} // namespace
} // namespace Yarv
