#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace Yarv
{
namespace
{

// Seven planets: 0-1-2-3-4 in a row, 5 joined to 1, and 6 on its own. Player 0 owns planet 0;
// which planets it has explored each case sets.
class PlayerAIMapQueryTest : public Testing::GravityWellTest
{
protected:
    static constexpr int PLANET_COUNT = 7;

    void SetUp() override
    {
        GravityWellTest::SetUp();
        for (Entity*& pPlanet : m_Planets)
        {
            pPlanet = CreateOwned(L"TestPlanet", -1);
            pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        }
        for (int i = 0; i < 4; ++i)
        {
            Connect(m_Planets[i], m_Planets[i + 1]);
        }
        Connect(m_Planets[1], m_Planets[5]);
        m_Galaxy.FlushCreatedEntities();
        SetOwner(*m_Planets[0], 0);
    }

    void ExploreAll(int playerIndex)
    {
        for (Entity* pPlanet : m_Planets)
        {
            Explore(pPlanet, playerIndex);
        }
    }

    std::vector<int> IndicesOf(const EntityList& planets) const
    {
        std::vector<int> indices;
        for (auto it = planets.Begin(); it != planets.End(); ++it)
        {
            for (int i = 0; i < PLANET_COUNT; ++i)
            {
                if (*it == m_Planets[i])
                {
                    indices.push_back(i);
                }
            }
        }
        return indices;
    }

    Entity* m_Planets[PLANET_COUNT] = {};
};

// Matches the planets of a set, whatever the player knows.
class IsPlanetInSet : public IsPlanetValid
{
public:
    IsPlanetInSet(int playerIndex, std::set<const Entity*> planets)
        : IsPlanetValid(playerIndex), m_Planets(std::move(planets))
    {
    }
    bool operator()(const Entity& entity) const override { return m_Planets.count(&entity) > 0; }

private:
    std::set<const Entity*> m_Planets;
};

// The search walks out ring by ring from the owned planets through explored wells only, and stops
// at the first ring that holds a match.
TEST_F(PlayerAIMapQueryTest, SearchOutwardReturnsTheNearestRingWithMatchesThroughExploredWells)
{
    struct Case
    {
        const char* name;
        std::vector<int> explored;
        std::vector<int> matching;
        bool continueOutward;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"a neighbour matches", {0}, {1, 3}, true, {1}},
        {"two matches in one ring, in the order met", {0, 1}, {2, 5}, true, {2, 5}},
        {"three rings out: only the third ring, never the fourth", {0, 1, 2, 3}, {3, 4}, true, {3}},
        {"without going on, the first ring only", {0, 1, 2}, {3, 5}, false, {}},
        {"an unexplored well is not looked through", {0}, {3}, true, {}},
        {"the owned planet is not its own neighbour", {0, 1}, {0}, true, {0}},
        {"a planet on its own is never met", {0, 1, 2, 3, 4, 5}, {6}, true, {}},
    };
    for (const Case& testCase : cases)
    {
        for (Entity* pPlanet : m_Planets)
        {
            pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        }
        std::set<const Entity*> matching;
        for (int index : testCase.explored)
        {
            Explore(m_Planets[index], 0);
        }
        for (int index : testCase.matching)
        {
            matching.insert(m_Planets[index]);
        }
        EntityList found;
        PlayerAt(0).SearchOutward(found, IsPlanetInSet(0, matching), testCase.continueOutward);
        EXPECT_EQ(IndicesOf(found), testCase.expected) << testCase.name;
    }
}

// Path lengths count lane jumps from the nearest owned planet; what no route reaches, or a player
// owning nothing, is at the largest distance.
TEST_F(PlayerAIMapQueryTest, PathLengthsCountJumpsFromTheNearestOwnedPlanet)
{
    ExploreAll(0);
    ExploreAll(1);
    struct Case
    {
        int planet;
        int expected;
    };
    const Case cases[] = {{1, 1}, {2, 2}, {4, 4}, {5, 2}, {6, INT_MAX}};
    for (const Case& testCase : cases)
    {
        EXPECT_EQ(PlayerAt(0).GetPathLengthFromOwnedPlanets(m_Planets[testCase.planet]), testCase.expected)
            << "planet " << testCase.planet;
    }
    EXPECT_EQ(PlayerAt(0).GetPathLengthToPlayer(1), INT_MAX) << "player 1 owns nothing";
    SetOwner(*m_Planets[4], 1);
    SetOwner(*m_Planets[3], 1);
    EXPECT_EQ(PlayerAt(0).GetPathLengthToPlayer(1), 3);
    SetOwner(*m_Planets[2], 0);
    EXPECT_EQ(PlayerAt(0).GetPathLengthToPlayer(1), 1);
}

// A well is reachable when some owned planet has a route to it over explored wells.
TEST_F(PlayerAIMapQueryTest, ReachableOnlyOverExploredWellsFromAnOwnedPlanet)
{
    Explore(m_Planets[0], 0);
    Explore(m_Planets[1], 0);
    EXPECT_TRUE(PlayerAt(0).IsReachable(m_Planets[1]));
    EXPECT_FALSE(PlayerAt(0).IsReachable(m_Planets[3])) << "beyond unexplored planet 2";
    Explore(m_Planets[2], 0);
    Explore(m_Planets[3], 0);
    EXPECT_TRUE(PlayerAt(0).IsReachable(m_Planets[3]));
    EXPECT_FALSE(PlayerAt(0).IsReachable(m_Planets[6])) << "no lane to it";
    EXPECT_FALSE(PlayerAt(1).IsReachable(m_Planets[1])) << "a player without planets reaches nothing";
}

// Expansion waits for four planets ever owned, or for half an hour of play; a player that never
// owned a planet also goes once it senses someone with four.
TEST_F(PlayerAIMapQueryTest, ReadyToExpandAfterFourPlanetsOrHalfAnHour)
{
    g_TimeSystem.SetGameTime(0, 1799.0);
    EXPECT_FALSE(PlayerAt(0).IsReadyToExpand(4, 30.0f));
    g_TimeSystem.SetGameTime(0, 1801.0);
    EXPECT_TRUE(PlayerAt(0).IsReadyToExpand(4, 30.0f));
    EXPECT_TRUE(PlayerAt(2).IsReadyToExpand(4, 30.0f)) << "time counts for a player without planets";
    g_TimeSystem.SetGameTime(0, 10.0);
    for (int i = 1; i < 4; ++i)
    {
        SetOwner(*m_Planets[i], 0);
    }
    EXPECT_TRUE(PlayerAt(0).IsReadyToExpand(4, 30.0f));
    for (int i = 1; i < 4; ++i)
    {
        SetOwner(*m_Planets[i], -1);
    }
    EXPECT_TRUE(PlayerAt(0).IsReadyToExpand(4, 30.0f)) << "four planets once owned are enough";
    EXPECT_FALSE(PlayerAt(1).IsReadyToExpand(4, 30.0f));
}

} // namespace
} // namespace Yarv
