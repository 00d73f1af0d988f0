#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// The galaxy's own view of the player model, on the shipped data: two stars joined by a lane, each
// with a planet, all explored by the first two players.
class PathFinderGalaxyWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.Setup();
        m_Game.CreateGame();
        m_Game.StartSimulation(1);
        Determinism::Harness::PlaceShippedData(m_Game);
        Galaxy& galaxy = m_Game.GetGalaxy();
        m_pStarA = galaxy.CreateEntity(EntityDefName(L"Star_Yellow"));
        m_pStarB = galaxy.CreateEntity(EntityDefName(L"Star_Red"));
        m_pPlanetB = galaxy.CreateEntity(EntityDefName(L"Planet_Barren"));
        Connect(m_pStarA, m_pStarB);
        Connect(m_pStarB, m_pPlanetB);
        galaxy.FlushCreatedEntities();
        for (Entity* pWell : {m_pStarA, m_pStarB, m_pPlanetB})
        {
            pWell->GetIOrbitBodyPtr()->SetUpPlayerInfo();
            for (int player = 0; player < 2; ++player)
            {
                pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player)->MarkDetected();
            }
        }
    }

    void TearDown() override
    {
        m_Game.ReleaseGame(false);
        m_Game.Shutdown();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    void Connect(Entity* pA, Entity* pB)
    {
        Entity* const pLane = m_Game.GetGalaxy().CreateEntity(EntityDefName(L"PhaseLane"));
        pLane->GetIPlanetConnectionPtr()->SetUp(PlanetConnectionType::PhaseLane, pA, pB);
        pA->GetIOrbitBodyPtr()->AddConnection(pLane);
        pB->GetIOrbitBodyPtr()->AddConnection(pLane);
    }

    IPlayer& PlayerAt(int index)
    {
        return *m_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(index)->GetIPlayerPtr();
    }

    int FindPath(int playerIndex, std::vector<Entity*>& route)
    {
        PathFinder& pathFinder = m_Game.GetGalaxy().GetPathFinder();
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), m_pPlanetB, PlayerAt(playerIndex).GetOwner(), m_pStarA);
        return pathFinder.FindPath(&route, params);
    }

    Determinism::Harness m_Harness{{}};
    Game m_Game;
    Entity* m_pStarA = nullptr;
    Entity* m_pStarB = nullptr;
    Entity* m_pPlanetB = nullptr;
};

// A lane between two stars is open to a player only once it has researched its star charts; the
// research of one player opens nothing to another.
TEST_F(PathFinderGalaxyWorldTest, StarToStarLanesNeedTheStarTravelResearch)
{
    std::vector<Entity*> route;
    EXPECT_EQ(FindPath(0, route), PathFinder::RefusedStarTravelResearch);
    EXPECT_TRUE(route.empty());

    Entity* const pCharts = PlayerAt(0).FindSubjectByName(EntityDefName(L"Research_Halden_StarCharts"));
    ASSERT_NE(pCharts, nullptr);
    PlayerAt(0).AddResource(ResourceType::Credits, 1000.0f, ResourceChangeContext::GainedFromDebug);
    PlayerAt(0).AddResource(ResourceType::Metal, 1000.0f, ResourceChangeContext::GainedFromDebug);
    PlayerAt(0).AddResource(ResourceType::Crystal, 1000.0f, ResourceChangeContext::GainedFromDebug);
    ASSERT_TRUE(pCharts->GetIResearchSubjectPtr()->BuyUpgrade(true));
    EXPECT_EQ(FindPath(0, route), PathFinder::RefusedStarTravelResearch);
    pCharts->GetIResearchSubjectPtr()->CompleteLevel();
    EXPECT_EQ(FindPath(0, route), PathFinder::Found);
    EXPECT_EQ(route, (std::vector<Entity*>{m_pStarB, m_pPlanetB}));
    EXPECT_EQ(FindPath(1, route), PathFinder::RefusedStarTravelResearch);
}

} // namespace
} // namespace Yarv
