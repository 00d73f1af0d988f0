#include "Kt/Player/PlayerSensorInfo.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Yarv
{
namespace
{

// Player 0's knowledge of two stars with planets: planet A at star 1 is player 1's, planets B and C
// at star 2 are players 2's and 3's (seat 3 is empty).
class PlayerSensorInfoTest : public Testing::GravityWellTest
{
protected:
    void SetUp() override
    {
        GravityWellTest::SetUp();
        m_pStar1 = CreateStar();
        m_pStar2 = CreateStar(Vector3(1000.0f, 0.0f, 0.0f));
        m_pPlanetA = CreatePlanetAt(m_pStar1, 1);
        m_pPlanetB = CreatePlanetAt(m_pStar2, 2);
        m_pPlanetC = CreatePlanetAt(m_pStar2, 3);
        m_Galaxy.FlushCreatedEntities();
    }

    Entity* CreatePlanetAt(Entity* pStar, int owner)
    {
        Entity* const pPlanet = CreateOwned(L"TestPlanet", owner);
        pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        pPlanet->GetIChildPtr()->SetParent(pStar);
        return pPlanet;
    }

    void PlaceShip(const wchar_t* kind, Entity* pWell) { CreateOwned(kind, 0)->GetIChildPtr()->SetParent(pWell); }

    AllPlayerSensorInfo& Knowledge() { return PlayerAt(0).GetSensorInfo(); }

    static std::vector<int> Items(const AllPlayerSensorInfo::PlayerIndices& indices)
    {
        return std::vector<int>(indices.Begin(), indices.End());
    }

    Entity* m_pStar1 = nullptr;
    Entity* m_pStar2 = nullptr;
    Entity* m_pPlanetA = nullptr;
    Entity* m_pPlanetB = nullptr;
    Entity* m_pPlanetC = nullptr;
};

// Seeing a planet meets its owner and counts the planet for it, from what was last seen: a planet
// never seen counts for nobody and one that changed hands out of sight still counts for its old
// owner. The discovered players leave out the holder itself, empty seats and players who lost.
TEST_F(PlayerSensorInfoTest, SeenOwnersAreMetAndTheirPlanetsCountedAsLastSeen)
{
    Knowledge().Update();
    EXPECT_EQ(Knowledge().GetPlayerSensorInfo(1).GetOwnedPlanetCount(), 0);
    EXPECT_EQ(Knowledge().GetStarWithMostShips(), nullptr);

    Explore(m_pPlanetA, 0);
    Explore(m_pPlanetB, 0);
    Explore(m_pPlanetC, 0);
    Knowledge().MarkPlayerDiscovered(0);
    Knowledge().MarkPlayerDiscovered(-1);
    EXPECT_EQ(Items(Knowledge().GetDiscoveredPlayerIndices()), (std::vector<int>{1, 2}));
    PlayerAt(2).SetHasLost(true);
    EXPECT_EQ(Items(Knowledge().GetDiscoveredPlayerIndices()), (std::vector<int>{1}));

    // A sensor pass later player 0, who owns nothing, sees none of the planets any more.
    g_TimeSystem.SetGameTime(50, 0.5);
    m_Galaxy.GetSensorSystem().UpdateDetection();
    SetOwner(*m_pPlanetA, 2);
    Knowledge().Update();
    const int expected[] = {0, 1, 1, 1};
    for (int player = 0; player < 4; ++player)
    {
        EXPECT_EQ(Knowledge().GetPlayerSensorInfo(player).GetOwnedPlanetCount(), expected[player]) << player;
    }
}

// The star with most ships counts player 0's capital ships and frigates at each star's planets, not
// in the star's own well; a tie goes to the star listed first.
TEST_F(PlayerSensorInfoTest, TheStarWithMostShipsCountsShipsAtItsPlanets)
{
    PlaceShip(L"TestCapitalShip", m_pPlanetA);
    PlaceShip(L"TestFrigate", m_pPlanetB);
    PlaceShip(L"TestCapitalShip", m_pStar2);
    PlaceShip(L"TestCapitalShip", m_pStar2);
    Knowledge().Update();
    EXPECT_EQ(Knowledge().GetStarWithMostShips(), m_pStar1);
    EXPECT_EQ(m_pStar2->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->GetStarShipCount(), 1);

    PlaceShip(L"TestFrigate", m_pPlanetC);
    Knowledge().Update();
    EXPECT_EQ(Knowledge().GetStarWithMostShips(), m_pStar2);
    EXPECT_EQ(m_pStar2->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->GetStarShipCount(), 2);
}

} // namespace
} // namespace Yarv
