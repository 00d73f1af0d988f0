#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/MovementContext.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"
#include "Tests/Kt/Entity/Interfaces/ShipMotionFixture.h"

#include <cwchar>
#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// Two yellow stars 200,000 apart on the x axis (exit radius 15,000, move area 36,000), joined by a
// wormhole, and player 0's frigate in the first.
class HyperspaceTest : public Testing::ShipMotionTest
{
protected:
    void SetUp() override
    {
        ShipMotionTest::SetUp();
        m_pSource = CreateStar(Vector3(10000.0f, 10000.0f, 10000.0f));
        m_pDestination = CreateStar(Vector3(210000.0f, 10000.0f, 10000.0f));
        Connect(m_pSource, m_pDestination, PlanetConnectionType::Wormhole);
        m_pShip = CreateOwned(L"TestFrigate", 0);
        m_pShip->GetIChildPtr()->SetParent(m_pSource);
        m_pShip->GetISpatialModificationPtr()->GetBasis().position =
            ISpatial::GetEntityPosition(m_pSource) + Vector3(300.0f, 0.0f, 0.0f);
    }

    void Step() { Physics(m_pShip).Update(DT, m_pShip->GetISpatialModificationPtr()->GetBasis()); }

    IHyperspace& Hyperspace() { return *m_pShip->GetIHyperspacePtr(); }

    Entity* m_pSource = nullptr;
    Entity* m_pDestination = nullptr;
    Entity* m_pShip = nullptr;
};

// A wormhole transit takes exactly two updates: the first enters it (the ship leaves its well, is
// announced to the destination and stands on its arrival point), the second arrives.
TEST_F(HyperspaceTest, AWormholeTransitTakesExactlyTwoUpdates)
{
    m_pShip->GetIMovePtr()->HyperspaceToPosition(m_pDestination, m_pSource, true, false);
    Hyperspace().BeginHyperspace(IHyperspace::BEGIN_WORMHOLE);
    EXPECT_EQ(Hyperspace().GetState(), IHyperspace::STATE_WORMHOLE_REQUESTED);
    EXPECT_TRUE(IHyperspace::IsInLockedHyperspaceState(m_pShip));
    EXPECT_TRUE(IHyperspace::IsInNormalSpace(m_pShip) == false);

    Step();
    EXPECT_EQ(Hyperspace().GetState(), IHyperspace::STATE_WORMHOLE);
    EXPECT_TRUE(m_Galaxy.GetOrbitSystem().GetShipsInHyperspace().Contains(m_pShip));
    EXPECT_EQ(m_pShip->GetIChildPtr()->GetParent(), nullptr);
    EXPECT_TRUE(m_pDestination->GetIOrbitBodyPtr()->GetIncomingHyperspacers().Contains(m_pShip));
    // Neither well explored: the ship arrives on the destination's exit circle on the source's side.
    const Vector3 fromDestination =
        GalaxyPosition::Difference(ISpatial::GetEntityPosition(m_pDestination), ISpatial::GetEntityPosition(m_pShip));
    EXPECT_NEAR(fromDestination.x, -15000.0f, 1e-2f);
    EXPECT_NEAR(fromDestination.y, 0.0f, 1e-3f);
    EXPECT_EQ(IHyperspace::GetEntityOrbitBodyForObserver(m_pShip, nullptr, true), m_pDestination);

    Step();
    EXPECT_EQ(Hyperspace().GetState(), IHyperspace::STATE_NONE);
    EXPECT_EQ(m_pShip->GetIChildPtr()->GetParent(), m_pDestination);
    EXPECT_FALSE(m_Galaxy.GetOrbitSystem().GetShipsInHyperspace().Contains(m_pShip));
    EXPECT_FALSE(m_pDestination->GetIOrbitBodyPtr()->GetIncomingHyperspacers().Contains(m_pShip));
    EXPECT_TRUE(m_pDestination->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->IsExplored());
}

// The owner of a ship that goes through a wormhole to another star remembers both: it has
// travelled between stars from the moment the ship leaves, and knows the wormhole once it is
// through. Another player learns nothing.
TEST_F(HyperspaceTest, AWormholeTransitToAnotherStarIsRememberedByTheShipsOwner)
{
    IPlayer& owner = *m_Galaxy.GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
    const IPlayer& other = *m_Galaxy.GetPlayerSystem().GetNormalPlayer(1)->GetIPlayerPtr();
    Entity* const pConnection = m_pSource->GetIOrbitBodyPtr()->GetWormholeConnection();
    ASSERT_NE(pConnection, nullptr);
    EXPECT_FALSE(owner.HasTravelledStarLane());
    EXPECT_FALSE(owner.HasTravelledWormHoleConnection(pConnection));

    m_pShip->GetIMovePtr()->HyperspaceToPosition(m_pDestination, m_pSource, true, false);
    Hyperspace().BeginHyperspace(IHyperspace::BEGIN_WORMHOLE);
    Step();
    EXPECT_TRUE(owner.HasTravelledStarLane());
    EXPECT_FALSE(owner.HasTravelledWormHoleConnection(pConnection));
    Step();
    ASSERT_EQ(Hyperspace().GetState(), IHyperspace::STATE_NONE);
    EXPECT_TRUE(owner.HasTravelledWormHoleConnection(pConnection));
    EXPECT_EQ(owner.GetTravelledWormHoleConnections().Size(), 1);
    EXPECT_FALSE(other.HasTravelledStarLane());
    EXPECT_FALSE(other.HasTravelledWormHoleConnection(pConnection));
}

// A ship's antimatter (and its hull and shields) mends in normal space only: not from the moment
// its jump is under way until it has arrived.
TEST_F(HyperspaceTest, AShipRegeneratesInNormalSpaceOnlyNotInTransit)
{
    const IAntiMatterPool& pool = *m_pShip->GetIAntiMatterPoolPtr();
    EXPECT_TRUE(pool.CanRegenerateNow());
    m_pShip->GetIMovePtr()->HyperspaceToPosition(m_pDestination, m_pSource, true, false);
    Hyperspace().BeginHyperspace(IHyperspace::BEGIN_WORMHOLE);
    EXPECT_FALSE(pool.CanRegenerateNow());
    Step();
    EXPECT_FALSE(pool.CanRegenerateNow());
    Step();
    EXPECT_EQ(Hyperspace().GetState(), IHyperspace::STATE_NONE);
    EXPECT_TRUE(pool.CanRegenerateNow());
}

// A ship that dies in transit ends its jump where it is, and its engines give out into a tumble.
TEST_F(HyperspaceTest, AShipThatDiesInTransitEndsItsJumpAndTumbles)
{
    m_pShip->GetIMovePtr()->HyperspaceToPosition(m_pDestination, m_pSource, true, false);
    Hyperspace().BeginHyperspace(IHyperspace::BEGIN_WORMHOLE);
    Step();
    ASSERT_EQ(Hyperspace().GetState(), IHyperspace::STATE_WORMHOLE);
    EXPECT_EQ(Body(m_pShip).GetAngularMomentum().GetLength(), 0.0f);

    m_pShip->GetIDamagePtr()->Kill(false);
    EXPECT_EQ(Hyperspace().GetState(), IHyperspace::STATE_NONE);
    EXPECT_GT(Body(m_pShip).GetAngularMomentum().GetLength(), 0.0f);
}

// Where a ship in transit counts: in its destination for its own player, and for another player
// only when the destination is where that player's observer is.
TEST_F(HyperspaceTest, AShipInTransitCountsInItsDestinationForObserversThatMaySeeIt)
{
    m_pShip->GetIMovePtr()->HyperspaceToPosition(m_pDestination, m_pSource, true, false);
    Hyperspace().BeginHyperspace(IHyperspace::BEGIN_WORMHOLE);
    Step();
    Entity* const pOwnObserver = CreateOwned(L"TestFrigate", 0);
    Entity* const pOtherHere = CreateOwned(L"TestFrigate", 1);
    Entity* const pOtherThere = CreateOwned(L"TestFrigate", 1);
    pOtherHere->GetIChildPtr()->SetParent(m_pSource);
    pOtherThere->GetIChildPtr()->SetParent(m_pDestination);
    EXPECT_EQ(IHyperspace::GetEntityOrbitBodyForObserver(m_pShip, pOwnObserver, false), m_pDestination);
    EXPECT_EQ(IHyperspace::GetEntityOrbitBodyForObserver(m_pShip, pOtherHere, false), nullptr);
    EXPECT_EQ(IHyperspace::GetEntityOrbitBodyForObserver(m_pShip, pOtherThere, false), m_pDestination);
    EXPECT_EQ(IHyperspace::GetEntityOrbitBodyForObserver(m_pDestination, pOtherHere, false), m_pDestination);
    // An enemy that sees the ship cannot order a move to it while it cannot follow the jump.
    PlayerAt(1).AddDetectedShip(*m_pShip);
    const int hereStatus = pOtherHere->GetIMovePtr()->GetMoveTargetStatus(m_pShip, false, true);
    const int thereStatus = pOtherThere->GetIMovePtr()->GetMoveTargetStatus(m_pShip, false, true);
    EXPECT_EQ(hereStatus, IMove::MOVE_TARGET_UNKNOWN_DESTINATION);
    EXPECT_NE(thereStatus, IMove::MOVE_TARGET_UNKNOWN_DESTINATION);
}

// The jump's geometry, with "jumpAngle" 35 degrees: a start inside the cone leaves straight out on
// its own bearing at the exit radius plus twice the ship's radius (15,200); a start beside it leaves
// at the cone's edge on its side; a start already beyond the exit radius leaves where it is.
TEST_F(HyperspaceTest, DeparturesLeaveWithinTheJumpCone)
{
    IHyperspace& hyperspace = Hyperspace();
    const GalaxyPosition& center = ISpatial::GetEntityPosition(m_pSource);
    const struct
    {
        Vector3 from;
        Vector3 expected;
    } cases[] = {
        {Vector3(300.0f, 50.0f, 0.0f), Vector3(15200.0f, 50.0f, 0.0f)},
        {Vector3(0.0f, 0.0f, 1000.0f), Vector3(15200.0f * 0.81915206f, 0.0f, 15200.0f * 0.57357644f)},
        {Vector3(0.0f, 0.0f, -1000.0f), Vector3(15200.0f * 0.81915206f, 0.0f, -15200.0f * 0.57357644f)},
        {Vector3(16000.0f, 0.0f, 0.0f), Vector3(16000.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        const GalaxyPosition departure =
            hyperspace.GetDeparturePoint(m_pSource, m_pDestination, center + c.from, false);
        const Vector3 offset = GalaxyPosition::Difference(center, departure);
        EXPECT_NEAR(offset.x, c.expected.x, 0.05f) << c.from.x << " " << c.from.z;
        EXPECT_NEAR(offset.y, c.expected.y, 0.05f) << c.from.x << " " << c.from.z;
        EXPECT_NEAR(offset.z, c.expected.z, 0.05f) << c.from.x << " " << c.from.z;
    }
    EXPECT_TRUE(hyperspace.IsWithinJumpAngle(m_pSource, center + Vector3(1000.0f, 0.0f, 600.0f), m_pDestination));
    EXPECT_FALSE(hyperspace.IsWithinJumpAngle(m_pSource, center + Vector3(1000.0f, 0.0f, 800.0f), m_pDestination));
    EXPECT_TRUE(hyperspace.IsInJumpRange(m_pSource, center + Vector3(14900.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(hyperspace.IsInJumpRange(m_pSource, center + Vector3(14800.0f, 0.0f, 0.0f)));
}

// The departure point's working-out tells an exit leg whether the ship may jump from where it
// starts: the range and angle tests' own answer, at the edges of both as well.
TEST_F(HyperspaceTest, ADepartureTellsWhetherItsStartMayJump)
{
    IHyperspace& hyperspace = Hyperspace();
    const GalaxyPosition& center = ISpatial::GetEntityPosition(m_pSource);
    const struct
    {
        Vector3 from;
        const Entity* pDestination;
        bool mayJump;
    } cases[] = {
        {Vector3(300.0f, 50.0f, 0.0f), m_pDestination, false},      // in the cone, short of the range
        {Vector3(14900.0f, 0.0f, 0.0f), m_pDestination, true},      // in the cone, just in range
        {Vector3(14800.0f, 0.0f, 0.0f), m_pDestination, false},     // in the cone, just short
        {Vector3(16000.0f, 0.0f, 11000.0f), m_pDestination, true},  // beyond the range, in the cone
        {Vector3(16000.0f, 0.0f, 12000.0f), m_pDestination, false}, // beyond the range, beside it
        {Vector3(0.0f, 0.0f, -16000.0f), m_pDestination, false},    // beyond the range, far beside
        {Vector3(16000.0f, 0.0f, 0.0f), nullptr, false},            // no destination
    };
    for (const auto& c : cases)
    {
        const GalaxyPosition from = center + c.from;
        DepartureFacts facts;
        hyperspace.GetDeparturePoint(m_pSource, c.pDestination, from, false, &facts);
        EXPECT_TRUE(facts.isKnown);
        EXPECT_EQ(facts.mayJump, c.mayJump) << c.from.x << " " << c.from.z;
        EXPECT_EQ(facts.mayJump, hyperspace.IsInJumpRange(m_pSource, from) &&
                                     hyperspace.IsWithinJumpAngle(m_pSource, from, c.pDestination))
            << c.from.x << " " << c.from.z;
    }
}

// The buff that blocks phase jumps, on every entity while it is on.
bool g_IsPhaseJumpDisabled = false;

bool IsPhaseJumpDisabledByBuff(const Entity&, const wchar_t* name)
{
    return g_IsPhaseJumpDisabled && std::wcscmp(name, L"DisablePhaseJump") == 0;
}

class HyperspaceGameTest : public Testing::MovementTest
{
protected:
    void TearDown() override
    {
        g_IsPhaseJumpDisabled = false;
        MovementContext::SetBuffBoolModifierSource(nullptr);
        MovementTest::TearDown();
    }
};

// A ship ordered to the next well, charging its jump, is stopped by a buff that disables phase
// jumps: at its next physics step it is back in normal space with no charge, unlocked, and its move
// order stays. Once the buff is gone the same order charges again and carries the ship across.
TEST_F(HyperspaceGameTest, APhaseJumpDisableWhileChargingReturnsTheShipToNormalSpaceWithItsOrdersKept)
{
    Entity* const pHome = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pNext = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
    Connect(pHome, pNext);
    // Beyond the exit circle (10,800), on the line to the next well: it may jump once it has turned.
    Entity* const pShip = CreateShip(L"Frigate_Halden_Light", 0, pHome, Vector3(12000.0f, 0.0f, 0.0f));
    pShip->GetIOrderPtr()->PushMoveToleranceOrder(pNext, 500.0f, IOrder::ClearAndLeaveFormation);
    const IHyperspace& hyperspace = *pShip->GetIHyperspacePtr();
    ASSERT_TRUE(RunUntil([&] { return hyperspace.GetState() == IHyperspace::STATE_CHARGING; }, 3000));
    ASSERT_TRUE(RunUntil([&] { return hyperspace.GetChargeUpTimeProgress() > 0.0f; }, 10));
    const std::vector<OrderType::Enum> orders = OrderTypes(pShip);
    ASSERT_EQ(orders, std::vector<OrderType::Enum>{OrderType::MOVETOLERANCE});
    ASSERT_EQ(pShip->GetIOrderPtr()->GetCurrentOrderSegment()->m_target, pNext);
    ASSERT_TRUE(IHyperspace::IsInLockedHyperspaceState(pShip));

    MovementContext::SetBuffBoolModifierSource(&IsPhaseJumpDisabledByBuff);
    g_IsPhaseJumpDisabled = true;
    ASSERT_TRUE(RunUntil([&] { return hyperspace.GetState() != IHyperspace::STATE_CHARGING; }, 10));
    EXPECT_EQ(hyperspace.GetState(), IHyperspace::STATE_NONE);
    EXPECT_EQ(hyperspace.GetChargeUpTimeProgress(), 0.0f);
    EXPECT_FALSE(IHyperspace::IsInLockedHyperspaceState(pShip));
    EXPECT_EQ(OrderTypes(pShip), orders);
    EXPECT_EQ(pShip->GetIOrderPtr()->GetCurrentOrderSegment()->m_target, pNext);
    EXPECT_EQ(IChild::GetEntityOrbitBody(pShip), pHome);

    g_IsPhaseJumpDisabled = false;
    EXPECT_TRUE(RunUntil([&] { return hyperspace.GetState() == IHyperspace::STATE_CHARGING; }, 1000));
    EXPECT_TRUE(RunUntil([&] { return IChild::GetEntityOrbitBody(pShip) == pNext; }, 20000));
}

// A ship whose jump is refused (phase jumps disabled before it charges) has not flown that leg: it
// waits at its departure point with the jump at the front of its list, planning no new route, for as
// long as the block lasts, and jumps once it is lifted.
TEST_F(HyperspaceGameTest, AShipWhoseJumpIsRefusedWaitsWithoutPlanningItsRouteAgain)
{
    Entity* const pHome = CreateWell(L"Planet_Barren", Vector3());
    Entity* const pNext = CreateWell(L"Planet_Desert", Vector3(100000.0f, 0.0f, 0.0f));
    Connect(pHome, pNext);
    Entity* const pShip = CreateShip(L"Frigate_Halden_Light", 0, pHome, Vector3(12000.0f, 0.0f, 0.0f));
    MovementContext::SetBuffBoolModifierSource(&IsPhaseJumpDisabledByBuff);
    g_IsPhaseJumpDisabled = true;
    pShip->GetIOrderPtr()->PushMoveToleranceOrder(pNext, 500.0f, IOrder::ClearAndLeaveFormation);
    const IMove& move = *pShip->GetIMovePtr();
    const IHyperspace& hyperspace = *pShip->GetIHyperspacePtr();
    const auto isWaitingOnItsJump = [&]
    {
        const IMove::MoveSegment* const pFront = move.GetCurrentMoveSegment();
        return pFront != nullptr && pFront->m_hyperspaceToPosition && !pFront->m_done;
    };
    ASSERT_TRUE(RunUntil(isWaitingOnItsJump, 3000));
    // The jump and the order's own leg behind it; a route planned again would put its legs in front.
    ASSERT_EQ(move.GetSegmentCount(), 2);

    for (int tick = 0; tick < 500; ++tick)
    {
        m_Game.UpdateSimulation();
        ASSERT_TRUE(isWaitingOnItsJump()) << "tick " << tick;
        ASSERT_EQ(move.GetSegmentCount(), 2) << "tick " << tick;
        ASSERT_EQ(hyperspace.GetState(), IHyperspace::STATE_NONE) << "tick " << tick;
        ASSERT_EQ(IChild::GetEntityOrbitBody(pShip), pHome) << "tick " << tick;
    }
    EXPECT_FALSE(IHyperspace::IsInLockedHyperspaceState(pShip));

    g_IsPhaseJumpDisabled = false;
    EXPECT_TRUE(RunUntil([&] { return hyperspace.GetState() == IHyperspace::STATE_CHARGING; }, 100));
    EXPECT_TRUE(RunUntil([&] { return IChild::GetEntityOrbitBody(pShip) == pNext; }, 20000));
}

} // namespace
} // namespace Yarv
