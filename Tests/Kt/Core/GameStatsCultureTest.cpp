#include "Kt/Core/GameStats.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using GameStatsCultureTest = Testing::GravityWellTest;

// A sample first shares out the culture on the phase lanes: the value sampled is the player's
// share right now, not whatever the statistic held before.
TEST_F(GameStatsCultureTest, ASampleTakesEachPlayersShareOfTheLanes)
{
    Entity* pA = CreateStar();
    Entity* pB = CreateStar(Vector3(GetReferenceLength(), 0.0f, 0.0f));
    Entity* pC = CreateStar(Vector3(0.0f, 0.0f, GetReferenceLength()));
    IPlanetConnection* pFirst = Connect(pA, pB)->GetIPlanetConnectionPtr();
    Connect(pA, pC);
    m_Galaxy.FlushCreatedEntities();
    pFirst->ResetCultureRates();
    pFirst->AddCultureRate(pA, 0, 30.0f);
    pFirst->AddCultureRate(pB, 2, 10.0f);
    pFirst->UpdateCulture(1.0f);
    PlayerAt(0).GetPlayerStats().SetMiscStat(PlayerStats::OVERALL_CULTURE_STAT, 99.0f);

    GameStats stats;
    stats.TakeSample(Players());
    // Two lanes hold 200 points in all: 30 of them are player 0's, 10 player 2's.
    EXPECT_FLOAT_EQ(stats.GetSampleValue(0, 0, GameStatType::OverallCulturePercentage), 15.0f);
    EXPECT_FLOAT_EQ(stats.GetSampleValue(0, 2, GameStatType::OverallCulturePercentage), 5.0f);
    EXPECT_FLOAT_EQ(stats.GetSampleValue(0, 1, GameStatType::OverallCulturePercentage), 0.0f);
}

} // namespace
} // namespace Yarv
