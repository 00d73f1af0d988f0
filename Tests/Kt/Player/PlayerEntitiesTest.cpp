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

// Owner changes reach the players' lists from the entity alone: at once for an entity created and
// not yet flushed in, never for a reference entity, which lives in no galaxy.
TEST_F(PlayerSystemTest, OwnerChangesOfGalaxyEntitiesAloneReachThePlayers)
{
    Entity* pRef = m_EntitySystem.GetEntityRef(EntityDefName(L"TestCapitalShip"), 3);
    ASSERT_NE(pRef, nullptr);
    ASSERT_EQ(pRef->GetGalaxy(), nullptr);
    pRef->GetIPlayerOwnedPtr()->SetPlayerIndex(4, false);
    EXPECT_EQ(pRef->GetIPlayerOwnedPtr()->GetPlayerIndex(), 4);
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        EXPECT_EQ(PlayerAt(i).GetOwnedCapitalShips().Size(), 0) << "player " << i;
    }

    Entity* pShip = m_Galaxy.CreateEntity(EntityDefName(L"TestCapitalShip"));
    pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(5, true);
    EXPECT_EQ(PlayerAt(5).GetOwnedCapitalShips().Size(), 1);
    m_Galaxy.FlushCreatedEntities();
    // Setting the same owner again lists the ship once still.
    pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(5, false);
    EXPECT_EQ(PlayerAt(5).GetOwnedCapitalShips().Size(), 1);
    pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(-1, false);
    EXPECT_EQ(PlayerAt(5).GetOwnedCapitalShips().Size(), 0);
    m_Galaxy.ReleaseEntity(pShip);
    m_Galaxy.FlushReleasedEntities();
}

TEST_F(PlayerSystemTest, StatisticsCountBuiltLostAndKilledEntitiesAndPiratesKilled)
{
    Entity* pShip = CreateOwned(L"TestCapitalShip", 0);
    Entity* pFrigate = CreateOwned(L"TestFrigate", 1);
    Entity* pRaider = CreateOwned(L"TestFrigate", 10);
    m_Galaxy.FlushCreatedEntities();
    for (Entity* pEntity : {pShip, pFrigate, pRaider})
    {
        PlayerStats::CountCreatedEntity(Players(), *pEntity);
    }
    PlayerStats::CountDestroyedEntity(Players(), *pFrigate, pShip);
    PlayerStats::CountDestroyedEntity(Players(), *pRaider, pShip);
    const struct
    {
        int player;
        PlayerEntityCountKind::Enum kind;
        PlayerEntityCountType::Enum type;
        int count;
    } counts[] = {
        {0, PlayerEntityCountKind::Built, PlayerEntityCountType::AllCapitalShips, 1},
        {0, PlayerEntityCountKind::Current, PlayerEntityCountType::AllCapitalShips, 1},
        {0, PlayerEntityCountKind::Killed, PlayerEntityCountType::AllFrigates, 2},
        {1, PlayerEntityCountKind::Built, PlayerEntityCountType::AllFrigates, 1},
        {1, PlayerEntityCountKind::Lost, PlayerEntityCountType::AllFrigates, 1},
        {1, PlayerEntityCountKind::Current, PlayerEntityCountType::AllFrigates, 0},
    };
    for (const auto& c : counts)
    {
        EXPECT_EQ(PlayerAt(c.player).GetPlayerStats().GetEntityCount(c.kind, c.type), c.count)
            << c.player << " " << PlayerEntityCountType::ToString(c.type);
    }
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(PlayerStats::PIRATES_KILLED_STAT), 1.0f);

    Give(0, 120, 30, 0);
    PlayerAt(0).GetPlayerStats().Sample(PlayerAt(0));
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(1), 120.0f);
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(3), 30.0f);
}

} // namespace
} // namespace Yarv
