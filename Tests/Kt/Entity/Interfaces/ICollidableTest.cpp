#include "Kt/Entity/Interfaces/ICollidable.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbiter.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/DynamicsSystem.h"
#include "Tests/Kt/Entity/Interfaces/ShipMotionFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// Every mesh is the fixture's stand-in of radius 100: ships are spheres of radius 100 in boxes of
// half extent 100; the star takes up half again its mesh, 150.
class CollisionTest : public Testing::ShipMotionTest
{
protected:
    void SetUp() override
    {
        ShipMotionTest::SetUp();
        m_pStar = CreateStar();
    }

    // A ship of the definition in the star's well at the offset from the star, facing +x.
    Entity* Place(const wchar_t* definitionName, const Vector3& offset)
    {
        Entity* const pShip = CreateOwned(definitionName, 0);
        pShip->GetIChildPtr()->SetParent(m_pStar);
        GalaxyBasis& basis = pShip->GetISpatialModificationPtr()->GetBasis();
        basis.position = ISpatial::GetEntityPosition(m_pStar) + offset;
        basis.rotation.SetOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        pShip->GetICollidablePtr()->UpdateVolumes();
        return pShip;
    }

    Vector3 OffsetOf(const Entity* pEntity) const
    {
        return GalaxyPosition::Difference(ISpatial::GetEntityPosition(m_pStar), ISpatial::GetEntityPosition(pEntity));
    }

    static void Resolve(Entity& x, Entity& y)
    {
        Vector3 normal;
        Vector3 push;
        ASSERT_TRUE(ICollidable::TestCollision(x, y, normal, push));
        ICollidable::ResolveCollision(x, y, normal, push);
    }

    // A star base carried round the star by the orbit, 20000 from it (about 349 units a second),
    // and a frigate the distance behind it on its orbit, facing and flying along it at 400, sent to
    // meet it with the tolerance: the ship aims ahead of the base along the orbit, so its path runs
    // through the base. Each chase in its own stretch of the well, the given height above the star.
    struct OrbitChase
    {
        Entity* pBase = nullptr;
        Entity* pShip = nullptr;
        Vector3 along;
    };

    OrbitChase PlaceOrbitChase(float height, float behind, float tolerance)
    {
        OrbitChase chase;
        chase.pBase = Place(L"TestStarBase", Vector3(20000.0f, height, 0.0f));
        chase.pBase->GetIOrbiterPtr()->Update(chase.pBase, 0.5f);
        chase.along = chase.pBase->GetIOrbiterPtr()->GetOrbitVelocity().GetNormalized();
        chase.pShip = Place(L"TestFrigate", OffsetOf(chase.pBase) - chase.along * behind);
        GalaxyBasis& basis = chase.pShip->GetISpatialModificationPtr()->GetBasis();
        basis.rotation.SetOrientation(chase.along, Vector3(0.0f, 1.0f, 0.0f));
        chase.pShip->GetIMovePtr()->MoveToTarget(false, chase.pBase, true, tolerance);
        Body(chase.pShip).SetLinearVelocity(chase.along * 400.0f);
        Body(chase.pShip).Integrate(0.0f, basis);
        return chase;
    }

    Entity* m_pStar = nullptr;
};

// Two ships 190 apart overlap by 10, by sphere and by box alike. Who gives way: both by half when
// both can; a frigate all of it against a capital ship or a star base; a ship locked in its jump
// never when the other can move (and is moved all the same when neither can).
TEST_F(CollisionTest, OverlapsAreResolvedByWhoCanGiveWay)
{
    const struct
    {
        const wchar_t* x;
        const wchar_t* y;
        bool isXLocked;
        float xMove;
        float yMove;
    } cases[] = {
        {L"TestFrigate", L"TestFrigate", false, -5.0f, 5.0f},
        {L"TestCapitalShip", L"TestFrigate", false, 0.0f, 10.0f},
        {L"TestFrigate", L"TestCapitalShip", false, -10.0f, 0.0f},
        {L"TestStarBase", L"TestFrigate", false, 0.0f, 10.0f},
        {L"TestFrigate", L"TestFrigate", true, 0.0f, 10.0f},
        {L"TestFrigate", L"TestStarBase", true, -10.0f, 0.0f},
    };
    float offset = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << Testing::ToNarrow(c.x) << (c.isXLocked ? " locked" : "") << " against "
                                        << Testing::ToNarrow(c.y));
        // Each pair far from the others and from the star.
        offset += 5000.0f;
        Entity* const pX = Place(c.x, Vector3(offset, 0.0f, 0.0f));
        Entity* const pY = Place(c.y, Vector3(offset + 190.0f, 0.0f, 0.0f));
        if (c.isXLocked)
        {
            pX->GetIHyperspacePtr()->SetState(IHyperspace::STATE_CHARGING);
        }
        Vector3 push;
        float depth = 0.0f;
        ASSERT_TRUE(ICollidable::TestBoxOverlap(*pX, *pY, push, depth));
        EXPECT_NEAR(depth, 10.0f, 1e-3f);
        Resolve(*pX, *pY);
        EXPECT_NEAR(OffsetOf(pX).x, offset + c.xMove, 1e-2f);
        EXPECT_NEAR(OffsetOf(pY).x, offset + 190.0f + c.yMove, 1e-2f);
        EXPECT_NEAR(OffsetOf(pX).y, 0.0f, 1e-3f);
        EXPECT_NEAR(OffsetOf(pY).z, 0.0f, 1e-3f);
        if (c.isXLocked)
        {
            pX->GetIHyperspacePtr()->SetState(IHyperspace::STATE_NONE);
        }
    }
}

// A ship overlapping a star (radius 150) is moved by exactly the penetration along the line of
// centres: at 200 on the line (0.6, 0, 0.8) it overlaps by 50 and ends at 250 on that line.
TEST_F(CollisionTest, AShipOverlappingABodyMovesOutAlongTheLineOfCentres)
{
    ASSERT_EQ(m_pStar->GetISpatialPtr()->GetSpatialRadius(), 150.0f);
    Entity* const pFrigate = Place(L"TestFrigate", Vector3(120.0f, 0.0f, 160.0f));
    Vector3 normal;
    Vector3 push;
    ASSERT_TRUE(ICollidable::TestCollision(*pFrigate, *m_pStar, normal, push));
    EXPECT_NEAR(normal.x, 0.6f, 1e-6f);
    EXPECT_NEAR(normal.z, 0.8f, 1e-6f);
    ICollidable::ResolveCollision(*pFrigate, *m_pStar, normal, push);
    EXPECT_NEAR(OffsetOf(pFrigate).x, 150.0f, 1e-3f);
    EXPECT_NEAR(OffsetOf(pFrigate).z, 200.0f, 1e-3f);
    EXPECT_EQ(OffsetOf(m_pStar), Vector3(0.0f, 0.0f, 0.0f));

    // Apart, nothing: 250 is exactly touching (the gap 0 counts), 251 is clear.
    Entity* const pClear = Place(L"TestFrigate", Vector3(0.0f, 0.0f, 251.0f));
    EXPECT_FALSE(ICollidable::TestCollision(*pClear, *m_pStar, normal, push));
}

// The dynamics system's pass resolves the pairs of a bubble: a frigate with a move segment and a
// resting frigate it overlaps part by half each; without any mover there is no bubble and no pair.
TEST_F(CollisionTest, TheCollisionPassPartsTheShipsOfABubble)
{
    Entity* const pMover = Place(L"TestFrigate", Vector3(5000.0f, 0.0f, 0.0f));
    Entity* const pResting = Place(L"TestFrigate", Vector3(5190.0f, 0.0f, 0.0f));
    DynamicsSystem dynamics;
    dynamics.UpdateOrbitBodyCollisions(*m_pStar, false);
    EXPECT_NEAR(OffsetOf(pMover).x, 5000.0f, 1e-3f) << "no mover, no bubble";

    pMover->GetIMovePtr()->FaceDirection(Vector3(1.0f, 0.0f, 0.0f));
    dynamics.UpdateOrbitBodyCollisions(*m_pStar, false);
    EXPECT_NEAR(OffsetOf(pMover).x, 4995.0f, 1e-2f);
    EXPECT_NEAR(OffsetOf(pResting).x, 5195.0f, 1e-2f);
}

// Ships that turned since the last pass are tested with their boxes as they face now: the pass of
// every tick, not only the avoidance pass's, makes anew the boxes of the members it may test.
TEST_F(CollisionTest, TheCollisionPassTestsTheBoxesOfShipsAsTheyFaceNow)
{
    Entity* const pMover = Place(L"TestFrigate", Vector3(5000.0f, 0.0f, 0.0f));
    Entity* const pResting = Place(L"TestFrigate", Vector3(5190.0f, 0.0f, 0.0f));
    pMover->GetIMovePtr()->FaceDirection(Vector3(1.0f, 0.0f, 0.0f));
    for (Entity* const pShip : {pMover, pResting})
    {
        pShip->GetISpatialModificationPtr()->GetBasis().rotation.SetOrientation(Vector3(0.0f, 0.0f, 1.0f),
                                                                                Vector3(0.0f, 1.0f, 0.0f));
    }
    DynamicsSystem dynamics;
    dynamics.UpdateOrbitBodyCollisions(*m_pStar, false);
    for (const Entity* const pShip : {pMover, pResting})
    {
        EXPECT_EQ(pShip->GetICollidablePtr()->GetOrientedBox().m_Orientation.GetForward(), Vector3(0.0f, 0.0f, 1.0f))
            << (pShip == pMover ? "mover" : "resting");
    }
}

// Once a second a ship faster than 1 unit a second looks along its path: the resting frigate 300
// ahead of it on its way to 3000 ahead makes it detour to the side, around the frigate's far edge;
// once the path is clear, the next look ends the detour.
TEST_F(CollisionTest, AShipDetoursAroundWhatLiesOnItsPathUntilThePathIsClear)
{
    Entity* const pMover = Place(L"TestFrigate", Vector3(5000.0f, 0.0f, 0.0f));
    Entity* const pInTheWay = Place(L"TestFrigate", Vector3(5300.0f, 0.0f, 0.0f));
    IMove& move = *pMover->GetIMovePtr();
    move.GoToTargetWithOffset(Vector3(8000.0f, 0.0f, 0.0f), m_pStar);
    ASSERT_FALSE(move.IsOnCollisionSegment());
    GalaxyBasis& basis = pMover->GetISpatialModificationPtr()->GetBasis();
    Body(pMover).SetLinearVelocity(Vector3(100.0f, 0.0f, 0.0f));
    Body(pMover).Integrate(0.0f, basis);

    DynamicsSystem dynamics;
    dynamics.UpdateOrbitBodyCollisions(*m_pStar, true);
    ASSERT_TRUE(move.IsOnCollisionSegment());
    EXPECT_TRUE(pMover->GetICollidablePtr()->IsMarked());
    // Beside the frigate's far side (its centre less the two radii), a reach of 25 + 200 aside.
    const IMove::MoveSegment& detour = *move.GetCurrentMoveSegment();
    EXPECT_EQ(detour.m_collisionTarget, pInTheWay);
    const Vector3 point = GalaxyPosition::Difference(ISpatial::GetEntityPosition(m_pStar),
                                                     IMove::MoveSegment::GetDestinationPosition(detour, false));
    EXPECT_NEAR(point.x, 5100.0f, 1e-2f);
    EXPECT_NEAR(std::abs(point.z), 225.0f, 1e-2f);

    pInTheWay->GetISpatialModificationPtr()->GetBasis().position =
        ISpatial::GetEntityPosition(m_pStar) + Vector3(5300.0f, 0.0f, 4000.0f);
    dynamics.UpdateOrbitBodyCollisions(*m_pStar, true);
    EXPECT_FALSE(move.IsOnCollisionSegment());
    EXPECT_FALSE(pMover->GetICollidablePtr()->IsMarked());
}

// Of several ships on its path, a ship detours around the nearest, and of two as near, around the
// one that joined its bubble first, wherever each stands in the well's list.
TEST_F(CollisionTest, AShipDetoursAroundTheNearestOfTheShipsOnItsPath)
{
    struct Case
    {
        Vector3 first;
        Vector3 second;
        bool isFirstChosen;
    };
    const Case cases[] = {
        {Vector3(5300.0f, 0.0f, 0.0f), Vector3(5250.0f, 0.0f, 0.0f), false},
        {Vector3(5250.0f, 0.0f, 0.0f), Vector3(5300.0f, 0.0f, 0.0f), true},
        {Vector3(5300.0f, 0.0f, 40.0f), Vector3(5300.0f, 0.0f, -40.0f), true},
        {Vector3(5300.0f, 0.0f, -40.0f), Vector3(5300.0f, 0.0f, 40.0f), true},
    };
    // Each case in its own stretch of the well.
    float stretch = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first.x);
        SCOPED_TRACE(c.first.z);
        stretch += 20000.0f;
        const Vector3 offset(0.0f, 0.0f, stretch);
        Entity* const pMover = Place(L"TestFrigate", Vector3(5000.0f, 0.0f, 0.0f) + offset);
        Entity* const pFirst = Place(L"TestFrigate", c.first + offset);
        Entity* const pSecond = Place(L"TestFrigate", c.second + offset);
        IMove& move = *pMover->GetIMovePtr();
        move.GoToTargetWithOffset(Vector3(8000.0f, 0.0f, 0.0f) + offset, m_pStar);
        GalaxyBasis& basis = pMover->GetISpatialModificationPtr()->GetBasis();
        Body(pMover).SetLinearVelocity(Vector3(100.0f, 0.0f, 0.0f));
        Body(pMover).Integrate(0.0f, basis);
        pMover->GetICollidablePtr()->UpdateVolumes();
        ASSERT_TRUE(ICollidable::IsOnCollisionCourse(*pMover, *pFirst));
        ASSERT_TRUE(ICollidable::IsOnCollisionCourse(*pMover, *pSecond));

        // Only the mover moves: the other two keep still.
        DynamicsSystem dynamics;
        dynamics.UpdateOrbitBodyCollisions(*m_pStar, true);
        ASSERT_TRUE(move.IsOnCollisionSegment());
        EXPECT_EQ(move.GetCurrentMoveSegment()->m_collisionTarget, c.isFirstChosen ? pFirst : pSecond);
    }
}

// The nearest ship within the path's sphere but beside the path is passed over for a farther one on
// it. And where a box test would draw from the random stream (a ship standing at the centre of the
// mover's swept box, halfway to its destination), it still draws, once, though a nearer ship on the
// path is the one chosen.
TEST_F(CollisionTest, AShipDetoursAroundTheNearestShipOnItsPathAndEveryBoxTestThatDrawsStillDraws)
{
    struct Case
    {
        const char* name;
        float destination;
        Vector3 nearer;
        Vector3 farther;
        bool isNearerOnCourse;
        int draws;
    };
    const Case cases[] = {
        {"beside the path, then on it", 8000.0f, Vector3(5050.0f, 0.0f, 260.0f), Vector3(5300.0f, 0.0f, 0.0f), false,
         0},
        {"on the path, then at the swept box's centre", 5600.0f, Vector3(5220.0f, 0.0f, 0.0f),
         Vector3(5300.0f, 0.0f, 0.0f), true, 1},
    };
    float stretch = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        stretch += 20000.0f;
        const Vector3 offset(0.0f, 0.0f, stretch);
        Entity* const pMover = Place(L"TestFrigate", Vector3(5000.0f, 0.0f, 0.0f) + offset);
        Entity* const pNearer = Place(L"TestFrigate", c.nearer + offset);
        Entity* const pFarther = Place(L"TestFrigate", c.farther + offset);
        IMove& move = *pMover->GetIMovePtr();
        move.GoToTargetWithOffset(Vector3(c.destination, 0.0f, 0.0f) + offset, m_pStar);
        GalaxyBasis& basis = pMover->GetISpatialModificationPtr()->GetBasis();
        Body(pMover).SetLinearVelocity(Vector3(100.0f, 0.0f, 0.0f));
        Body(pMover).Integrate(0.0f, basis);
        pMover->GetICollidablePtr()->UpdateVolumes();
        ASSERT_EQ(ICollidable::IsOnCollisionCourse(*pMover, *pNearer), c.isNearerOnCourse);

        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        RandomStream expected = stream;
        for (int i = 0; i < c.draws; ++i)
        {
            expected.GetUnitFloat();
        }
        DynamicsSystem dynamics;
        dynamics.UpdateOrbitBodyCollisions(*m_pStar, true);
        EXPECT_EQ(stream.GetState(), expected.GetState());
        ASSERT_TRUE(move.IsOnCollisionSegment());
        EXPECT_EQ(move.GetCurrentMoveSegment()->m_collisionTarget, c.isNearerOnCourse ? pNearer : pFarther);
    }
}

// A ship whose destination lies inside the ship it bumps into stops there when the nearest point
// outside that ship is within its reach (a quarter of its radius), else it detours to that point.
TEST_F(CollisionTest, AShipWhoseDestinationIsInsideTheOtherStopsOrGoesToItsEdge)
{
    Entity* const pMover = Place(L"TestFrigate", Vector3(5000.0f, 0.0f, 0.0f));
    Entity* const pOther = Place(L"TestFrigate", Vector3(5190.0f, 0.0f, 0.0f));
    pMover->GetIMovePtr()->GoToTargetWithOffset(Vector3(5200.0f, 0.0f, 0.0f), m_pStar);
    // The nearest point outside the other on the way to 5200 is 5390: 390 away, beyond the reach.
    ICollidable::ReactToCollision(*pMover, Vector3(-1.0f, 0.0f, 0.0f), *pOther);
    EXPECT_TRUE(pMover->GetIMovePtr()->IsOnCollisionSegment());

    Entity* const pNear = Place(L"TestFrigate", Vector3(9000.0f, 0.0f, 0.0f));
    Entity* const pBig = Place(L"TestFrigate", Vector3(9210.0f, 0.0f, 0.0f));
    // Its destination lies just beyond the near side's point of contact: the edge point is 200 from
    // the big one's centre on the mover's side, within 25 of the mover.
    pNear->GetIMovePtr()->GoToTargetWithOffset(Vector3(9200.0f, 0.0f, 0.0f), m_pStar);
    const GalaxyPosition before = ISpatial::GetEntityPosition(pNear);
    pNear->GetISpatialModificationPtr()->GetBasis().position = before + Vector3(-10.0f, 0.0f, 0.0f);
    ICollidable::ReactToCollision(*pNear, Vector3(-1.0f, 0.0f, 0.0f), *pBig);
    EXPECT_TRUE(pNear->GetIShipPhysicsPtr()->IsDone());
    EXPECT_FALSE(pNear->GetIMovePtr()->IsOnCollisionSegment());
}

// Ahead along the orbit is beyond the base: the chasing ship's destination lies past it. A ship
// whose tolerance touching meets (the two radii, 200, or more) flies on into the base, which is
// how it arrives; one with a smaller tolerance still goes round it, and a ship goes round anything
// else that stands in its way (a frigate at rest 300 ahead, the base far beyond it).
TEST_F(CollisionTest, AShipChasingAnOrbitingStructureGoesRoundItOnlyWhenTouchingItIsNotArriving)
{
    const struct
    {
        const char* name;
        float behind;
        float tolerance;
        bool isFrigateInTheWay;
        bool isDetour;
    } cases[] = {
        {"the two radii", 280.0f, 200.0f, false, false},
        {"wider", 280.0f, 400.0f, false, false},
        {"short of touching", 280.0f, 150.0f, false, true},
        {"the two radii, a frigate in the way", 2000.0f, 200.0f, true, true},
    };
    float height = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        height += 5000.0f;
        const OrbitChase chase = PlaceOrbitChase(height, c.behind, c.tolerance);
        const Vector3 destination = GalaxyPosition::Difference(
            ISpatial::GetEntityPosition(chase.pBase),
            IMove::MoveSegment::GetDestinationPosition(*chase.pShip->GetIMovePtr()->GetCurrentMoveSegment(), false));
        ASSERT_GT(Vector3::GetDot(destination, chase.along), 200.0f) << "the ship aims past the base";
        Entity* const pInTheWay =
            c.isFrigateInTheWay ? Place(L"TestFrigate", OffsetOf(chase.pShip) + chase.along * 300.0f) : nullptr;

        DynamicsSystem dynamics;
        dynamics.UpdateOrbitBodyCollisions(*m_pStar, true);
        const IMove& move = *chase.pShip->GetIMovePtr();
        ASSERT_EQ(move.IsOnCollisionSegment(), c.isDetour);
        if (c.isDetour)
        {
            EXPECT_EQ(move.GetCurrentMoveSegment()->m_collisionTarget, c.isFrigateInTheWay ? pInTheWay : chase.pBase);
        }
        else
        {
            EXPECT_EQ(move.GetCurrentMoveSegment()->m_target, chase.pBase);
        }
    }
}

// A chasing ship that runs into the base is pushed back out to its edge, the base standing firm,
// and keeps to its leg instead of turning aside.
TEST_F(CollisionTest, AShipBumpingIntoTheOrbitingStructureItChasesIsPushedOutAndKeepsItsLeg)
{
    const OrbitChase chase = PlaceOrbitChase(5000.0f, 280.0f, 200.0f);
    const Vector3 base = OffsetOf(chase.pBase);
    chase.pShip->GetISpatialModificationPtr()->GetBasis().position =
        ISpatial::GetEntityPosition(m_pStar) + (base - chase.along * 190.0f);
    DynamicsSystem dynamics;
    dynamics.UpdateOrbitBodyCollisions(*m_pStar, false);
    EXPECT_NEAR(ISpatial::GetDistance(chase.pShip, chase.pBase), 200.0f, 1e-2f);
    EXPECT_EQ(OffsetOf(chase.pBase), base);
    const IMove& move = *chase.pShip->GetIMovePtr();
    EXPECT_FALSE(move.IsOnCollisionSegment());
    EXPECT_EQ(move.GetCurrentMoveSegment()->m_target, chase.pBase);
}

} // namespace
} // namespace Yarv
