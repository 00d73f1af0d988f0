#include "Engine/Core/Core.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Tests/Kt/Entity/Interfaces/ShipMotionFixture.h"

#include <cmath>
#include <cwchar>
#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using ShipPhysicsTest = Testing::ShipMotionTest;
constexpr float LARGEST = IShipPhysics::LARGEST_FLOAT;

// The bool modifiers a test's buffs impose on every entity: a list of names.
const wchar_t* const* g_ActiveModifiers = nullptr;

bool IsModifierActive(const Entity&, const wchar_t* name)
{
    for (const wchar_t* const* pName = g_ActiveModifiers; pName != nullptr && *pName != nullptr; ++pName)
    {
        if (std::wcscmp(*pName, name) == 0)
        {
            return true;
        }
    }
    return false;
}

bool IsFinite(const GalaxyBasis& basis)
{
    return basis.position.SectorPosition.IsFinite() && basis.rotation.GetRow(0).IsFinite() &&
           basis.rotation.GetRow(1).IsFinite() && basis.rotation.GetRow(2).IsFinite();
}

// The frigate accelerates at 40 and decelerates at 50; the capital ship accelerates at 400.
TEST_F(ShipPhysicsTest, StoppingDistanceIsOneAndAHalfSpeedSquaredOverTheAcceleration)
{
    const IShipPhysics& frigate = Physics(CreateShip(L"TestFrigate"));
    const IShipPhysics& capital = Physics(CreateShip(L"TestCapitalShip"));
    EXPECT_FLOAT_EQ(frigate.GetStoppingDistance(20.0f), 15.0f);
    EXPECT_FLOAT_EQ(frigate.GetStoppingDistance(100.0f), 375.0f);
    EXPECT_EQ(frigate.GetStoppingDistance(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(capital.GetStoppingDistance(40.0f), 6.0f);

    const struct
    {
        float speed;
        float endSpeed;
        float distance;
        bool shouldBrake;
    } cases[] = {
        {50.0f, 0.0f, 25.0f, true},   // 75 units needed
        {50.0f, 0.0f, 80.0f, false},  //
        {50.0f, 10.0f, 48.0f, true},  // 40 to lose: exactly 48 units
        {50.0f, 10.0f, 48.5f, false}, //
        {50.0f, 60.0f, 1.0f, false},  // slower than the end speed
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(frigate.ShouldBrake(c.speed, c.endSpeed, c.distance), c.shouldBrake)
            << c.speed << " to " << c.endSpeed << " in " << c.distance;
    }
    EXPECT_NEAR(frigate.GetTimeToRotate(30.0f * MathConst::Pi() / 180.0f), std::sqrt(2.0f), 1e-5f);
}

// Speeds, accelerations and distances that the data can make zero give defined answers: the limits
// of the formulas, never a NaN.
TEST_F(ShipPhysicsTest, ZeroLimitsGiveTheFormulasLimits)
{
    // A space mine's definition holds no physics block yet: no limit is above 0.
    IShipPhysics& mine = Physics(m_Galaxy.CreateEntity(EntityDefName(L"TestSpaceMine")));
    EXPECT_EQ(mine.GetStoppingDistance(5.0f), LARGEST);
    EXPECT_EQ(mine.GetStoppingDistance(0.0f), 0.0f);
    EXPECT_TRUE(mine.ShouldBrake(5.0f, 0.0f, 1000000.0f));
    EXPECT_EQ(mine.GetTimeToRotate(1.0f), LARGEST);
    EXPECT_EQ(mine.GetTimeToRotate(0.0f), 0.0f);
    EXPECT_EQ(mine.GetTimeToReachPosition(GalaxyPosition(3, 0, 0, Vector3())), LARGEST);
    EXPECT_FALSE(IShipPhysics::CanEntityMove(mine.GetOwner()));
    EXPECT_TRUE(IShipPhysics::CanEntityMove(CreateShip(L"TestFrigate")));

    // It is told to go, but cannot: it stays, sound.
    GalaxyBasis basis = BasisAt(Vector3(500.0f, 500.0f, 500.0f));
    mine.GoTo(GalaxyPosition(1, 1, 1, Vector3(500.0f, 500.0f, 9000.0f)));
    Fly(*mine.GetOwner(), basis, 20);
    EXPECT_TRUE(IsFinite(basis));
    EXPECT_EQ(basis.position.SectorPosition, Vector3(500.0f, 500.0f, 500.0f));
}

// At rest, facing its destination 1000 units ahead, the frigate gains 4 units a second each step
// (40 x 0.1) to its top speed of 100 in 25 steps, cruises, brakes once the 375 units it needs to stop
// from full speed are left, and comes to rest within a quarter of its radius of the destination.
TEST_F(ShipPhysicsTest, GoToFliesAStraightLineAtTheLimitsAndStopsAtTheDestination)
{
    Entity* const pFrigate = CreateShip(L"TestFrigate");
    IShipPhysics& physics = Physics(pFrigate);
    const Vector3 start(1000.0f, 1000.0f, 1000.0f);
    GalaxyBasis basis = BasisAt(start);
    physics.GoTo(GalaxyPosition(1, 1, 1, start + Vector3(0.0f, 0.0f, 1000.0f)));

    Fly(*pFrigate, basis, 1);
    EXPECT_EQ(physics.GetTurnRadius(), 1.0f) << "a ship at rest turns on the spot";
    EXPECT_EQ(physics.GetShipPhysicsState().TimeForRotation, 0.0f);
    Fly(*pFrigate, basis, 9);
    EXPECT_NEAR(Body(pFrigate).GetLinearVelocity().z, 40.0f, 1e-3f);
    EXPECT_NEAR(Offset(basis, start).z, 22.0f, 1e-2f) << "0.4 x (1 + 2 + ... + 10)";
    Fly(*pFrigate, basis, 15);
    EXPECT_NEAR(Body(pFrigate).GetLinearVelocity().z, 100.0f, 1e-3f);
    EXPECT_NEAR(Offset(basis, start).z, 130.0f, 1e-2f);
    EXPECT_NEAR(Offset(basis, start).x, 0.0f, 1e-3f);
    EXPECT_NEAR(Offset(basis, start).y, 0.0f, 1e-3f);

    // Cruising at 100 until the step that starts 370 units short: 625 or more flown.
    Fly(*pFrigate, basis, 50);
    EXPECT_NEAR(Body(pFrigate).GetLinearVelocity().z, 100.0f, 1e-3f);
    EXPECT_FALSE(physics.GetShipPhysicsState().TimeToStop);
    Fly(*pFrigate, basis, 1);
    EXPECT_TRUE(physics.GetShipPhysicsState().TimeToStop);
    EXPECT_NEAR(Body(pFrigate).GetLinearVelocity().z, 96.0f, 1e-3f);

    int steps = 0;
    while (!physics.IsDone() && steps < 1000)
    {
        Fly(*pFrigate, basis, 1);
        ++steps;
    }
    ASSERT_TRUE(physics.IsDone());
    EXPECT_LT(std::fabs(Offset(basis, start).z - 1000.0f), physics.GetDestinationReachedDistance());
    EXPECT_EQ(physics.GetDestinationReachedDistance(), 25.0f);
    Fly(*pFrigate, basis, 30);
    EXPECT_EQ(Body(pFrigate).GetLinearVelocity(), Vector3(0.0f, 0.0f, 0.0f)) << "done, the brakes hold it";
    EXPECT_NEAR(basis.rotation.GetForward().z, 1.0f, 1e-5f);
}

// A destination behind the ship and within 1.3 of its radii cannot be turned to: the ship slides
// towards it at a tenth of its top speed (300), counting as facing-done at once.
TEST_F(ShipPhysicsTest, AGoToBehindWithinOnePointThreeRadiiStrafesAtATenthOfTopSpeed)
{
    Entity* const pCapital = CreateShip(L"TestCapitalShip");
    IShipPhysics& physics = Physics(pCapital);
    const Vector3 start(2000.0f, 2000.0f, 2000.0f);
    GalaxyBasis basis = BasisAt(start);
    physics.GoTo(GalaxyPosition(1, 1, 1, start - Vector3(0.0f, 0.0f, 120.0f)));
    Fly(*pCapital, basis, 1);
    EXPECT_TRUE(physics.GetShipPhysicsState().DoneAngular);
    EXPECT_NEAR(Body(pCapital).GetLinearVelocity().z, -30.0f, 1e-3f);
    EXPECT_NEAR(Offset(basis, start).z, -3.0f, 1e-3f);
    EXPECT_EQ(basis.rotation, Matrix33()) << "no turn, no bank";

    // Beyond 1.3 radii the same ship turns towards it instead.
    Entity* const pOther = CreateShip(L"TestCapitalShip");
    GalaxyBasis otherBasis = BasisAt(start);
    Physics(pOther).GoTo(GalaxyPosition(1, 1, 1, start - Vector3(0.0f, 0.0f, 140.0f)));
    Fly(*pOther, otherBasis, 1);
    EXPECT_FALSE(Physics(pOther).GetShipPhysicsState().DoneAngular);
    EXPECT_NE(Body(pOther).GetAngularVelocity(), Vector3(0.0f, 0.0f, 0.0f));
}

// The finishing brake of a ship that is done, and the brake of disabled engines, take a speed below
// 1 off in one step as a force of -velocity / dt, without the mass: the frigate of mass 4 at 0.5
// keeps 0.5 - 0.5 / 4 = 0.375. At 20 the brake decelerates at its limit of 50: 20 - 5 = 15.
TEST_F(ShipPhysicsTest, BrakesTakeSlowSpeedWithoutTheMassAndFastSpeedAtTheDecelerationLimit)
{
    const struct
    {
        const wchar_t* modifiers[3];
        float speed;
        bool isFlying;
        float expected;
    } cases[] = {
        {{nullptr}, 0.5f, false, 0.375f},
        {{nullptr}, 20.0f, false, 15.0f},
        {{L"DisableLinearEngines", nullptr}, 0.5f, true, 0.375f},
        {{L"DisableLinearEngines", nullptr}, 20.0f, true, 15.0f},
        {{L"PhaseOut", nullptr}, 0.5f, true, 0.375f},
    };
    MovementContext::SetBuffBoolModifierSource(&IsModifierActive);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.modifiers[0] != nullptr ? "disabled" : "done") << " at " << c.speed);
        g_ActiveModifiers = c.modifiers;
        Entity* const pFrigate = CreateShip(L"TestFrigate");
        GalaxyBasis basis = BasisAt(Vector3(3000.0f, 3000.0f, 3000.0f));
        if (c.isFlying)
        {
            Physics(pFrigate).GoTo(GalaxyPosition(1, 1, 1, Vector3(3000.0f, 3000.0f, 9000.0f)));
        }
        // The velocity follows a set momentum at the next integration: one of no time brings it.
        Body(pFrigate).SetLinearVelocity(Vector3(0.0f, 0.0f, c.speed));
        Body(pFrigate).Integrate(0.0f, basis);
        Fly(*pFrigate, basis, 1);
        EXPECT_FLOAT_EQ(Body(pFrigate).GetLinearVelocity().z, c.expected);
    }
    g_ActiveModifiers = nullptr;
}

// The golden trajectory of a ship drifting at 0.5 with both engines disabled: each step the brake's
// force of -velocity / dt, taken without the mass, removes 1 / mass of the velocity, so the speed
// falls geometrically by (1 - 1 / mass) a step and never reaches 0, and the ship creeps on along its
// heading by 0.05 (1 - 1 / mass) (1 - (1 - 1 / mass)^n) / (1 / mass) in n steps: 0.15 (1 - 0.75^n)
// for the frigate of mass 4 (never 0.15 in all), 49.95 (1 - 0.999^n) for the capital ship of mass
// 1000. The destination off to the side changes nothing, and nothing is drawn from the stream.
TEST_F(ShipPhysicsTest, AShipAtHalfSpeedWithDisabledEnginesDriftsToAStopOnItsGoldenTrajectory)
{
    const struct
    {
        const wchar_t* definition;
        int steps;
        float speed;
        float distance;
    } cases[] = {
        {L"TestFrigate", 1, 0.375f, 0.0375f},
        {L"TestFrigate", 2, 0.28125f, 0.065625f},
        {L"TestFrigate", 5, 0.11865234f, 0.11440430f},
        {L"TestFrigate", 10, 0.028156757f, 0.14155297f},
        {L"TestFrigate", 40, 5.0282926e-6f, 0.14999849f},
        {L"TestCapitalShip", 10, 0.49502244f, 0.49725823f},
        {L"TestCapitalShip", 100, 0.45239607f, 4.7556323f},
    };
    const wchar_t* const disabled[] = {L"DisableLinearEngines", L"DisableAngularEngines", nullptr};
    MovementContext::SetBuffBoolModifierSource(&IsModifierActive);
    g_ActiveModifiers = disabled;
    RandomStream& stream = g_Core.GetDeterministicRandomStream();
    stream.Seed(4711);
    const int32_t seeded = stream.GetState();
    const Vector3 heading(0.6f, 0.0f, 0.8f);
    for (const auto& c : cases)
    {
        Entity* const pShip = CreateShip(c.definition);
        SCOPED_TRACE(testing::Message() << c.steps << " steps of mass " << Body(pShip).GetMass());
        const Vector3 start(8.0f, 8.0f, 8.0f);
        GalaxyBasis basis = BasisAt(start);
        Physics(pShip).GoTo(GalaxyPosition(1, 1, 1, Vector3(9000.0f, 8.0f, 8.0f)));
        Body(pShip).SetLinearVelocity(heading * 0.5f);
        Body(pShip).Integrate(0.0f, basis);
        Fly(*pShip, basis, c.steps);
        const Vector3 velocity = Body(pShip).GetLinearVelocity();
        const Vector3 offset = Offset(basis, start);
        EXPECT_NEAR(velocity.GetLength(), c.speed, c.speed * 1e-5f);
        EXPECT_NEAR(velocity.x / velocity.GetLength(), 0.6f, 1e-5f);
        EXPECT_EQ(velocity.y, 0.0f);
        EXPECT_NEAR(offset.GetLength(), c.distance, 2e-5f);
        EXPECT_NEAR(offset.x, c.distance * 0.6f, 2e-5f);
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_EQ(basis.rotation, Matrix33()) << "no turn with the angular engines disabled";
        EXPECT_FALSE(Physics(pShip).IsDone());
    }
    EXPECT_EQ(stream.GetState(), seeded);
    g_ActiveModifiers = nullptr;
}

// A ship that is done and still is left exactly as it is by its step, which then skips the
// steering, the engines and most of the integration; anything that pushed it or gave it somewhere to
// go since makes the step a full one. The frigate of mass 4, from rest at (8, 8, 8): a velocity of
// 0.5 set by its momentum carries it 0.05 (the finishing brake reads the velocity of before, 0, and
// adds nothing); a force of 8 gives a momentum of 0.8, a velocity of 0.2 and 0.02; a torque of 4
// about up a spin of 0.4 / 4 = 0.1; a spin set by its momentum is taken back whole by the angular
// brake before it turns the ship; an order thrusts at 40 for 4 a second. A collision's displacement
// and a speed restriction leave it settled: it keeps the place it was pushed to.
TEST_F(ShipPhysicsTest, ASettledShipStaysAsItIsUntilSomethingPushesItOrGivesItAnOrder)
{
    enum class Push
    {
        None,
        Displaced,
        Velocity,
        Force,
        Torque,
        Spin,
        Order,
        SpeedRestriction,
    };
    const struct
    {
        const char* name;
        Push push;
        float velocityZ;
        float offsetZ;
        float spinY;
        bool isStillAfter;
    } cases[] = {
        {"at rest", Push::None, 0.0f, 0.0f, 0.0f, true},
        {"displaced by a collision", Push::Displaced, 0.0f, -2.5f, 0.0f, true},
        {"a velocity set", Push::Velocity, 0.5f, 0.05f, 0.0f, false},
        {"a force", Push::Force, 0.2f, 0.02f, 0.0f, false},
        {"a torque", Push::Torque, 0.0f, 0.0f, 0.1f, false},
        {"a spin set", Push::Spin, 0.0f, 0.0f, 0.0f, true},
        {"an order", Push::Order, 4.0f, 0.4f, 0.0f, false},
        {"a speed restriction", Push::SpeedRestriction, 0.0f, 0.0f, 0.0f, true},
    };
    const Vector3 start(8.0f, 8.0f, 8.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entity* const pFrigate = CreateShip(L"TestFrigate");
        IRigidBody& body = Body(pFrigate);
        GalaxyBasis basis = BasisAt(start);
        // Settled some steps first: done, still, level.
        Fly(*pFrigate, basis, 3);
        ASSERT_TRUE(Physics(pFrigate).IsDone());
        ASSERT_TRUE(body.IsStill());
        ASSERT_EQ(Offset(basis, start), Vector3(0.0f, 0.0f, 0.0f));
        switch (c.push)
        {
            case Push::None:
                break;
            case Push::Displaced:
                basis.position = basis.position + Vector3(0.0f, 0.0f, -2.5f);
                break;
            case Push::Velocity:
                body.SetLinearVelocity(Vector3(0.0f, 0.0f, 0.5f));
                break;
            case Push::Force:
                body.AddForce(Vector3(0.0f, 0.0f, 8.0f));
                break;
            case Push::Torque:
                body.AddTorque(Vector3(0.0f, 4.0f, 0.0f));
                break;
            case Push::Spin:
                body.SetAngularVelocity(Vector3(0.0f, 0.5f, 0.0f));
                break;
            case Push::Order:
                Physics(pFrigate).GoTo(GalaxyPosition(1, 1, 1, start + Vector3(0.0f, 0.0f, 1000.0f)));
                break;
            case Push::SpeedRestriction:
                Physics(pFrigate).RestrictMaxSpeedLinear(50.0f);
                break;
        }
        Fly(*pFrigate, basis, 1);
        EXPECT_NEAR(body.GetLinearVelocity().z, c.velocityZ, 1e-5f);
        EXPECT_NEAR(Offset(basis, start).z, c.offsetZ, 1e-5f);
        EXPECT_NEAR(body.GetAngularVelocity().y, c.spinY, 1e-6f);
        EXPECT_EQ(body.IsStill(), c.isStillAfter);
        EXPECT_EQ(body.GetForce(), Vector3(0.0f, 0.0f, 0.0f)) << "cleared after every step";
        EXPECT_EQ(body.GetTorque(), Vector3(0.0f, 0.0f, 0.0f));
    }
}

// Which modifiers leave the engines usable: a flying frigate at rest thrusts only with usable
// linear engines.
TEST_F(ShipPhysicsTest, EngineDisablesAreCancelledByTheirCounterModifiers)
{
    const struct
    {
        const wchar_t* modifiers[3];
        bool isThrusting;
    } cases[] = {
        {{nullptr}, true},
        {{L"PhaseOut", nullptr}, false},
        {{L"PhaseOut", L"CancelPhaseOut", nullptr}, true},
        {{L"DisableLinearEngines", nullptr}, false},
        {{L"DisableLinearEngines", L"ImmuneToNonUltimateDisable", nullptr}, true},
        {{L"DisableAngularEngines", nullptr}, true},
    };
    MovementContext::SetBuffBoolModifierSource(&IsModifierActive);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.modifiers[0] != nullptr ? "with buffs" : "none") << " "
                                        << (c.modifiers[1] != nullptr ? "and a counter" : ""));
        g_ActiveModifiers = c.modifiers;
        Entity* const pFrigate = CreateShip(L"TestFrigate");
        GalaxyBasis basis = BasisAt(Vector3(3000.0f, 3000.0f, 3000.0f));
        Physics(pFrigate).GoTo(GalaxyPosition(1, 1, 1, Vector3(3000.0f, 3000.0f, 9000.0f)));
        Fly(*pFrigate, basis, 1);
        EXPECT_EQ(Body(pFrigate).GetLinearVelocity().z > 0.0f, c.isThrusting);
    }
    g_ActiveModifiers = nullptr;
}

TEST_F(ShipPhysicsTest, DestinationsSetTheirGoalAndOnlyTheRestrictionSurvivesUntilTheNext)
{
    IShipPhysics& physics = Physics(CreateShip(L"TestFrigate"));
    const GalaxyPosition there(2, 2, 2, Vector3(10.0f, 20.0f, 30.0f));
    EXPECT_TRUE(physics.IsDone());
    EXPECT_EQ(physics.GetDestinationGoal(), DestinationGoal::None);

    physics.GoTo(there);
    physics.RestrictMaxSpeedLinear(60.0f);
    EXPECT_FALSE(physics.IsDone());
    EXPECT_TRUE(physics.GetShipPhysicsState().RestrictMaxSpeedLinear);
    EXPECT_EQ(physics.GetDesiredEndSpeed(), 0.0f);

    physics.GoToAtSpeed(there, 7.0f);
    EXPECT_FALSE(physics.GetShipPhysicsState().RestrictMaxSpeedLinear);
    EXPECT_EQ(physics.GetDesiredEndSpeed(), 7.0f);
    physics.GoThrough(there);
    EXPECT_EQ(physics.GetDesiredEndSpeed(), LARGEST);

    physics.RestrictMaxSpeedLinear(60.0f);
    physics.Face(Vector3(1.0f, 0.0f, 0.0f), 0.1f);
    EXPECT_FALSE(physics.GetShipPhysicsState().RestrictMaxSpeedLinear);
    EXPECT_TRUE(physics.GetShipPhysicsState().DoneLinear);
    EXPECT_FALSE(physics.GetShipPhysicsState().DoneAngular);

    physics.SetAtRest();
    EXPECT_TRUE(physics.IsDone());
    EXPECT_EQ(physics.GetDestinationGoal(), DestinationGoal::None);

    Testing::ExpectedReports reports;
    physics.GoToAtSpeed(there, -1.0f);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"state.m_speed >= 0.f"}));
}

// A restricted frigate cruises at the restriction, not at its top speed.
TEST_F(ShipPhysicsTest, ASpeedRestrictionCapsTheCruise)
{
    Entity* const pFrigate = CreateShip(L"TestFrigate");
    GalaxyBasis basis = BasisAt(Vector3(1000.0f, 1000.0f, 1000.0f));
    Physics(pFrigate).GoTo(GalaxyPosition(1, 1, 1, Vector3(1000.0f, 1000.0f, 20000.0f)));
    Physics(pFrigate).RestrictMaxSpeedLinear(60.0f);
    Fly(*pFrigate, basis, 40);
    EXPECT_NEAR(Body(pFrigate).GetLinearVelocity().z, 60.0f, 1e-3f);
}

// A fighter at rest first accelerates straight ahead (here 100 a second squared: 10 a step), then
// flies straight at its destination; within twice its radius it is there at once.
TEST_F(ShipPhysicsTest, AFighterStartsStraightAheadAndCountsAsThereWithinTwiceItsRadius)
{
    Entity* const pFighter = CreateShip(L"TestFighter");
    IShipPhysics& physics = Physics(pFighter);
    EXPECT_EQ(physics.GetDestinationReachedDistance(), 200.0f);
    const Vector3 start(4000.0f, 4000.0f, 4000.0f);
    GalaxyBasis basis = BasisAt(start);
    physics.GoTo(GalaxyPosition(1, 1, 1, start + Vector3(0.0f, 0.0f, 5000.0f)));
    Fly(*pFighter, basis, 1);
    EXPECT_NEAR(Body(pFighter).GetLinearVelocity().z, 10.0f, 1e-4f);
    Fly(*pFighter, basis, 2);
    EXPECT_NEAR(Body(pFighter).GetLinearVelocity().z, 30.0f, 1e-3f);

    physics.GoTo(GalaxyPosition(1, 1, 1, start + Vector3(0.0f, 150.0f, 0.0f)));
    Fly(*pFighter, basis, 1);
    EXPECT_TRUE(physics.IsDone());
}

// A fighter flying +z at 200 with its destination 1000 to its right (+x) turns on the circle through
// the destination: radius 500, cornering speed sqrt(500 * 100) = 223.6, so one step adds 10 ahead and
// 10 inwards, and the turn centre lies 200^2 / 100 = 400 to the right. It then reaches the destination
// within about half that circle (1571 long) at some 220 a second: 7 seconds, not an endless flip.
TEST_F(ShipPhysicsTest, AFighterTurnsTowardsADestinationBesideItAndReachesIt)
{
    Entity* const pFighter = CreateShip(L"TestFighter");
    IShipPhysics& physics = Physics(pFighter);
    const Vector3 start(4000.0f, 4000.0f, 4000.0f);
    GalaxyBasis basis = BasisAt(start);
    Body(pFighter).SetLinearVelocity(Vector3(0.0f, 0.0f, 200.0f));
    Body(pFighter).Integrate(0.0f, basis);
    physics.GoTo(GalaxyPosition(1, 1, 1, start + Vector3(1000.0f, 0.0f, 0.0f)));
    Fly(*pFighter, basis, 1);
    const Vector3 velocity = Body(pFighter).GetLinearVelocity();
    EXPECT_NEAR(velocity.x, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(velocity.z, 210.0f, 1e-3f);
    const Vector3 centre =
        GalaxyPosition::Difference(GalaxyPosition(1, 1, 1, start), physics.GetShipPhysicsState().fighterTurnCenter);
    EXPECT_NEAR(centre.x, 400.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-2f);

    int steps = 1;
    for (; steps < 100 && !physics.IsDone(); ++steps)
    {
        Fly(*pFighter, basis, 1);
    }
    EXPECT_TRUE(physics.IsDone());
    EXPECT_LT(steps, 80);
}

// Once, when a ship dies: its velocity is kept at 50 to 70 percent per axis, its spin at 5 to 15
// percent about x and y and a new roll about z, all drawn from the simulation's stream.
TEST_F(ShipPhysicsTest, TheDeathTumbleSlowsTheShipAndDrawsFromTheSimulationStream)
{
    Entity* const pFrigate = CreateShip(L"TestFrigate");
    GalaxyBasis basis = BasisAt(Vector3(100.0f, 100.0f, 100.0f));
    Body(pFrigate).SetLinearVelocity(Vector3(100.0f, -50.0f, 30.0f));
    Body(pFrigate).SetAngularVelocity(Vector3(1.0f, 2.0f, 3.0f));
    Body(pFrigate).Integrate(DT, basis);
    RandomStream& stream = g_Core.GetDeterministicRandomStream();
    stream.Seed(99);
    Physics(pFrigate).StartDeathTumble();
    const int32_t afterTumble = stream.GetState();
    Body(pFrigate).Integrate(DT, basis);
    const Vector3 velocity = Body(pFrigate).GetLinearVelocity();
    EXPECT_GE(velocity.x, 50.0f);
    EXPECT_LE(velocity.x, 70.0f);
    EXPECT_LE(velocity.y, -25.0f);
    EXPECT_GE(velocity.y, -35.0f);
    const Vector3 spin = Body(pFrigate).GetAngularVelocity();
    EXPECT_GE(spin.x, 0.05f);
    EXPECT_LE(spin.x, 0.15f);
    // k = max(|v|, 100 / 3) = |v|: the roll is within a quarter of |v| over the top speed.
    EXPECT_LE(std::fabs(spin.z), 0.25f * std::sqrt(100.0f * 100.0f + 50.0f * 50.0f + 30.0f * 30.0f) / 100.0f);

    // Six draws: a stream that draws six from the same seed ends where the tumble left it.
    stream.Seed(99);
    for (int i = 0; i < 6; ++i)
    {
        stream.GetUnitFloat();
    }
    EXPECT_EQ(stream.GetState(), afterTumble);
}

} // namespace
} // namespace Yarv
