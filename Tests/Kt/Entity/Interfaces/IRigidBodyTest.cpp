#include "Engine/Math/MathConst.h"
#include "Tests/Kt/Entity/Interfaces/ShipMotionFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Yarv
{
namespace
{

using RigidBodyTest = Testing::ShipMotionTest;

// Quarters and halves keep every product exact: the expected positions are the hand-worked ones.
TEST_F(RigidBodyTest, AVelocitySetWithNoForceMovesExactlyVelocityTimesDtAndForcesAddMomentum)
{
    Entity* const pFrigate = CreateShip(L"TestFrigate");
    IRigidBody& body = Body(pFrigate);
    ASSERT_EQ(body.GetMass(), 4.0f);
    GalaxyBasis basis = BasisAt(Vector3(50000.0f, 50000.0f, 50000.0f));
    // Not orthonormal: a rotation that is re-orthonormalised would show it.
    basis.rotation = Matrix33(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1.5f));
    const Matrix33 rotation = basis.rotation;

    body.SetLinearVelocity(Vector3(10.0f, -20.0f, 40.0f));
    EXPECT_EQ(body.GetLinearMomentum(), Vector3(40.0f, -80.0f, 160.0f));
    body.Integrate(0.25f, basis);
    EXPECT_EQ(body.GetLinearVelocity(), Vector3(10.0f, -20.0f, 40.0f));
    EXPECT_EQ(basis.position.SectorPosition, Vector3(50002.5f, 49995.0f, 50010.0f));
    EXPECT_EQ(basis.rotation, rotation) << "no angular velocity, no change to the rotation";

    body.AddForce(Vector3(8.0f, 0.0f, 0.0f));
    body.Integrate(0.5f, basis);
    EXPECT_EQ(body.GetLinearVelocity(), Vector3(11.0f, -20.0f, 40.0f));
    EXPECT_EQ(basis.position.SectorPosition, Vector3(50008.0f, 49985.0f, 50030.0f));
    body.ClearForceAndTorque();
    EXPECT_EQ(body.GetForce(), Vector3(0.0f, 0.0f, 0.0f));

    // An impulse is a change of momentum: 6 over the mass of 4 is 1.5 units a second more.
    body.AddLinearImpulse(Vector3(6.0f, 0.0f, 0.0f));
    body.Integrate(1.0f, basis);
    EXPECT_EQ(body.GetLinearVelocity(), Vector3(12.5f, -20.0f, 40.0f));
}

// The inverse inertia is 1 / mass on the diagonal: a torque of 2 pi on a mass of 4 for one second
// turns the body a quarter turn about the torque's axis, right-handed.
TEST_F(RigidBodyTest, ATorqueTurnsTheBodyAboutItsAxis)
{
    Entity* const pFrigate = CreateShip(L"TestFrigate");
    IRigidBody& body = Body(pFrigate);
    GalaxyBasis basis = BasisAt(Vector3(100.0f, 100.0f, 100.0f));
    body.AddTorque(Vector3(0.0f, MathConst::TwoPi(), 0.0f));
    body.Integrate(1.0f, basis);
    EXPECT_NEAR(body.GetAngularVelocity().y, MathConst::HalfPi(), 1e-6f);
    const Vector3& forward = basis.rotation.GetForward();
    const Vector3& right = basis.rotation.GetCross();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_NEAR(right.z, -1.0f, 1e-5f);
    EXPECT_TRUE(basis.rotation.IsOrthonormal());
    EXPECT_EQ(basis.position.SectorPosition, Vector3(100.0f, 100.0f, 100.0f));
}

// The angular velocity is the momentum through the inverse inertia in the axes the body has at
// this step, also when something other than the integration turned it since the last step: a
// stretched frame makes the world inverse inertia diag(1/4, 1/4, 2.25/4) instead of 1/4 everywhere.
TEST_F(RigidBodyTest, TheAngularVelocityFollowsARotationSetBetweenSteps)
{
    Entity* const pFrigate = CreateShip(L"TestFrigate");
    IRigidBody& body = Body(pFrigate);
    GalaxyBasis basis = BasisAt(Vector3(100.0f, 100.0f, 100.0f));
    body.Integrate(DT, basis);
    EXPECT_EQ(body.GetAngularVelocity(), Vector3(0.0f, 0.0f, 0.0f));

    basis.rotation = Matrix33(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1.5f));
    body.SetAngularVelocity(Vector3(0.0f, 0.0f, 1.0f));
    body.Integrate(DT, basis);
    EXPECT_EQ(body.GetAngularVelocity(), Vector3(0.0f, 0.0f, 2.25f));

    basis.rotation = Matrix33();
    body.Integrate(DT, basis);
    EXPECT_EQ(body.GetAngularVelocity(), Vector3(0.0f, 0.0f, 1.0f));
}

// A definition without mass (a fault of the data, reported when read) gives a body that never
// moves: no division by its mass reaches the position.
TEST_F(RigidBodyTest, ABodyWithoutMassStaysWhereItIs)
{
    Entity* const pStarBase = m_Galaxy.CreateEntity(EntityDefName(L"TestStarBase"));
    IRigidBody& body = Body(pStarBase);
    ASSERT_EQ(body.GetMass(), 0.0f);
    GalaxyBasis basis = BasisAt(Vector3(10.0f, 20.0f, 30.0f));
    body.SetLinearVelocity(Vector3(5.0f, 0.0f, 0.0f));
    body.SetAngularVelocity(Vector3(0.0f, 1.0f, 0.0f));
    body.AddForce(Vector3(100.0f, 0.0f, 0.0f));
    body.AddTorque(Vector3(0.0f, 100.0f, 0.0f));
    body.AddLinearImpulse(Vector3(1.0f, 1.0f, 1.0f));
    body.Integrate(DT, basis);
    EXPECT_EQ(body.GetLinearVelocity(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(body.GetAngularVelocity(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(basis.position.SectorPosition, Vector3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(basis.rotation, Matrix33());
}

// A body at rest, with no force, keeps its place and rotation bit for bit, as the full step would
// keep them; the full step's addition of +0 still turns a -0 coordinate into +0 and its
// normalisation moves a coordinate out of its sector's range, so a rest that skips them must not
// take those places.
TEST_F(RigidBodyTest, AStepAtRestKeepsThePlaceExceptWhereTheFullStepChangesIt)
{
    struct Case
    {
        const char* name;
        Vector3 position;
        int32_t sectorX;
        Vector3 expected;
    };
    const Case cases[] = {
        {"inside the sector", Vector3(0.0f, 50000.0f, 100000.0f), 1, Vector3(0.0f, 50000.0f, 100000.0f)},
        {"-0 becomes +0", Vector3(-0.0f, 5.0f, 5.0f), 1, Vector3(0.0f, 5.0f, 5.0f)},
        {"past the far edge", Vector3(100000.5f, 5.0f, 5.0f), 2, Vector3(0.5f, 5.0f, 5.0f)},
        {"below the near edge", Vector3(-2.0f, 5.0f, 5.0f), 0, Vector3(99998.0f, 5.0f, 5.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* const pFrigate = CreateShip(L"TestFrigate");
        IRigidBody& body = Body(pFrigate);
        ASSERT_TRUE(body.IsStill());
        GalaxyBasis basis = BasisAt(c.position);
        // Not orthonormal: a rotation that is re-orthonormalised would show it.
        basis.rotation = Matrix33(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1.5f));
        const Matrix33 rotation = basis.rotation;
        body.Integrate(DT, basis);
        EXPECT_EQ(basis.position.SectorIndexX, c.sectorX);
        EXPECT_EQ(basis.position.SectorPosition, c.expected);
        EXPECT_FALSE(std::signbit(basis.position.SectorPosition.x));
        EXPECT_EQ(basis.rotation, rotation);
        EXPECT_TRUE(body.IsStill()) << "every velocity and momentum still +0";
    }
}

bool AreSameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

// The short step of a body seen still gives what the full step and the clearing give, bit for bit
// (its place, rotation, velocities, momenta, force and torque), wherever the body stands and however
// it is turned: where the full step would change the place it takes the full step.
TEST_F(RigidBodyTest, AStillBodysShortStepGivesTheFullStepAndClearingsBits)
{
    struct Case
    {
        const char* name;
        Vector3 position;
        Matrix33 rotation;
    };
    const Matrix33 turned(Vector3(0.6f, 0.0f, -0.8f), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.8f, 0.0f, 0.6f));
    const Matrix33 mirrored(Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, -1.5f));
    const Case cases[] = {
        {"inside the sector", Vector3(0.0f, 50000.0f, 100000.0f), Matrix33()},
        {"-0 becomes +0", Vector3(-0.0f, 5.0f, 5.0f), Matrix33()},
        {"past the far edge", Vector3(100000.5f, 5.0f, 5.0f), Matrix33()},
        {"below the near edge", Vector3(-2.0f, 5.0f, 5.0f), turned},
        {"turned", Vector3(5.0f, 5.0f, 5.0f), turned},
        {"mirrored and stretched", Vector3(5.0f, -0.0f, 5.0f), mirrored},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IRigidBody& full = Body(CreateShip(L"TestFrigate"));
        IRigidBody& fast = Body(CreateShip(L"TestFrigate"));
        ASSERT_TRUE(full.IsStill());
        ASSERT_TRUE(fast.IsStill());
        GalaxyBasis fullBasis = BasisAt(c.position);
        fullBasis.rotation = c.rotation;
        GalaxyBasis fastBasis = fullBasis;
        for (int step = 0; step < 2; ++step)
        {
            full.Integrate(DT, fullBasis, full.GetMass());
            full.ClearForceAndTorque();
            fast.IntegrateStillAndClear(DT, fastBasis, fast.GetMass());
        }
        EXPECT_EQ(fastBasis.position.SectorIndexX, fullBasis.position.SectorIndexX);
        EXPECT_TRUE(AreSameBits(fastBasis.position.SectorPosition, fullBasis.position.SectorPosition));
        for (int row = 0; row < 3; ++row)
        {
            EXPECT_TRUE(AreSameBits(fastBasis.rotation.GetRow(row), fullBasis.rotation.GetRow(row))) << row;
        }
        EXPECT_TRUE(AreSameBits(fast.GetLinearVelocity(), full.GetLinearVelocity()));
        EXPECT_TRUE(AreSameBits(fast.GetAngularVelocity(), full.GetAngularVelocity()));
        EXPECT_TRUE(AreSameBits(fast.GetLinearMomentum(), full.GetLinearMomentum()));
        EXPECT_TRUE(AreSameBits(fast.GetAngularMomentum(), full.GetAngularMomentum()));
        EXPECT_TRUE(AreSameBits(fast.GetForce(), full.GetForce()));
        EXPECT_TRUE(AreSameBits(fast.GetTorque(), full.GetTorque()));
        EXPECT_EQ(fast.GetCheckSum().GetValue(), full.GetCheckSum().GetValue());
    }
}

} // namespace
} // namespace Yarv
