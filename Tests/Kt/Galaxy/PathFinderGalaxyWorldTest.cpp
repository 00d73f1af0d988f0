#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerDefEntities.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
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

// Every frigate carries the module constructor part, but only one that constructs stays in its
// well: a light frigate finds its route out, a constructor frigate beside it is told it cannot jump.
TEST_F(PathFinderGalaxyWorldTest, OnlyFrigatesThatConstructModulesCannotJumpBetweenWells)
{
    Galaxy& galaxy = m_Game.GetGalaxy();
    auto routeOf = [&](const wchar_t* definition)
    {
        Entity* const pShip = galaxy.CreateEntity(EntityDefName(definition));
        pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
        pShip->GetIChildPtr()->SetParent(m_pPlanetB);
        galaxy.FlushCreatedEntities();
        PathFinder& pathFinder = galaxy.GetPathFinder();
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), m_pStarB, pShip);
        return pathFinder.FindPath(nullptr, params);
    };
    EXPECT_EQ(routeOf(L"Frigate_Halden_Light"), PathFinder::Found);
    EXPECT_EQ(routeOf(L"Frigate_Halden_Constructor"), PathFinder::CannotJumpBetweenWells);
}

// A route asked for without a ship is timed at the player's average ship speed: the mean top speed
// of its race's capital ships and the frigates of both build pages, every entry counted; one asked
// for a ship at that ship's own top speed.
TEST_F(PathFinderGalaxyWorldTest, ARouteWithoutAShipIsTimedAtThePlayersAverageShipSpeed)
{
    const PathFinder::World& world = m_Game.GetGalaxy().GetPathFinder().GetWorld();
    for (int index = 0; index < 2; ++index)
    {
        SCOPED_TRACE(index);
        IPlayer& player = PlayerAt(index);
        player.PlayerAI::InitializeAtStart(player);
        const PlayerDefEntities& entities = player.GetDef().entities;
        float total = 0.0f;
        int count = 0;
        float slowest = 1.0e30f;
        float fastest = 0.0f;
        for (const GroupedEntityDefNames* pNames :
             {&entities.GetCapitalShipInfo(), &entities.GetFrigatePage(0), &entities.GetFrigatePage(1)})
        {
            for (int i = 0; i < pNames->Size(); ++i)
            {
                const Entity* const pRef = EntitySystem::GetActive()->GetEntityRef((*pNames)[i], index);
                ASSERT_NE(pRef, nullptr);
                ASSERT_NE(pRef->GetIShipPhysicsPtr(), nullptr);
                const float speed = pRef->GetIShipPhysicsPtr()->GetShipPhysicsDefinition().maxSpeedLinear;
                total += speed;
                ++count;
                slowest = std::min(slowest, speed);
                fastest = std::max(fastest, speed);
            }
        }
        ASSERT_GT(count, 2);
        ASSERT_LT(slowest, fastest) << "the race's ships differ in speed, so the mean is told from any one";
        EXPECT_FLOAT_EQ(player.GetAverageShipSpeed(), total / static_cast<float>(count));
        EXPECT_EQ(world.GetSpeeds(*player.GetOwner(), nullptr).subSpaceSpeed, player.GetAverageShipSpeed());

        Entity* const pShip = m_Game.GetGalaxy().CreateEntity(EntityDefName(L"Frigate_Halden_Light"));
        pShip->GetIPlayerOwnedPtr()->SetPlayerIndex(index, true);
        pShip->GetIChildPtr()->SetParent(m_pPlanetB);
        m_Game.GetGalaxy().FlushCreatedEntities();
        EXPECT_EQ(world.GetSpeeds(*player.GetOwner(), pShip).subSpaceSpeed,
                  pShip->GetIShipPhysicsPtr()->GetMaxSpeedLinear());
    }
}

// A player's phase gates join its gate wells of one star system directly, at the race's gate speed;
// wells of another system and other players' gates join nothing. A gate that opens during the
// galaxy's update drops the routes already cached from its wells in that tick.
TEST_F(PathFinderGalaxyWorldTest, PhaseGatesJoinTheOwnersWellsOfOneSystem)
{
    Galaxy& galaxy = m_Game.GetGalaxy();
    Entity* const pNear = galaxy.CreateEntity(EntityDefName(L"Planet_Desert"));
    Entity* const pFar = galaxy.CreateEntity(EntityDefName(L"Planet_Ferrous"));
    Connect(m_pStarA, pNear);
    Connect(m_pStarA, pFar);
    galaxy.FlushCreatedEntities();
    for (Entity* pPlanet : {pNear, pFar})
    {
        pPlanet->GetIChildPtr()->SetParent(m_pStarA);
        pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->MarkDetected();
        pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(1)->MarkDetected();
    }
    m_pPlanetB->GetIChildPtr()->SetParent(m_pStarB);

    PathFinder& pathFinder = galaxy.GetPathFinder();
    const PathFinder::Speeds speeds = pathFinder.GetWorld().GetSpeeds(*PlayerAt(0).GetOwner(), nullptr);
    const PlayerDataDef::HyperspaceData& race = PlayerAt(0).GetDef().data.hyperspaceData;
    EXPECT_FLOAT_EQ(speeds.subSpaceSpeed, 1.0f);
    EXPECT_FLOAT_EQ(speeds.phaseLaneSpeed, race.baseHyperspaceSpeed);
    EXPECT_FLOAT_EQ(speeds.phaseGateSpeed, race.baseHyperspaceSpeed);
    EXPECT_FLOAT_EQ(speeds.starLaneSpeed, race.baseHyperspaceSpeed * race.hyperspaceSpeedBetweenStarsMultiplier);
    ASSERT_GT(speeds.starLaneSpeed, speeds.phaseLaneSpeed);

    // Requests within one system are of the kind the update caches.
    auto route = [&](int playerIndex, Entity* pSource, Entity* pDestination)
    {
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), pDestination, PlayerAt(playerIndex).GetOwner(), pSource);
        params.failIfStarTravelResearchNeeded = pDestination != m_pPlanetB;
        std::vector<Entity*> found;
        EXPECT_EQ(pathFinder.FindPath(&found, params), PathFinder::Found);
        return found;
    };
    g_TimeSystem.SetGameTime(7, 0.07);
    pathFinder.BeginGalaxyUpdate();
    EXPECT_EQ(route(0, pNear, pFar), (std::vector<Entity*>{m_pStarA, pFar}));
    const int64_t hits = pathFinder.GetCacheHitCount();
    EXPECT_EQ(route(0, pNear, pFar), (std::vector<Entity*>{m_pStarA, pFar}));
    EXPECT_EQ(pathFinder.GetCacheHitCount(), hits + 1);
    PlayerAt(0).AddPhaseGateEndPoint(*pNear);
    PlayerAt(0).AddPhaseGateEndPoint(*pFar);
    PlayerAt(0).AddPhaseGateEndPoint(*m_pPlanetB);
    EXPECT_EQ(route(0, pNear, pFar), (std::vector<Entity*>{pFar}));
    EXPECT_EQ(route(0, pNear, m_pPlanetB), (std::vector<Entity*>{m_pStarA, m_pStarB, m_pPlanetB}));
    EXPECT_EQ(route(1, pNear, pFar), (std::vector<Entity*>{m_pStarA, pFar}));
    pathFinder.EndGalaxyUpdate();
}

} // namespace
} // namespace Yarv
