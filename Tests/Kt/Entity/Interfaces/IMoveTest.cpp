#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

namespace Yarv
{
namespace
{

class IMoveTest : public Testing::MovementTest
{
protected:
    IMove& Move(Entity* pShip) { return *pShip->GetIMovePtr(); }
};

// The game events of a started game whose local player is player 0.
class StartedGameEvents : public GameEventGameEnvironment
{
public:
    int32_t GetLocalPlayerIndex() const override { return 0; }
    bool IsSimulationStarted() const override { return true; }
};

// A go-to leg with a tolerance of 500 that accepts a nearer stop completes as soon as the ship is
// nearer than 500 to its target, before the ship has stopped; one that does not accept it waits
// for the ship physics to report the 500 point reached.
TEST_F(IMoveTest, AToleranceLegAcceptingACloserStopCompletesInsideTheTolerance)
{
    struct Case
    {
        float distance;
        bool acceptCloser;
        bool isDone;
    };
    const Case cases[] = {
        {499.0f, true, true},
        {500.0f, true, false},
        {501.0f, true, false},
        {499.0f, false, false},
    };
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pTarget = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(5000.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << (c.acceptCloser ? " accepting" : " not accepting"));
        Entity* const pShip =
            CreateShip(L"CapitalShip_Halden_Battleship", 0, pWell, Vector3(5000.0f + c.distance, 0.0f, 0.0f));
        Move(pShip).MoveToTarget(false, pTarget, c.acceptCloser, 500.0f);
        Move(pShip).Update();
        EXPECT_EQ(Move(pShip).IsSegmentListEmpty(), c.isDone);
        GetGalaxy().ReleaseEntity(pShip);
        GetGalaxy().FlushReleasedEntities();
    }
}

// A chase never completes by itself; stopping ends it.
TEST_F(IMoveTest, AFollowingLegOnlyEndsWhenStopped)
{
    Entity* const pWell = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pTarget = CreateShip(L"Frigate_Halden_Light", 0, pWell, Vector3(5000.0f, 0.0f, 0.0f));
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, pWell, Vector3(5100.0f, 0.0f, 0.0f));
    Move(pShip).MoveToTarget(true, pTarget, true, 500.0f);
    Move(pShip).Update();
    EXPECT_TRUE(Move(pShip).IsFollowing());
    Move(pShip).Stop();
    EXPECT_TRUE(Move(pShip).IsSegmentListEmpty());
}

// Three wells in a row: a move to the third plans the route well by well. The first update puts a
// leg to the middle well in front; that leg, once current, expands into the exit from the ship's
// well, the turn to the jump direction and the jump, in that order, ahead of the legs it serves.
TEST_F(IMoveTest, ATargetTwoWellsAwayIsReachedWellByWell)
{
    Entity* const pA = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pB = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
    Entity* const pC = CreateWell(L"Planet_Ferrous", Vector3(200000.0f, 0.0f, 0.0f));
    Connect(pA, pB);
    Connect(pB, pC);
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, pA, Vector3(3000.0f, 0.0f, 0.0f));

    Move(pShip).MoveToTarget(false, pC, true, 500.0f);
    ASSERT_EQ(SegmentKinds(pShip), (std::vector<std::wstring>{L"m_goToPosition", L"m_goToPosition"}));
    EXPECT_EQ(Move(pShip).GetCurrentMoveSegment()->m_target, pB);
    EXPECT_EQ(Move(pShip).GetCurrentMoveSegment()->m_tolerance, Move(pShip).GetReachDistance(pB));

    Move(pShip).Update();
    EXPECT_EQ(SegmentKinds(pShip),
              (std::vector<std::wstring>{L"m_exitGravityWell", L"m_rotateToCharge", L"m_hyperspaceToPosition",
                                         L"m_goToPosition", L"m_goToPosition"}));
    const IMove::MoveSegment& exit = *Move(pShip).GetCurrentMoveSegment();
    EXPECT_EQ(exit.m_target, pA);
    EXPECT_EQ(exit.m_hyperspaceTarget, pB);
    EXPECT_EQ(Move(pShip).GetHyperspaceSegment()->m_hyperspaceTarget, pB);
    EXPECT_EQ(Move(pShip).GetHyperspaceSegment()->m_hyperspaceSource, pA);
}

// A target no route reaches is not a valid move target: the status names the missing route, and
// when the local player asks for messages it hears why, by the path finder's reason.
TEST_F(IMoveTest, AnUnreachableTargetReportsWhyThereIsNoPath)
{
    struct Case
    {
        const char* name;
        bool isConnected;
        bool isExplored;
        GameEventType::Enum event;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"no lane", false, true, GameEventType::NoValidPath, L"No route leads there."},
        {"unexplored", true, false, GameEventType::NoValidPathObserved, L"No known route leads there."},
    };
    StartedGameEvents environment;
    GameEventSystem events(environment);
    events.LoadData();
    GetGalaxy().GetPlayerSystem().SetGameEventSystem(&events);
    int x = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        x += 300000;
        Entity* const pHome = CreateWell(L"Planet_Barren", Vector3(static_cast<float>(x), 0.0f, 0.0f));
        Entity* const pFar = CreateWell(L"Planet_Desert", Vector3(static_cast<float>(x) + 100000.0f, 0.0f, 0.0f));
        if (c.isConnected)
        {
            Connect(pHome, pFar);
        }
        if (!c.isExplored)
        {
            pHome->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(false);
            pFar->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(false);
        }
        Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, pHome, Vector3(3000.0f, 0.0f, 0.0f));
        events.Reset();
        EXPECT_EQ(Move(pShip).GetMoveTargetStatus(pFar, false, true), IMove::MOVE_TARGET_NO_ROUTE);
        EXPECT_EQ(events.GetNewestEvent(), nullptr) << "no message unless asked";
        EXPECT_EQ(Move(pShip).GetMoveTargetStatus(pFar, true, true), IMove::MOVE_TARGET_NO_ROUTE);
        const GameEvent* const pEvent = events.GetNewestEvent();
        ASSERT_NE(pEvent, nullptr);
        EXPECT_EQ(pEvent->type, c.event);
        EXPECT_STREQ(pEvent->contextString.GetText(), c.text);

        // An order to it moves nothing.
        pShip->GetIOrderPtr()->PushMoveToleranceOrder(pFar, 500.0f, IOrder::ClearAndLeaveFormation);
        EXPECT_TRUE(Move(pShip).IsSegmentListEmpty());
    }
    GetGalaxy().GetPlayerSystem().SetGameEventSystem(nullptr);
}

// An exit leg flies to where it ends now: the ship physics goal is the leg's destination seen
// from where the ship stands at each update, bit for bit, and it moves with the ship's bearing
// from the well's centre rather than staying where the leg first put it.
TEST_F(IMoveTest, AnExitLegAimsAtItsExitPointFromWhereTheShipStandsNow)
{
    Entity* const pA = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pB = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
    Connect(pA, pB);
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, pA, Vector3(3000.0f, 0.0f, 0.0f));
    Move(pShip).ExitGravityWell(pA, pB);
    const IShipPhysics& physics = *pShip->GetIShipPhysicsPtr();
    // Towards the jump, across it and away from it: each inside the exit circle, so the leg runs on.
    const Vector3 places[] = {Vector3(3000.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 3000.0f),
                              Vector3(-2000.0f, 0.0f, -2000.0f)};
    Vector3 lastGoal;
    for (const Vector3& place : places)
    {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.z);
        GalaxyBasis basis = ISpatial::GetEntityBasis(pShip);
        basis.position = ISpatial::GetEntityPosition(pA) + place;
        pShip->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        Move(pShip).Update();
        const IMove::MoveSegment* const pExit = Move(pShip).GetCurrentMoveSegment();
        ASSERT_NE(pExit, nullptr);
        ASSERT_TRUE(pExit->m_exitGravityWell);
        const GalaxyPosition expected = IMove::MoveSegment::GetDestinationPosition(*pExit, false);
        const GalaxyPosition& goal = physics.GetDestinationPosition();
        EXPECT_EQ(physics.GetDestinationGoal(), DestinationGoal::GoTo);
        EXPECT_EQ(goal.SectorIndexX, expected.SectorIndexX);
        EXPECT_EQ(goal.SectorIndexY, expected.SectorIndexY);
        EXPECT_EQ(goal.SectorIndexZ, expected.SectorIndexZ);
        EXPECT_EQ(goal.SectorPosition, expected.SectorPosition);
        const Vector3 goalFromWell = GalaxyPosition::Difference(ISpatial::GetEntityPosition(pA), goal);
        EXPECT_GT((goalFromWell - lastGoal).GetLength(), 1000.0f) << "the exit point follows the bearing";
        lastGoal = goalFromWell;
    }
}

// A leg that ends where the ship could stall is ended by the fail-safe 30 seconds of game time
// after the ship first came within 3,000 of its end.
TEST_F(IMoveTest, AnExitLegThatCannotFinishEndsThirtySecondsAfterComingNear)
{
    Entity* const pA = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pB = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
    Connect(pA, pB);
    // The exit point lies on the exit circle (10,800) plus twice the ship's radius: 10,000 out the
    // ship is 800 from it.
    Entity* const pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, pA, Vector3(10000.0f, 0.0f, 0.0f));
    Move(pShip).ExitGravityWell(pA, pB);
    g_TimeSystem.SetGameTime(1000, 10.0);
    Move(pShip).Update();
    ASSERT_TRUE(Move(pShip).IsFailSafeTimerStarted());
    EXPECT_EQ(Move(pShip).GetFailSafeTimerStartTime(), 10.0f);
    g_TimeSystem.SetGameTime(4000, 40.0);
    Move(pShip).Update();
    EXPECT_FALSE(Move(pShip).IsSegmentListEmpty()) << "30 s have passed, not more";
    g_TimeSystem.SetGameTime(4001, 40.01);
    Move(pShip).Update();
    EXPECT_TRUE(Move(pShip).IsSegmentListEmpty());
}

} // namespace
} // namespace Yarv
