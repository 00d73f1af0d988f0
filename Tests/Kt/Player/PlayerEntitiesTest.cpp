#include "Kt/Player/PlayerEntities.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;
using Testing::PlayerSystemTest;

TEST_F(PlayerSystemTest, OwnedEntitiesFollowTheirOwnerAndLeaveWhenReleased)
{
    Entity* pShip = CreateOwned(L"TestCapitalShip", 0);
    Entity* pFrigate = CreateOwned(L"TestFrigate", 0);
    Entity* pPlanet = CreateOwned(L"TestPlanet", 1);
    CreateOwned(L"TestFrigate", -1);
    m_Galaxy.FlushCreatedEntities();
    EXPECT_EQ(PlayerAt(0).GetOwnedCapitalShips().Size(), 1);
    EXPECT_EQ(PlayerAt(0).GetOwnedFrigates().Size(), 1);
    EXPECT_EQ(PlayerAt(0).GetOwnedPlanets().Size(), 0);
    EXPECT_EQ(PlayerAt(1).GetOwnedPlanets().Size(), 1);
    EXPECT_EQ(PlayerAt(1).GetMaxOwnedPlanetsCount(), 1);

    // A ship changes hands: it leaves one player's list and joins the other's.
    SetOwner(*pShip, 2);
    EXPECT_EQ(PlayerAt(0).GetOwnedCapitalShips().Size(), 0);
    ASSERT_EQ(PlayerAt(2).GetOwnedCapitalShips().Size(), 1);
    EXPECT_EQ(*PlayerAt(2).GetOwnedCapitalShips().Begin(), pShip);
    PlayerAt(2).RecalculateShipSlots();
    EXPECT_EQ(PlayerAt(2).GetUsedCapitalShipSlots(UISimulationContext::Simulation), 1);

    PlayerAt(1).SetHomePlanet(pPlanet);
    m_Galaxy.ReleaseEntity(pPlanet);
    m_Galaxy.ReleaseEntity(pFrigate);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(PlayerAt(1).GetOwnedPlanets().Size(), 0);
    EXPECT_EQ(PlayerAt(1).GetHomePlanet(), nullptr);
    EXPECT_EQ(PlayerAt(1).GetMaxOwnedPlanetsCount(), 1);
    EXPECT_EQ(PlayerAt(0).GetOwnedFrigates().Size(), 0);
}

} // namespace
} // namespace Yarv
