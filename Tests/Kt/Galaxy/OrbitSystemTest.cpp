#include "Kt/Galaxy/OrbitSystem.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IOrbiter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/OrbitBodyCultureInfo.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using OrbitSystemTest = Testing::GravityWellTest;

// A chain of four stars one reference length apart, A - B - C - D, where player 0 leads A with 10
// per lane. Culture builds up on A's lane until player 0 holds it, then flows on from B, halved by
// the propagation constant, and back into the held lane from B's end; C's far lane gets nothing
// until the lane before it is held too.
TEST_F(OrbitSystemTest, CultureFlowsOnBeyondTheLanesAPlayerHolds)
{
    const float length = GetReferenceLength();
    Entity* pA = CreateStar();
    Entity* pB = CreateStar(Vector3(length, 0.0f, 0.0f));
    Entity* pC = CreateStar(Vector3(2.0f * length, 0.0f, 0.0f));
    Entity* pD = CreateStar(Vector3(3.0f * length, 0.0f, 0.0f));
    IPlanetConnection& ab = *Connect(pA, pB)->GetIPlanetConnectionPtr();
    IPlanetConnection& bc = *Connect(pB, pC)->GetIPlanetConnectionPtr();
    IPlanetConnection& cd = *Connect(pC, pD)->GetIPlanetConnectionPtr();
    const OrbitBodyCultureInfo::CultureSource source = {CreateOwned(L"TestCapitalShip", 0), 5.0f};
    pA->GetIOrbitBodyPtr()->GetCultureInfo().UpdateCultureRates(&source, 1);
    m_Galaxy.FlushCreatedEntities();

    // Five points each half second: held after twenty steps.
    for (int step = 1; step <= 20; ++step)
    {
        OrbitSystem::UpdateCulture(m_Galaxy, 0.5f);
        EXPECT_FLOAT_EQ(ab.GetPlayerCultureInfoFromA(0)->cultureRate, 10.0f);
        EXPECT_EQ(bc.GetPlayerCultureInfoFromA(0)->cultureRate, 0.0f) << step;
    }
    EXPECT_FLOAT_EQ(ab.GetLeaderInfoFromA().culturePoints, 100.0f);
    EXPECT_EQ(ab.GetDominantPlayer(), 0);
    EXPECT_TRUE(pA->GetIOrbitBodyPtr()->GetCultureInfo().DoesPlayerHaveFullCultureConnection(0));
    EXPECT_TRUE(pB->GetIOrbitBodyPtr()->GetCultureInfo().DoesPlayerHaveFullCultureConnection(0));
    EXPECT_FALSE(pC->GetIOrbitBodyPtr()->GetCultureInfo().DoesPlayerHaveFullCultureConnection(0));

    OrbitSystem::UpdateCulture(m_Galaxy, 0.5f);
    const float onward = g_GameplayConstantsSystem.GetCultureData().culturePropagationPerc * 10.0f;
    EXPECT_FLOAT_EQ(ab.GetPlayerCultureInfoFromA(0)->cultureRate, 10.0f);
    EXPECT_FLOAT_EQ(ab.GetPlayerCultureInfoFromB(0)->cultureRate, onward);
    EXPECT_FLOAT_EQ(bc.GetPlayerCultureInfoFromA(0)->cultureRate, onward);
    EXPECT_EQ(cd.GetPlayerCultureInfoFromA(0)->cultureRate, 0.0f);
    EXPECT_EQ(bc.GetLeaderInfoFromA().playerIndex, 0);
    // The other players push nothing anywhere.
    for (int player = 1; player < 10; ++player)
    {
        EXPECT_EQ(bc.GetPlayerCultureInfoFromA(player)->cultureRate, 0.0f);
    }
}

GalaxyBasis BasisAt(const Vector3& position)
{
    GalaxyBasis basis;
    basis.position = GalaxyPosition(0, 0, 0, position);
    basis.position.Normalize();
    return basis;
}

// A star base 5,000 from its star rides the star's turn by one degree a second: half a second moves
// it 2 × 5000 × sin(0.25°) = 43.63, a velocity of 87.27; ninety seconds take it a quarter circle
// round the up axis at the same distance, turned with it.
TEST_F(OrbitSystemTest, OrbitersRideTheirWellsTurnAtOneDegreeASecond)
{
    Entity* const pStar = CreateStar();
    Entity* const pBase = CreateOwned(L"TestStarBase", 0);
    pBase->GetIChildPtr()->SetParent(pStar);
    pBase->GetISpatialModificationPtr()->SetSpatialBasis(BasisAt(Vector3(5000.0f, 0.0f, 0.0f)));
    Entity* const pShip = CreateOwned(L"TestCapitalShip", 0);
    pShip->GetIChildPtr()->SetParent(pStar);
    m_Galaxy.FlushCreatedEntities();
    const EntityList& orbiters = m_Galaxy.GetOrbitSystem().GetOrbitersAffectedByGravity();
    ASSERT_EQ(Items(orbiters), std::vector<Entity*>{pBase}) << "ships fly by themselves";

    OrbitSystem::UpdateOrbiters(orbiters, 0.5f);
    EXPECT_NEAR(pBase->GetIOrbiterPtr()->GetOrbitVelocity().GetLength(), 87.27f, 0.01f);
    for (int step = 1; step < 180; ++step)
    {
        OrbitSystem::UpdateOrbiters(orbiters, 0.5f);
    }
    const Vector3 position = ISpatial::GetVectorBetween(pStar, pBase);
    EXPECT_NEAR(position.x, 0.0f, 0.5f);
    EXPECT_NEAR(position.y, 0.0f, 0.001f);
    EXPECT_NEAR(position.z, -5000.0f, 0.5f);
    const Vector3& forward = ISpatial::GetEntityBasis(pBase).rotation.GetForward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
}

// Planets turn by half a degree about their up axis in each half-second update.
TEST_F(OrbitSystemTest, PlanetsTurnHalfADegreeAnUpdate)
{
    Entity* const pPlanet = m_Galaxy.CreateEntity(EntityDefName(L"TestPlanet"));
    m_Galaxy.FlushCreatedEntities();
    OrbitSystem::TurnPlanets(m_Galaxy, 0.5f);
    const Vector3& forward = ISpatial::GetEntityBasis(pPlanet).rotation.GetForward();
    EXPECT_NEAR(forward.x, 0.0087265f, 1e-6f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-6f);
    EXPECT_NEAR(forward.z, 0.9999619f, 1e-6f);
}

// Ships spawned together form one formation led by the capital ship, which stands at the body
// moved by the offset; the frigate stands at its slot. Both face the body and count it as where
// they were left. The frigate's slot: the capital ship's row lies 750 right of the frigate's
// before the leader shift, and facing -z puts the formation's right along -x, so the frigate
// stands 750 along +x.
TEST_F(OrbitSystemTest, SpawnedShipsArePlacedInFormationFacingTheirBody)
{
    Entity* const pStar = CreateStar(Vector3(1000.0f, 0.0f, 0.0f));
    DynamicVector<Entity*, 1> ships;
    ships.PushBack(CreateOwned(L"TestFrigate", 0));
    ships.PushBack(CreateOwned(L"TestCapitalShip", 0));
    OrbitSystem::PlaceShips(ships, pStar, Vector3(0.0f, 0.0f, 2000.0f));
    const Entity* const pFormation = IFormationMember::GetEntityFormation(ships[0]);
    ASSERT_NE(pFormation, nullptr);
    EXPECT_EQ(pFormation->GetIFormationPtr()->GetLeader(), ships[1]);
    EXPECT_EQ(IFormationMember::GetEntityFormation(ships[1]), pFormation);
    const Vector3 expected[] = {Vector3(750.0f, 0.0f, 2000.0f), Vector3(0.0f, 0.0f, 2000.0f)};
    for (int i = 0; i < ships.Size(); ++i)
    {
        const GalaxyBasis& basis = ISpatial::GetEntityBasis(ships[i]);
        const Vector3 fromStar = ISpatial::GetVectorBetween(pStar, ships[i]);
        EXPECT_NEAR(fromStar.x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(fromStar.y, expected[i].y, 0.01f) << i;
        EXPECT_NEAR(fromStar.z, expected[i].z, 0.01f) << i;
        EXPECT_NEAR(basis.rotation.GetForward().z, -1.0f, 1e-6f) << i;
        EXPECT_EQ(ships[i]->GetIOrderPtr()->GetPreAutoActionTarget(), pStar) << i;
    }
    m_Galaxy.FlushCreatedEntities();
}

// A ship released while it jumps leaves the ships in hyperspace and its destination's incoming
// ships.
TEST_F(OrbitSystemTest, AShipReleasedInHyperspaceLeavesEveryList)
{
    Entity* const pFrom = CreateStar();
    Entity* const pTo = CreateStar(Vector3(100000.0f, 0.0f, 0.0f));
    Entity* const pShip = CreateOwned(L"TestCapitalShip", 0);
    pShip->GetIChildPtr()->SetParent(pFrom);
    m_Galaxy.FlushCreatedEntities();
    OrbitSystem& orbits = m_Galaxy.GetOrbitSystem();
    orbits.AddShipInHyperspace(pShip, pTo);
    EXPECT_EQ(pShip->GetIChildPtr()->GetParent(), nullptr);
    EXPECT_EQ(Items(orbits.GetShipsInHyperspace()), std::vector<Entity*>{pShip});
    EXPECT_EQ(Items(pTo->GetIOrbitBodyPtr()->GetIncomingHyperspacers()), std::vector<Entity*>{pShip});
    EXPECT_EQ(orbits.GetCheckSum(), CheckSum(pShip->GetEntityID()));

    m_Galaxy.ReleaseEntity(pShip);
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(orbits.GetShipsInHyperspace().Size(), 0);
    EXPECT_EQ(pTo->GetIOrbitBodyPtr()->GetIncomingHyperspacers().Size(), 0);
}

// A release takes exactly the released entity off the lists it joined, and the others keep their
// order: a ship (on neither list), a star base (an orbiter) and a star (an orbit body), in turn.
TEST_F(OrbitSystemTest, AReleaseLeavesOnlyTheListsTheEntityJoined)
{
    Entity* const pStarA = CreateStar();
    Entity* const pStarB = CreateStar(Vector3(100000.0f, 0.0f, 0.0f));
    Entity* const pStarC = CreateStar(Vector3(200000.0f, 0.0f, 0.0f));
    Entity* const pBaseA = CreateOwned(L"TestStarBase", 0);
    pBaseA->GetIChildPtr()->SetParent(pStarA);
    Entity* const pBaseC = CreateOwned(L"TestStarBase", 1);
    pBaseC->GetIChildPtr()->SetParent(pStarC);
    Entity* const pShip = CreateOwned(L"TestCapitalShip", 0);
    pShip->GetIChildPtr()->SetParent(pStarB);
    m_Galaxy.FlushCreatedEntities();
    const OrbitSystem& orbits = m_Galaxy.GetOrbitSystem();
    const struct
    {
        Entity* pReleased;
        std::vector<Entity*> orbiters;
        std::vector<Entity*> bodies;
    } steps[] = {
        {pShip, {pBaseA, pBaseC}, {pStarA, pStarB, pStarC}},
        {pBaseA, {pBaseC}, {pStarA, pStarB, pStarC}},
        {pStarB, {pBaseC}, {pStarA, pStarC}},
    };
    ASSERT_EQ(Items(orbits.GetOrbitersAffectedByGravity()), (std::vector<Entity*>{pBaseA, pBaseC}));
    ASSERT_EQ(Items(orbits.GetOrbitBodies()), (std::vector<Entity*>{pStarA, pStarB, pStarC}));
    for (const auto& step : steps)
    {
        m_Galaxy.ReleaseEntity(step.pReleased);
        m_Galaxy.FlushReleasedEntities();
        EXPECT_EQ(Items(orbits.GetOrbitersAffectedByGravity()), step.orbiters);
        EXPECT_EQ(Items(orbits.GetOrbitBodies()), step.bodies);
    }
}

} // namespace
} // namespace Yarv
