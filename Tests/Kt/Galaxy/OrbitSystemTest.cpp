#include "Kt/Galaxy/OrbitSystem.h"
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

} // namespace
} // namespace Yarv
