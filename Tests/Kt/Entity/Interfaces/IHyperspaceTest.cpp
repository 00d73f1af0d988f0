#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Tests/Kt/Entity/Interfaces/ShipMotionFixture.h"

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

} // namespace
} // namespace Yarv
