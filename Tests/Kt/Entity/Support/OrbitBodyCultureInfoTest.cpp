#include "Kt/Entity/Support/OrbitBodyCultureInfo.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// A star with a number of phase lanes to other stars, and culture sources (capital ships) owned by
// players. With no research and no buffs each source yields twice its base rate.
class OrbitBodyCultureTest : public Testing::GravityWellTest
{
protected:
    Entity* CreateWell(int laneCount)
    {
        Entity* pWell = CreateStar();
        for (int i = 0; i < laneCount; ++i)
        {
            Connect(pWell, CreateStar(Vector3(GetReferenceLength() * static_cast<float>(i + 1), 0.0f, 0.0f)));
        }
        return pWell;
    }

    OrbitBodyCultureInfo::CultureSource Source(int ownerIndex, float baseRate)
    {
        Entity* pShip = ownerIndex == -1 ? m_Galaxy.CreateEntity(EntityDefName(L"TestCapitalShip"))
                                         : CreateOwned(L"TestCapitalShip", ownerIndex);
        return OrbitBodyCultureInfo::CultureSource{pShip, baseRate};
    }

    static float Rate(const Entity* pWell, int playerIndex)
    {
        return pWell->GetIOrbitBodyPtr()->GetCultureInfo().GetCultureRatePerConnection(playerIndex);
    }
};

TEST_F(OrbitBodyCultureTest, ASourceSpreadsItsRateOverTheWellsLanes)
{
    Entity* pWell = CreateWell(3);
    OrbitBodyCultureInfo& culture = pWell->GetIOrbitBodyPtr()->GetCultureInfo();
    const OrbitBodyCultureInfo::CultureSource sources[] = {Source(0, 6.0f), Source(-1, 50.0f)};
    culture.UpdateCultureRates(sources, 2);
    int leader = -1;
    float rate = 0.0f;
    culture.GetHighestCultureRate(leader, rate);
    EXPECT_EQ(leader, 0);
    EXPECT_FLOAT_EQ(rate, 4.0f); // (1 + 1) * 6 / 3; the unowned source yields nothing
    EXPECT_FLOAT_EQ(culture.GetHighestCultureRateForDisplay(), 40.0f);

    // A well without lanes keeps the rates whole.
    Entity* pLonely = CreateWell(0);
    const OrbitBodyCultureInfo::CultureSource lonely[] = {Source(2, 6.0f)};
    pLonely->GetIOrbitBodyPtr()->GetCultureInfo().UpdateCultureRates(lonely, 1);
    EXPECT_FLOAT_EQ(Rate(pLonely, 2), 12.0f);
    EXPECT_EQ(pLonely->GetIOrbitBodyPtr()->GetCultureInfo().GetPlayerCultureBalance(2), 0.0f);
}

TEST_F(OrbitBodyCultureTest, TheLeaderKeepsItsRateLessWhatItsEnemiesPush)
{
    MakePeace(0, 2);
    Entity* pWell = CreateWell(1);
    // Rates 5 for the leader, 3 for an enemy, 4 for an ally.
    const OrbitBodyCultureInfo::CultureSource sources[] = {Source(0, 2.5f), Source(1, 1.5f), Source(2, 2.0f)};
    pWell->GetIOrbitBodyPtr()->GetCultureInfo().UpdateCultureRates(sources, 3);
    EXPECT_FLOAT_EQ(Rate(pWell, 0), 2.0f);
    EXPECT_EQ(Rate(pWell, 1), 0.0f);
    EXPECT_EQ(Rate(pWell, 2), 0.0f);

    // Equal top rates: the lower index leads.
    const OrbitBodyCultureInfo::CultureSource tied[] = {Source(3, 1.0f), Source(1, 1.0f)};
    pWell->GetIOrbitBodyPtr()->GetCultureInfo().UpdateCultureRates(tied, 2);
    int leader = -1;
    float rate = 0.0f;
    pWell->GetIOrbitBodyPtr()->GetCultureInfo().GetHighestCultureRate(leader, rate);
    EXPECT_EQ(leader, 1);
    EXPECT_EQ(rate, 0.0f); // less the tied enemy's 2
}

TEST_F(OrbitBodyCultureTest, ThePlayersBalanceIsTheMeanOverTheLanes)
{
    MakePeace(0, 2);
    Entity* pWell = CreateWell(2);
    IPlanetConnection* pLane =
        (*pWell->GetIOrbitBodyPtr()->GetPhaseLaneConnections().Begin())->GetIPlanetConnectionPtr();
    pLane->AddCultureRate(pWell, 0, 80.0f);
    pLane->UpdateCulture(1.0f);
    const OrbitBodyCultureInfo& culture = pWell->GetIOrbitBodyPtr()->GetCultureInfo();
    const struct
    {
        int player;
        float balance;
    } cases[] = {{0, 0.4f}, {2, 0.4f}, {1, -0.4f}, {10, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(culture.GetPlayerCultureBalance(c.player), c.balance) << c.player;
    }
}

} // namespace
} // namespace Yarv
