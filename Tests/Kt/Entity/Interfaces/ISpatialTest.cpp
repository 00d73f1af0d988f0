#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Support/EntityQueries.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <algorithm>
#include <limits>

namespace Yarv
{
namespace
{

// Two barren planets (radius 1,350: half again their mesh's 900) 5,000 apart and a third 3,000 from the first.
class ISpatialTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pA = CreateWell(L"Planet_Barren", Vector3());
        m_pB = CreateWell(L"Planet_Barren", Vector3(5000.0f, 0.0f, 0.0f));
        m_pC = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 3000.0f));
    }

    Entity* m_pA = nullptr;
    Entity* m_pB = nullptr;
    Entity* m_pC = nullptr;
};

TEST_F(ISpatialTest, DistancesAreCentreToCentreOrEdgeToEdge)
{
    ASSERT_EQ(ISpatial::GetEntityRadius(m_pA), 1350.0f);
    struct Case
    {
        Entity* a;
        Entity* b;
        bool isEdgeToEdge;
        float distance;
    };
    const Case cases[] = {
        {m_pA, m_pA, true, 0.0f},   {m_pA, m_pB, false, 5000.0f}, {m_pA, m_pB, true, 2300.0f},
        {m_pA, m_pC, true, 300.0f}, {m_pA, nullptr, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ISpatial::GetDistance(c.a, c.b, c.isEdgeToEdge), c.distance);
    }
    EXPECT_TRUE(ISpatial::IsWithinDistance(m_pA, m_pB, 2300.0f, true));
    EXPECT_FALSE(ISpatial::IsWithinDistance(m_pA, m_pB, 2299.0f, true));
    EXPECT_EQ(ISpatial::GetDistanceToPosition(m_pA, ISpatial::GetEntityPosition(m_pB), true), 3650.0f);
}

// An entity looking along +z faces what lies ahead at any angle, and what lies right behind it only
// for an angle of at least a half turn; its heading in its well's plane leaves out the climb.
TEST_F(ISpatialTest, FacingIsTheAngleFromTheForwardAxis)
{
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pA, Vector3(0.0f, 0.0f, 10000.0f));
    Entity* const pAhead = CreateShip(L"Frigate_Halden_Light", 0, m_pA, Vector3(0.0f, 0.0f, 12000.0f));
    Entity* const pBehind = CreateShip(L"Frigate_Halden_Light", 0, m_pA, Vector3(0.0f, 0.0f, 8000.0f));
    EXPECT_TRUE(ISpatial::IsFacing(pShip, pAhead, 0.0f));
    EXPECT_TRUE(ISpatial::IsFacing(pShip, pBehind, MathConst::Pi()));
    EXPECT_FALSE(ISpatial::IsFacing(pShip, pBehind, MathConst::Pi() - 0.001f));

    GalaxyBasis climbing = ISpatial::GetEntityBasis(pShip);
    climbing.rotation.SetOrientation(Vector3(0.0f, 0.6f, 0.8f), Vector3(0.0f, 1.0f, 0.0f));
    pShip->GetISpatialModificationPtr()->SetSpatialBasis(climbing);
    const Vector3 levelled = ISpatial::GetLevelledForward(pShip);
    EXPECT_NEAR(levelled.y, 0.0f, 1e-6f);
    EXPECT_NEAR(levelled.z, 0.8f, 1e-6f);
}

// The nearest of a list, edge to edge, the first of equally near ones winning; none in an empty
// list. Sorting by distance puts the nearest first; a range that equals the distance holds.
TEST_F(ISpatialTest, EntityQueriesFindTheNearestAndSortByDistance)
{
    EntityQueries::FindNearestEntity none(m_pA);
    EXPECT_EQ(none.m_pBestEntity, nullptr);
    EXPECT_EQ(none.m_BestDistance, std::numeric_limits<float>::max());

    Entity* const pTwin = CreateWell(L"Planet_Barren", Vector3(-5000.0f, 0.0f, 0.0f));
    std::vector<Entity*> wells = {m_pB, pTwin, m_pC};
    const EntityQueries::FindNearestEntity nearest =
        std::for_each(wells.begin(), wells.end(), EntityQueries::FindNearestEntity(m_pA));
    EXPECT_EQ(nearest.m_pBestEntity, m_pC);
    EXPECT_EQ(nearest.m_BestDistance, 300.0f);
    wells.pop_back();
    EXPECT_EQ(std::for_each(wells.begin(), wells.end(), EntityQueries::FindNearestEntity(m_pA)).m_pBestEntity, m_pB)
        << "the first of equals";

    std::vector<Entity*> sorted = {m_pB, m_pC, pTwin};
    std::stable_sort(sorted.begin(), sorted.end(), EntityQueries::CompareDistanceToEntity(m_pA));
    EXPECT_EQ(sorted, (std::vector<Entity*>{m_pC, m_pB, pTwin}));
    EXPECT_TRUE(EntityQueries::IsWithinRange(m_pA, 2300.0f)(m_pB));
    EXPECT_FALSE(EntityQueries::IsWithinRange(m_pA, 2299.9f)(m_pB));
}

// The galaxy's nearest entity to a position goes by centres: of a list, of the stars, of an
// entity's children; none for an empty list or no entity.
TEST_F(ISpatialTest, TheGalaxyFindsTheNearestEntityToAPosition)
{
    const GalaxyPosition nearB = ISpatial::GetEntityPosition(m_pB) + Vector3(0.0f, 100.0f, 0.0f);
    EntityList wells;
    EXPECT_EQ(Galaxy::FindNearestEntity(wells, nearB), nullptr);
    wells.PushBack(m_pA);
    wells.PushBack(m_pB);
    wells.PushBack(m_pC);
    EXPECT_EQ(Galaxy::FindNearestEntity(wells, nearB), m_pB);
    EXPECT_NE(GetGalaxy().FindNearestStar(nearB), nullptr);
    EXPECT_EQ(Galaxy::FindNearestChild(nullptr, nearB), nullptr);
    Entity* const pFar = CreateShip(L"Frigate_Halden_Light", 0, m_pB, Vector3(9000.0f, 0.0f, 0.0f));
    Entity* const pNear = CreateShip(L"Frigate_Halden_Light", 0, m_pB, Vector3(0.0f, 0.0f, 500.0f));
    EXPECT_EQ(Galaxy::FindNearestChild(m_pB, nearB), pNear);
    static_cast<void>(pFar);
}

// Only what the local player may zoom to counts for the nearest zoomable entity: what it owns or its
// sensors let it see, and only entities the interface shows.
TEST_F(ISpatialTest, TheNearestZoomableEntityIsOneTheLocalPlayerOwnsOrSees)
{
    Entity* const pOwnFar = CreateShip(L"Frigate_Halden_Light", 0, m_pA, Vector3(2000.0f, 0.0f, 0.0f));
    Entity* const pUnseen = CreateShip(L"Frigate_Halden_Light", 1, m_pB, Vector3(100.0f, 0.0f, 0.0f));
    Connect(m_pA, m_pC);
    GetGalaxy().GetSensorSystem().UpdateDetection();
    ASSERT_FALSE(GetGalaxy().GetSensorSystem().IsPotentiallyVisible(*pUnseen));
    EXPECT_TRUE(UserInterface::CanZoomToEntity(pOwnFar));
    EXPECT_FALSE(UserInterface::CanZoomToEntity(pUnseen));
    EXPECT_FALSE(UserInterface::CanZoomToEntity(nullptr));

    EntityQueries::FindNearestZoomableEntity nearB(ISpatial::GetEntityPosition(m_pB));
    nearB(pUnseen);
    EXPECT_EQ(nearB.m_pBestEntity, nullptr);
    nearB(pOwnFar);
    EXPECT_EQ(nearB.m_pBestEntity, pOwnFar);
    // A phase lane has no part the interface shows.
    Entity* const pLane = m_pA->GetIOrbitBodyPtr()->FindConnectionTo(m_pC);
    ASSERT_NE(pLane, nullptr);
    EXPECT_FALSE(UserInterface::CanZoomToEntity(pLane));
}

// The display order puts the local player's entities first, then the others by owner.
TEST_F(ISpatialTest, TheDisplayOrderPutsTheLocalPlayersEntitiesFirst)
{
    Entity* const pSecond = CreateShip(L"Frigate_Halden_Light", 2, m_pA, Vector3(100.0f, 0.0f, 0.0f));
    Entity* const pFirst = CreateShip(L"Frigate_Halden_Light", 1, m_pA, Vector3(200.0f, 0.0f, 0.0f));
    Entity* const pOwn = CreateShip(L"Frigate_Halden_Light", 0, m_pA, Vector3(300.0f, 0.0f, 0.0f));
    Entity* const pOwnLater = CreateShip(L"Frigate_Halden_Light", 0, m_pA, Vector3(400.0f, 0.0f, 0.0f));
    std::vector<Entity*> entities = {pSecond, pOwnLater, pFirst, pOwn};
    std::stable_sort(entities.begin(), entities.end(), EntityQueries::CompareEntitiesForDisplay(false));
    EXPECT_EQ(entities, (std::vector<Entity*>{pOwn, pOwnLater, pFirst, pSecond}));
}

// Planets the local player does not own go by how long ago it last saw them: those it sees now,
// then the most recently seen, and those it never explored last.
TEST_F(ISpatialTest, TheDisplayOrderPutsOtherPlayersPlanetsByHowRecentlyTheyWereSeen)
{
    Entity* const pSeenNow = CreateWell(L"Planet_Barren", Vector3(9000.0f, 0.0f, 0.0f));
    const int lastPass = GetGalaxy().GetSensorSystem().GetLastUpdateFrame();
    m_pA->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedFrame(lastPass - 50);
    m_pB->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedFrame(lastPass - 500);
    m_pC->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedFrame(lastPass - 5);
    m_pC->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(false);

    std::vector<Entity*> planets = {m_pC, m_pB, m_pA, pSeenNow};
    std::stable_sort(planets.begin(), planets.end(), EntityQueries::CompareEntitiesForDisplay(false));
    EXPECT_EQ(planets, (std::vector<Entity*>{pSeenNow, m_pA, m_pB, m_pC}));

    // Grouped by owner, they all share one (none) and go by entity id.
    std::stable_sort(planets.begin(), planets.end(), EntityQueries::CompareEntitiesForDisplay(true));
    EXPECT_EQ(planets, (std::vector<Entity*>{m_pA, m_pB, m_pC, pSeenNow}));
}

} // namespace
} // namespace Yarv
