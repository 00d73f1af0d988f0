#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// Routes the galaxy's path finder gives other systems, over five planets: 0-1-2-3 in a row, 4 on
// its own. Player 0 has explored every one of them.
class GalaxyRoutesTest : public Testing::GravityWellTest
{
protected:
    void SetUp() override
    {
        GravityWellTest::SetUp();
        for (Entity*& pPlanet : m_Planets)
        {
            pPlanet = CreateOwned(L"TestPlanet", -1);
            pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
            Explore(pPlanet, 0);
            Explore(pPlanet, 1);
        }
        for (int i = 0; i < 3; ++i)
        {
            Connect(m_Planets[i], m_Planets[i + 1]);
        }
        m_Galaxy.FlushCreatedEntities();
    }

    Entity* AddPort(int playerIndex, int planet)
    {
        Entity* pPort = CreateOwned(L"TestFrigate", playerIndex);
        PlayerAt(playerIndex).AddTradePort(*pPort, *m_Planets[planet]);
        return pPort;
    }

    std::vector<Entity*> PathOf(int playerIndex) { return Items(PlayerAt(playerIndex).GetLongestPath()); }

    Entity* m_Planets[5] = {};
};

// A trade route runs over the galaxy's lanes through the trading player's own trade port wells
// only, and is found again as ports come and go.
TEST_F(GalaxyRoutesTest, TradeRoutesRunOverLanesThroughTheOwnersPortsOnly)
{
    AddPort(0, 0);
    AddPort(0, 1);
    Entity* pMiddlePort = AddPort(0, 2);
    AddPort(0, 4);
    EXPECT_EQ(PathOf(0), (std::vector<Entity*>{m_Planets[0], m_Planets[1], m_Planets[2]}));
    EXPECT_EQ(PlayerAt(0).GetLongestNodeDistance(), 2);

    // Another player's ports at the ends do not reach through the first player's middle well.
    AddPort(1, 0);
    AddPort(1, 2);
    EXPECT_TRUE(PathOf(1).empty());

    // Without the port in the middle, the ends no longer meet; the first pair still does.
    PlayerAt(0).RemoveTradePort(*pMiddlePort);
    EXPECT_EQ(PathOf(0), (std::vector<Entity*>{m_Planets[0], m_Planets[1]}));
    AddPort(0, 3);
    EXPECT_EQ(PathOf(0), (std::vector<Entity*>{m_Planets[0], m_Planets[1]}));
    AddPort(0, 2);
    EXPECT_EQ(PathOf(0), (std::vector<Entity*>{m_Planets[0], m_Planets[1], m_Planets[2], m_Planets[3]}));
}

// A planet's distance from its owner's home is counted in lane jumps; a planet the lanes do not
// reach, or one without an owner with a home, is at no distance.
TEST_F(GalaxyRoutesTest, HomePlanetDistanceCountsLaneJumpsFromTheHome)
{
    struct Case
    {
        int home;
        int planet;
        int playerIndex;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 3, 0, 3}, {3, 0, 0, 3}, {0, 4, 0, -1}, {0, 2, -1, -1},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_EQ(
            IPlanet::GetHomePlanetDistance(m_Planets[testCase.home], m_Planets[testCase.planet], testCase.playerIndex),
            testCase.expected)
            << testCase.home << " to " << testCase.planet << " for " << testCase.playerIndex;
    }
    EXPECT_EQ(IPlanet::GetHomePlanetDistance(nullptr, m_Planets[1], 0), -1);

    // The planet's own record follows its owner's home.
    SetOwner(*m_Planets[2], 0);
    IPlanet& planet = *m_Planets[2]->GetIPlanetPtr();
    planet.UpdateHomePlanetDistance();
    EXPECT_EQ(planet.GetHomePlanetDistance(), -1) << "no home yet";
    PlayerAt(0).SetHomePlanet(m_Planets[0]);
    planet.UpdateHomePlanetDistance();
    EXPECT_EQ(planet.GetHomePlanetDistance(), 2);
}

} // namespace
} // namespace Yarv
