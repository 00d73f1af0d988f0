#include "Kt/Galaxy/SensorSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Tests/Kt/Entity/Interfaces/GravityWellFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Yarv
{
namespace
{

class SensorSystemTest : public Testing::GravityWellTest
{
protected:
    void SetUp() override
    {
        GravityWellTest::SetUp();
        m_pStarA = CreateStar();
        m_pStarB = CreateStar(Vector3(1000.0f, 0.0f, 0.0f));
        m_pPlanet = CreateOwned(L"TestPlanet", 2);
        m_pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        Connect(m_pStarB, m_pPlanet);
        m_pShip = CreateOwned(L"TestCapitalShip", 0);
        m_pShip->GetIChildPtr()->SetParent(m_pStarA);
        m_Galaxy.FlushCreatedEntities();
    }

    void PassAt(int tick)
    {
        g_TimeSystem.SetGameTime(tick, tick * 0.01);
        m_Galaxy.GetSensorSystem().UpdateDetection();
    }

    PlayerOrbitBodyInfo& View(Entity* pWell, int player)
    {
        return *pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player);
    }

    bool Detects(int player, Entity* pWell) { return PlayerAt(player).GetDetectedOrbitBodies().Contains(pWell); }

    Entity* m_pStarA = nullptr;
    Entity* m_pStarB = nullptr;
    Entity* m_pPlanet = nullptr;
    Entity* m_pShip = nullptr;
};

// A player sees the wells where it owns anything; a vision partner shares its sight inside its own
// territory (internal) or outside it (external), never the other half. Star A is unowned with
// player 0's ship in it; the planet is player 2's.
TEST_F(SensorSystemTest, PlayersDetectWhereTheyOwnAndWhatTheirVisionPartnersShare)
{
    const struct
    {
        int a;
        int b;
        AllianceType::Enum type;
    } pacts[] = {{4, 2, AllianceType::InternalVision},
                 {5, 0, AllianceType::ExternalVision},
                 {6, 0, AllianceType::InternalVision},
                 {7, 2, AllianceType::ExternalVision}};
    for (const auto& pact : pacts)
    {
        PlayerAt(pact.a).ChangeAlliance(pact.b, pact.type, true);
        PlayerAt(pact.b).ChangeAlliance(pact.a, pact.type, true);
    }
    PassAt(50);

    struct Case
    {
        int player;
        bool starA;
        bool starB;
        bool planet;
    };
    const Case cases[] = {
        {0, true, false, false},                           // its ship's well
        {2, false, false, true},                           // its planet
        {3, false, false, false}, {4, false, false, true}, // inside player 2's territory
        {5, true, false, false},                           // player 0's sight outside its territory
        {6, false, false, false},                          // star A is not player 0's territory
        {7, false, false, false},                          // the planet is inside player 2's territory
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Detects(c.player, m_pStarA), c.starA) << c.player;
        EXPECT_EQ(Detects(c.player, m_pStarB), c.starB) << c.player;
        EXPECT_EQ(Detects(c.player, m_pPlanet), c.planet) << c.player;
        EXPECT_EQ(View(m_pStarA, c.player).IsDetected(), c.starA) << c.player;
        EXPECT_EQ(View(m_pStarA, c.player).GetLastDetectedFrame(), c.starA ? 50 : -1) << c.player;
        EXPECT_EQ(PlayerAt(c.player).IsEntityDetected(*m_pPlanet), c.planet) << c.player;
    }
    // An enemy ship in a detected well is known through the well.
    EXPECT_TRUE(PlayerAt(5).IsEntityDetected(*m_pShip));
    EXPECT_FALSE(PlayerAt(3).IsEntityDetected(*m_pShip));
    EXPECT_EQ(m_Galaxy.GetSensorSystem().GetLastUpdateFrame(), 50);
}

// A ship in hyperspace is seen by its owner and by whoever watches its destination (here a proxy
// detector of player 3's on the planet), and by no one else; two ships bound for one destination
// are both seen by its watchers, one bound elsewhere is not.
TEST_F(SensorSystemTest, ShipsInHyperspaceAreSeenByTheirOwnersAndTheirDestinationsWatchers)
{
    Entity* const pSecond = CreateOwned(L"TestCapitalShip", 0);
    pSecond->GetIChildPtr()->SetParent(m_pStarA);
    Entity* const pElsewhere = CreateOwned(L"TestCapitalShip", 1);
    pElsewhere->GetIChildPtr()->SetParent(m_pStarA);
    m_Galaxy.FlushCreatedEntities();
    m_pPlanet->GetIBuffContainerPtr()->AddProxyHyperspaceDetectorPlayer(Players().GetAnyPlayer(3));
    const struct
    {
        Entity* pShip;
        Entity* pDestination;
    } jumps[] = {{m_pShip, m_pPlanet}, {pSecond, m_pPlanet}, {pElsewhere, m_pStarB}};
    for (const auto& jump : jumps)
    {
        jump.pShip->GetIMovePtr()->MoveToTarget(false, jump.pDestination, false, 0.0f);
        m_Galaxy.GetOrbitSystem().AddShipInHyperspace(jump.pShip, jump.pDestination);
    }
    PassAt(50);

    const auto sees = [this](int player, Entity* pShip) { return PlayerAt(player).GetDetectedShips().Contains(pShip); };
    const struct
    {
        int player;
        bool first;
        bool second;
        bool elsewhere;
    } cases[] = {{0, true, true, false}, {1, false, false, true}, {3, true, true, false}, {5, false, false, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(sees(c.player, m_pShip), c.first) << c.player;
        EXPECT_EQ(sees(c.player, pSecond), c.second) << c.player;
        EXPECT_EQ(sees(c.player, pElsewhere), c.elsewhere) << c.player;
    }
    for (const auto& jump : jumps)
    {
        m_Galaxy.GetOrbitSystem().RemoveShipInHyperspace(jump.pShip, jump.pDestination);
    }
}

// The full pass runs on every fiftieth tick; between passes a well stays detected, and one well
// every ten ticks has the views of its detecting players re-read, which explores it. Once the ship
// leaves, the well stays explored and the time since it was seen grows by 0.01 s a tick.
TEST_F(SensorSystemTest, StaggeredRefreshExploresDetectedWellsAndTheStampAges)
{
    SensorSystem& sensors = m_Galaxy.GetSensorSystem();
    EXPECT_EQ(View(m_pStarA, 0).GetTimeSinceLastDetected(), std::numeric_limits<float>::max());
    for (int tick = 1; tick <= 49; ++tick)
    {
        g_TimeSystem.SetGameTime(tick, tick * 0.01);
        sensors.Update();
    }
    // No pass yet, so no well has been re-read.
    EXPECT_FALSE(View(m_pStarA, 0).IsExplored());
    for (int tick = 50; tick <= 80; ++tick)
    {
        g_TimeSystem.SetGameTime(tick, tick * 0.01);
        sensors.Update();
    }
    EXPECT_TRUE(View(m_pStarA, 0).IsExplored());
    EXPECT_TRUE(View(m_pPlanet, 2).IsExplored());
    EXPECT_EQ(View(m_pPlanet, 2).GetLastDetectedPlayerOwnerIndex(), 2);
    EXPECT_FALSE(View(m_pPlanet, 0).IsExplored());
    EXPECT_FALSE(View(m_pStarB, 0).IsExplored());
    EXPECT_EQ(View(m_pStarA, 0).GetTimeSinceLastDetected(), 0.0f);
    // A planet counts as explored in the statistics; a star does not.
    EXPECT_EQ(PlayerAt(2).GetPlayerStats().GetMiscStat(10), 1.0f);
    EXPECT_EQ(PlayerAt(0).GetPlayerStats().GetMiscStat(10), 0.0f);
    // The unexplored planet one lane from an explored star is next to explored for player 0 once
    // star B is explored; before, it is not.
    EXPECT_FALSE(View(m_pPlanet, 0).IsExploredOrNextToExplored());
    View(m_pStarB, 0).MarkDetected();
    EXPECT_TRUE(View(m_pPlanet, 0).IsExploredOrNextToExplored());

    m_pShip->GetIChildPtr()->SetParent(nullptr);
    PassAt(100);
    EXPECT_FALSE(View(m_pStarA, 0).IsDetected());
    EXPECT_TRUE(View(m_pStarA, 0).IsExplored());
    g_TimeSystem.SetGameTime(130, 1.3);
    EXPECT_FLOAT_EQ(View(m_pStarA, 0).GetTimeSinceLastDetected(), 0.8f);
    m_pShip->GetIChildPtr()->SetParent(m_pStarA);
}

// The immediate path stamps the latest pass, so the well counts as detected until the next pass;
// a second call in the same pass re-reads only the explored state and the owner.
TEST_F(SensorSystemTest, MarkDetectedStampsTheLatestPass)
{
    PassAt(50);
    PlayerOrbitBodyInfo& view = View(m_pPlanet, 3);
    EXPECT_FALSE(view.IsDetected());
    g_TimeSystem.SetGameTime(70, 0.7);
    view.MarkDetected();
    EXPECT_TRUE(view.IsDetected());
    EXPECT_EQ(view.GetLastDetectedFrame(), 50);
    EXPECT_EQ(view.GetLastDetectedPlayerOwnerIndex(), 2);
    SetOwner(*m_pPlanet, 4);
    view.MarkDetected();
    EXPECT_EQ(view.GetLastDetectedPlayerOwnerIndex(), 4);
    PassAt(100);
    EXPECT_FALSE(view.IsDetected());
}

// The entities the renderer may draw are gathered only while the game's frames reach a screen: a
// headless game keeps the list empty through every pass, and a drawn one gathers again on its next
// pass exactly what it gathered before (here what the local player sees: its stars and planet).
TEST_F(SensorSystemTest, OnlyADrawnGameGathersWhatTheRendererMayDraw)
{
    SensorSystem& sensors = m_Galaxy.GetSensorSystem();
    SpatialSystem& spatial = m_Galaxy.GetSpatialSystem();
    PassAt(50);
    const std::vector<Entity*> drawn = Items(sensors.GetPotentiallyVisibleEntities());
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(sensors.IsPotentiallyVisible(*m_pStarA));
    const struct
    {
        bool isDrawn;
        bool isListed;
    } passes[] = {{false, false}, {false, false}, {true, true}, {false, false}, {true, true}};
    int tick = 100;
    for (const auto& pass : passes)
    {
        spatial.SetIsDrawn(pass.isDrawn);
        PassAt(tick);
        EXPECT_EQ(Items(sensors.GetPotentiallyVisibleEntities()), pass.isListed ? drawn : std::vector<Entity*>())
            << tick;
        for (Entity* pEntity : drawn)
        {
            EXPECT_EQ(sensors.IsPotentiallyVisible(*pEntity), pass.isListed) << tick;
        }
        tick += SensorSystem::DETECTION_PERIOD;
    }
}

} // namespace
} // namespace Yarv
