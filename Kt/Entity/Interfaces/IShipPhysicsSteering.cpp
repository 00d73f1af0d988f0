// Steering: how a ship that is not done thrusts, turns and banks, and how a fighter flies circles
// through its destination. Part of IShipPhysics's step; every float operation keeps the order of
// the flight rules, so that every machine flies the same path.
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/MovementContext.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

// A circle of 2.5 times the radius the turning rate alone gives: ships turn wider than they could.
constexpr float TURN_RADIUS_HACK_FACTOR = 2.5f;
// Scales the ship's spatial radius. A ship of radius 100 slides sideways only when it is closer
// than 130 to the destination, and only if it also points far away from it and is nearly still or
// not spinning.
constexpr float STRAFE_DISTANCE_FACTOR = 1.3f;
// Share of the top speed used for the sideways slide: a top speed of 50 gives 5.
constexpr float STRAFE_SPEED_FACTOR = 0.1f;
// Caps the circle radius in fighter turning flight, and with it the target speed: at an
// acceleration of 20 that speed is at most sqrt(500 * 20) = 100.
constexpr float LARGEST_FIGHTER_CIRCLE = 500.0f;

// The step's rigid body, which may be missing: its velocities are then zero and forces go nowhere.
Vector3 GetLinearVelocity(const IRigidBody* pBody)
{
    return pBody != nullptr ? pBody->GetLinearVelocity() : Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 GetAngularVelocity(const IRigidBody* pBody)
{
    return pBody != nullptr ? pBody->GetAngularVelocity() : Vector3(0.0f, 0.0f, 0.0f);
}

void AddForce(IRigidBody* pBody, const Vector3& force)
{
    if (pBody != nullptr)
    {
        pBody->AddForce(force);
    }
}

void AddTorque(IRigidBody* pBody, const Vector3& torque)
{
    if (pBody != nullptr)
    {
        pBody->AddTorque(torque);
    }
}

Matrix33 GetOrientation(const Vector3& forward, const Vector3& up)
{
    Matrix33 orientation;
    orientation.SetOrientation(forward, up);
    return orientation;
}

// Works on a copy, because ClampLength changes the vector it is called on.
Vector3 GetClampedLength(const Vector3& vector, float maxLength)
{
    Vector3 clamped = vector;
    clamped.ClampLength(maxLength);
    return clamped;
}

} // namespace

// Measures the flight, picks a target velocity, banks, then turns. Thrust and turning go to the
// rigid body as force and torque, while the bank is written straight into basis.rotation. Section
// 7 also runs when section 1 skips the rest, so a finished ship is still braked. The step divides
// by dt, so dt must not be zero.
void IShipPhysics::SteerShip(float dt, GalaxyBasis& basis, bool isLinearUsable, bool isAngularUsable,
                             const StepBody& body)
{
    Entity& owner = *GetOwner();
    State& state = m_ShipPhysicsState;
    const IShipPhysicsDefinition& def = *m_pShipPhysicsDef;

    // 1. Nothing to fly, no bank to level: only the brakes.
    if (!(state.DoneLinear && state.DoneAngular && Math::IsNear(state.Roll, 0.0f, 0.01f)))
    {
        // 2. Measurements.
        const Vector3& right = basis.rotation.GetCross();
        const Vector3& forward = basis.rotation.GetForward();
        const Entity* const pWell = IChild::GetEntityOrbitBody(&owner);
        const Vector3 up = pWell != nullptr ? ISpatial::GetEntityBasis(pWell).rotation.GetUp() : basis.rotation.GetUp();
        // Compares against the full-turn time of the previous step, since this step's value is
        // worked out further down. With a turn of 4 seconds, 3.95 plus a step of 0.1 wraps to
        // 0.05.
        state.TimeInCycle += dt;
        if (state.TimeForRotation < state.TimeInCycle)
        {
            state.TimeInCycle -= state.TimeForRotation;
        }
        const Vector3 toDestination = GalaxyPosition::Difference(basis.position, state.destination.position);
        const float distance = toDestination.GetLength();
        // Within 0.1 the direction stays zero instead of dividing by a tiny length. Its dot
        // product with forward is then 0, which reads as a heading error of 90 degrees, so the
        // roll in section 4 tests the distance again before using it.
        const Vector3 direction = distance > 0.1f ? toDestination / distance : Vector3(0.0f, 0.0f, 0.0f);
        const Vector3 velocity = GetLinearVelocity(body.pBody);
        const float speed = velocity.GetLength();
        state.forwardVelocity = forward * Vector3::GetDot(forward, velocity);
        state.lateralVelocity = right * Vector3::GetDot(right, velocity);
        // The limits are read once: nothing in the step changes what they depend on, and each read
        // sums the ship's buffs and looks at its well.
        const bool isSafeInGravityWell = IsSafeInGravityWell(pWell);
        float topSpeed = 0.0f;
        float maxAcceleration = 0.0f;
        GetLinearLimits(isSafeInGravityWell, topSpeed, maxAcceleration);
        const Vector3 velocityDirection = velocity.GetNormalized();
        state.stoppingDistance = GetStoppingDistance(speed, maxAcceleration);
        const float reachedDistance = GetDestinationReachedDistance();
        const ISpatial* const pSpatial = owner.GetNotedISpatialPtr();
        const float radius = pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
        // A ship whose position part is done gets no heading error. The bank in section 4 then
        // comes out as 0 and the ship levels itself.
        const float headingError = state.DoneLinear ? 0.0f : Math::ACos(Vector3::GetClampedDot(forward, direction));
        const float angularSpeed = GetAngularVelocity(body.pBody).GetLength();
        state.TimeForRotation = angularSpeed > 0.01f ? MathConst::TwoPi() / angularSpeed : 0.0f;
        // For small steps this is about angular speed times speed, the sideways acceleration of
        // the turn, so the radius below is about 2.5 * speed / angularSpeed. Speed 20 at 0.5
        // radians per second gives about 10 here and a radius of 2.5 * 400 / 10 = 100. A ship that
        // hardly moves or turns falls back to a radius of 1.
        const float turnRate = Math::Sin(angularSpeed * dt) * speed / dt;
        if (turnRate < speed * speed && speed > 0.001f && turnRate > 0.001f)
        {
            state.TurnRadius = TURN_RADIUS_HACK_FACTOR * speed * speed / turnRate;
        }
        else
        {
            state.TurnRadius = 1.0f;
        }
        const float speedStep = maxAcceleration * dt;
        const Vector3 facing =
            !state.DoneLinear && distance > 0.1f ? toDestination.GetNormalized() : state.destination.forward;
        // 1 means facing the target direction and -1 exactly away from it; section 5 tests for the
        // latter.
        state.DotToDest = Vector3::GetDot(forward, facing);

        // 3. Linear control.
        bool isStrafing = false;
        if (state.DoneLinear)
        {
            // Only Face has a heading of its own to reach. For the other goals the present heading
            // becomes the wanted one, so the test below passes and the turn ends in this step.
            if (state.destination.goal != DestinationGoal::Face)
            {
                state.destination.forward = forward;
            }
            // The angles are compared through their cosines, so a larger dot product means a
            // smaller error. The default tolerance of 0.01745 radians gives a limit of about
            // 0.99985.
            if (Vector3::GetDot(state.destination.forward, forward) > Math::Cos(state.destination.angleTolerance))
            {
                state.DoneAngular = true;
            }
        }
        else if (reachedDistance > distance)
        {
            state.DoneLinear = true;
            if (state.destination.goal != DestinationGoal::Face)
            {
                state.destination.forward = forward;
            }
            // Arrival uses a fixed limit of about 1.8 degrees instead of the destination's
            // tolerance. If a Face goal is still further off, DoneAngular stays as it was and
            // later steps test it against the tolerance.
            if (Vector3::GetDot(state.destination.forward, forward) > 0.9995f)
            {
                state.DoneAngular = true;
            }
        }
        else
        {
            switch (state.destination.goal)
            {
                case DestinationGoal::GoTo:
                case DestinationGoal::GoToAtSpeed:
                    // Decided anew each step. At speed 20 and acceleration 10 the stopping
                    // distance is 1.5 * 400 / 10 = 60, so braking starts once 60 or less remains.
                    state.TimeToStop = distance <= state.stoppingDistance;
                    break;
                case DestinationGoal::GoThrough:
                    state.TimeToStop = false;
                    // Counts as passed when this step's travel would overshoot: at speed 100 and a
                    // step of 0.1 that is any distance below 10. The thrust below is still applied
                    // in this step.
                    if (speed * dt > distance)
                    {
                        state.DoneLinear = true;
                    }
                    break;
                case DestinationGoal::Face:
                    state.TimeToStop = true;
                    break;
                default:
                    break;
            }
            const float speedLimit =
                state.RestrictMaxSpeedLinear ? Math::Min(topSpeed, state.MaxSpeedLinearRestriction) : topSpeed;
            // Only speed along the nose counts: moving at 10, 60 degrees off the nose, gives a
            // forward speed of 5, and drifting backwards gives 0. Below 0.01 the direction of
            // travel means nothing, so the speed is taken as it is.
            const float alignment =
                speed >= 0.01f ? Math::Max(0.0f, Vector3::GetDot(forward, velocityDirection)) : 1.0f;
            const float forwardSpeed = alignment * speed;

            const Vector3 turnAxis = Vector3::GetCross(velocity, direction).GetNormalized();
            // The centre of the turning circle lies one TurnRadius from the ship, at right angles
            // to its nose. A destination inside that circle cannot be met by turning at the
            // present speed.
            state.turnCenterOffset = (forward * state.TurnRadius) * Matrix33::CreateQuarterTurnAboutAxis(turnAxis);
            const GalaxyPosition turnCenter = basis.position + state.turnCenterOffset;
            const float centerDistance = GalaxyPosition::Difference(turnCenter, state.destination.position).GetLength();
            // Heading straight at the destination needs no circle: the largest float stands for
            // the infinite radius.
            const float sine = Math::Sin(Math::Min(headingError, MathConst::HalfPi()));
            // Radius of the circle that touches the ship's heading and passes through the
            // destination: distance 100 at 30 degrees gives 50 / 0.5 = 100. The angle is capped at
            // 90 degrees because the sine falls again beyond it, which would ask for a wider
            // circle the further the ship faces away.
            state.requiredRadius = sine > 0.0f ? (distance / 2.0f) / sine : LARGEST_FLOAT;
            state.CanReachTargetAtCurrentSpeed =
                state.TurnRadius < centerDistance || Math::Sin(headingError) * distance < reachedDistance;
            // The wanted speed moves one step's worth of acceleration up or down from the forward
            // speed: at 20, with acceleration 10 and a step of 0.1, it becomes 21 or 19. Slowing
            // down when the circle misses the destination tightens the turn.
            state.desiredSpeed = state.CanReachTargetAtCurrentSpeed && !state.TimeToStop ? forwardSpeed + speedStep
                                                                                         : forwardSpeed - speedStep;
            state.desiredSpeed = Math::Clamp(state.desiredSpeed, 0.0f, speedLimit);

            Vector3 targetVelocity;
            if (headingError > 60.0f * DEGREES_TO_RADIANS && distance < STRAFE_DISTANCE_FACTOR * radius &&
                (speed < 0.1f || angularSpeed < 0.1f))
            {
                // Too close to turn: slide sideways.
                targetVelocity = direction * topSpeed * STRAFE_SPEED_FACTOR;
                // Keeps section 5 from turning the ship while it slides. DoneLinear stays false,
                // so the linear brake of section 7 does not work against the slide.
                state.DoneAngular = true;
                isStrafing = true;
            }
            else
            {
                targetVelocity = forward * state.desiredSpeed;
            }
            // The acceleration that would reach the target velocity within one step, cut to the
            // limit. Because the target lies along the nose or the slide, this also removes
            // sideways drift: a drift of 3 with a step of 0.1 asks for 30, and a limit of 10
            // leaves 10.
            state.thrustAcceleration = GetClampedLength((targetVelocity - velocity) / dt, maxAcceleration);
            if (isLinearUsable)
            {
                AddForce(body.pBody, state.thrustAcceleration * body.mass);
            }
        }

        // 4. Desired orientation and roll.
        state.desiredOrientation = GetOrientation(facing, up);
        float targetRoll = 0.0f;
        if (!(distance <= 0.1f || isStrafing))
        {
            // A destination to the right gives a negative roll, one to the left a positive roll.
            // The bank grows from 0 at 10 degrees of heading error to maxRollAngle at 90, so 50
            // degrees gives half of it.
            const float side = Vector3::GetDot(right, direction) >= 0.0f ? 1.0f : -1.0f;
            const float bank = Math::InterpolateLinearClamped(0.0f, 10.0f * DEGREES_TO_RADIANS, def.maxRollAngle,
                                                              90.0f * DEGREES_TO_RADIANS, headingError);
            targetRoll = -side * bank;
        }
        const float rollError = targetRoll - state.Roll;
        // The smaller of the rate limit and the remaining error, so the roll lands on its target
        // without swinging past it. A rate of 0.5 and a step of 0.1 allow 0.05 radians per step.
        const float rollStep = Math::Sign(rollError) * Math::Min(def.maxRollRate * dt, Math::Abs(rollError));
        if (rollStep != 0.0f)
        {
            state.Roll += rollStep;
            // Both the current and the desired orientation turn by the roll: its cosine and sine
            // are worked out once for the two.
            const float rollCosine = Math::Cos(state.Roll);
            const float rollSine = Math::Sin(state.Roll);
            const Vector3 currentForward = basis.rotation.GetForward();
            // Starts from an orientation built on the up vector and applies the whole Roll, not
            // just rollStep. In a gravity well, whose up does not bank with the ship, this sets
            // the bank outright.
            Matrix33 rolled = GetOrientation(currentForward, up);
            rolled *= Matrix33::CreateRotationAboutAxis(currentForward, rollCosine, rollSine);
            if (isAngularUsable)
            {
                basis.rotation = rolled;
                // Restores unit length and right angles, which rounding in the matrix product
                // slowly wears away.
                basis.rotation.Orthonormalize();
            }
            state.desiredOrientation *=
                Matrix33::CreateRotationAboutAxis(state.desiredOrientation.GetForward(), rollCosine, rollSine);
        }

        // 5. Angular control.
        if (!state.DoneAngular)
        {
            // The product is not used when DotToDest is within 0.001 of -1, about 2.6 degrees from
            // straight behind.
            const Matrix33 error = Matrix33::GetTransposeProduct(basis.rotation, state.desiredOrientation);
            // Facing exactly away has no rotation axis of its own: turn about the well's up.
            state.angularErrorVector =
                Math::Abs(state.DotToDest + 1.0f) < 0.001f ? up * MathConst::Pi() : error.GetRotationVector();
            state.angularError = state.angularErrorVector.GetLength();
            // Turning goes on to half the tolerance, inside the limit at which section 3 declares
            // it done. With a tolerance of zero or more, this test also keeps a zero error away
            // from ApplyAngularControl, which divides by it.
            if (state.destination.angleTolerance / 2.0f >= state.angularError)
            {
                ApplyAngularBrake(dt, body);
            }
            else
            {
                ApplyAngularControl(dt, state.destination.angleTolerance / 2.0f, isAngularUsable, body);
            }
        }
    }

    // 7. Finish.
    if (state.destination.goal != DestinationGoal::GoThrough)
    {
        // The two parts brake independently: a ship that has arrived but still turns is stopped in
        // place while its torque keeps working. GoThrough skips both brakes and so keeps its
        // motion past the destination.
        if (state.DoneLinear)
        {
            ApplyLinearBrake(dt, body);
        }
        if (state.DoneAngular)
        {
            ApplyAngularBrake(dt, body);
        }
    }
}

// Turns the stored angularErrorVector into one torque. The caller must have set it and
// angularError, which must be above zero, as must dt. The result is the sum of a push along the
// error axis and a damping of unwanted spin, each with its own limit, scaled by the mass.
void IShipPhysics::ApplyAngularControl(float dt, float spinTolerance, bool isAngularUsable, const StepBody& body)
{
    State& state = m_ShipPhysicsState;
    const Vector3 errorAxis = state.angularErrorVector / state.angularError;
    const Vector3 angularVelocity = GetAngularVelocity(body.pBody);
    const float angularSpeed = angularVelocity.GetLength();
    const bool isSpinning = angularSpeed > spinTolerance;
    const Vector3 spinAxis = isSpinning ? angularVelocity / angularSpeed : Vector3(0.0f, 0.0f, 0.0f);

    const float deceleration = GetMaxDecelerationAngular();
    bool isBraking;
    if (deceleration > 0.0f)
    {
        // With t put in, the angle is 1.5 * angularSpeed^2 / deceleration. A spin of 1 with
        // deceleration 2 gives t = 0.5 and 0.5 + 0.25 = 0.75 radians, so braking begins when 0.75
        // or less is left to turn. Constant deceleration needs only 0.25, so this starts early.
        const float t = angularSpeed / deceleration;
        const float stopAngle = angularSpeed * t + 0.5f * deceleration * t * t;
        isBraking = stopAngle >= state.angularError;
    }
    else
    {
        // Without deceleration a spin never stops: brake as soon as anything turns.
        isBraking = angularSpeed > 0.0f;
    }
    const float alignment = isSpinning ? Math::Max(0.0f, Vector3::GetDot(errorAxis, spinAxis)) : 1.0f;
    // Turning the whole error in one step needs a speed of error / dt; what the spin already
    // supplies along the error axis is taken off. An error of 0.1, a step of 0.1 and an aligned
    // spin of 0.5 give (1 - 0.5) / 0.1 = 5.
    const float neededAcceleration = (state.angularError / dt - alignment * angularSpeed) / dt;

    Vector3 turnPart;
    Vector3 dampingDirection;
    float k;
    if (isBraking)
    {
        dampingDirection = spinAxis;
        k = 1.0f;
    }
    else
    {
        turnPart = GetClampedLength(errorAxis * neededAcceleration, GetMaxAccelerationAngular());
        // Points from the wanted axis to the actual one, so the damping bends the spin towards the
        // error axis. Its strength k is 0 when the two agree and 0.2 at an alignment of 0.8.
        dampingDirection = (spinAxis - errorAxis).GetNormalized();
        k = 1.0f - alignment;
    }
    const Vector3 dampingPart = GetClampedLength(dampingDirection * (-angularSpeed * k / dt), deceleration);
    if (isAngularUsable)
    {
        AddTorque(body.pBody, (turnPart + dampingPart) * body.mass);
    }
}

// Fighters ----------------------------------------------------------------------------------------

void IShipPhysics::SteerFighter(float dt, GalaxyBasis& basis, bool isLinearUsable, bool isAngularUsable,
                                const StepBody& body)
{
    // One step takes exactly one of the paths below: done, arrival, start from rest, straight
    // flight or turning flight. The heading error is measured from the velocity, not from the nose
    // as in SteerShip.
    State& state = m_ShipPhysicsState;

    // 1. Done with the position: turn or hold the facing, and stop unless asked to keep speed.
    if (state.DoneLinear)
    {
        if (!state.DoneAngular && isAngularUsable)
        {
            TurnFighterTowards(state.destination.forward, basis, dt, isAngularUsable, body);
        }
        else if (state.DoneAngular)
        {
            ApplyAngularBrake(dt, body);
        }
        if (!(GetDesiredEndSpeed() > 0.0f))
        {
            ApplyLinearBrake(dt, body);
        }
        return;
    }

    // 2. Measurements.
    const float acceleration = GetMaxAccelerationLinear();
    const Vector3 toDestination = GalaxyPosition::Difference(basis.position, state.destination.position);
    const float distance = toDestination.GetLength();
    const Vector3 velocity = GetLinearVelocity(body.pBody);
    const float speed = velocity.GetLength();
    // For GoThrough the reach is the distance flown in one second: at speed 80 the destination
    // counts as passed from 80 units away.
    const float reachDistance =
        state.destination.goal == DestinationGoal::GoThrough ? speed : GetDestinationReachedDistance();
    const float mass = body.mass;

    // 3. Arrival.
    if (reachDistance > distance)
    {
        // No force is applied on arrival. The next step enters section 1, which does the braking.
        state.DoneLinear = true;
        state.DoneAngular = true;
        return;
    }

    // 4. (distance > reachDistance >= 0 here, so the division is sound.)
    const Vector3 direction = toDestination / distance;

    // 5. From rest, straight ahead first.
    const float dtSquared = dt * dt;
    // A flight path this slow gives no dependable direction to steer by, so the fighter first
    // gains speed along its nose. The cap of distance / dt^2 keeps the speed gained in one step
    // from carrying it further than the distance left.
    if (speed <= 1.0f)
    {
        if (isLinearUsable)
        {
            AddForce(body.pBody, basis.rotation.GetForward() * Math::Min(acceleration, distance / dtSquared) * mass);
        }
        return;
    }

    // 6. Heading error of the flight path.
    const Vector3 velocityDirection = velocity / speed;
    const float headingError = Math::ACos(Vector3::GetClampedDot(direction, velocityDirection));
    const float topSpeed = GetMaxSpeedLinear();

    if (headingError <= 10.0f * DEGREES_TO_RADIANS)
    {
        // 7. Straight flight.
        Vector3 force;
        const float endSpeed = GetDesiredEndSpeed();
        if (ShouldBrake(speed, endSpeed, distance))
        {
            // Takes off no more than the excess over the end speed: from 50 to 45 with a step of
            // 0.1 asks for 50, and a deceleration limit of 30 leaves 30.
            force = -velocityDirection * Math::Min((speed - endSpeed) / dt, GetMaxDecelerationLinear()) * mass;
        }
        else if (topSpeed < speed)
        {
            force = -velocityDirection * Math::Min((speed - topSpeed) / dt, GetMaxDecelerationLinear()) * mass;
        }
        else
        {
            const Vector3 thrust = direction * Math::Min((topSpeed - speed) / dt, acceleration);
            Vector3 correction;
            if (speed >= 1.0f)
            {
                // Points from the direction of flight towards the direction of the destination,
                // and is zero when they agree. The velocity's part along it has the size speed *
                // sin(headingError / 2), so speed 100 at 10 degrees adds a correction of about
                // 8.7, on top of the limited thrust.
                const Vector3 normal = (direction - velocityDirection).GetNormalized();
                if (normal != Vector3(0.0f, 0.0f, 0.0f))
                {
                    correction = normal * Math::Abs(Vector3::GetDot(velocity, normal));
                }
            }
            force = (thrust + correction) * mass;
        }
        if (isLinearUsable)
        {
            AddForce(body.pBody, force);
        }
        if (state.DoneAngular)
        {
            ApplyAngularBrake(dt, body);
        }
        else if (isAngularUsable)
        {
            TurnFighterTowards(direction, basis, dt, isAngularUsable, body);
        }
        return;
    }

    // 8. Turning flight: on the circle through the destination tangent to the flight path. The
    // inward normal lies on the destination's side of the flight path (velocity x normal, not
    // normal x velocity): turned the other way, the circle lies behind the fighter, its radius is
    // negative, and the fighter brakes to rest, pushes itself away and starts again, forever.
    const Vector3 normal = Vector3::GetCross(direction, velocity).GetNormalized();
    const Vector3 inward = Vector3::GetCross(velocity, normal).GetNormalized();
    // The sine of the heading error, since inward is the part of the direction at right angles to
    // the flight path.
    const float inwardDot = Vector3::GetDot(inward, direction);
    float circleRadius = 0.0f;
    if (inward != Vector3(0.0f, 0.0f, 0.0f) && inwardDot != 0.0f)
    {
        // Distance 200 at 30 degrees gives 100 / 0.5 = 200. The target speed below is the one at
        // which the full acceleration just holds that circle: at acceleration 50, sqrt(200 * 50) =
        // 100.
        circleRadius = (distance * 0.5f) / inwardDot;
    }
    circleRadius = Math::Min(circleRadius, LARGEST_FIGHTER_CIRCLE);
    // Only a destination straight behind leaves no circle (radius 0): the fighter brakes and
    // starts again from rest.
    const float targetSpeed = Math::Sqrt(Math::Max(0.0f, circleRadius * acceleration));
    if (isLinearUsable)
    {
        if (targetSpeed <= speed)
        {
            AddForce(body.pBody,
                     -velocityDirection * Math::Min((speed - targetSpeed) / dt, GetMaxDecelerationLinear()) * mass);
        }
        else
        {
            AddForce(body.pBody,
                     basis.rotation.GetForward() * Math::Min((targetSpeed - speed) / dt, acceleration) * mass);
        }
    }
    // Centre of the circle flown at the present speed under full inward acceleration: speed 60 and
    // acceleration 40 give a radius of 90. It is only recorded here; the forces do not depend on
    // it.
    state.fighterTurnCenter =
        acceleration > 0.0f ? basis.position + inward * (speed * speed / acceleration) : basis.position;
    if (isLinearUsable)
    {
        // This bends the path and comes on top of the speed control above, so the two together can
        // exceed the acceleration limit.
        AddForce(body.pBody, inward * Math::Min(acceleration, distance / dtSquared) * mass);
    }
    if (state.DoneAngular)
    {
        ApplyAngularBrake(dt, body);
    }
    else if (isAngularUsable)
    {
        // In turning flight the nose is set straight along the velocity, without torque. The up
        // vector is copied first, because SetOrientation rewrites the rotation it is read from.
        const Vector3 currentUp = basis.rotation.GetUp();
        basis.rotation.SetOrientation(velocity, currentUp);
    }
}

// Turns by torque only; the basis is just read. The carrier's up vector decides which way is
// level, and without a carrier nothing happens and DoneAngular keeps its value.
void IShipPhysics::TurnFighterTowards(const Vector3& forward, const GalaxyBasis& basis, float dt, bool isAngularUsable,
                                      const StepBody& body)
{
    const Entity* const pCarrier = MovementContext::GetCarrier(*GetOwner());
    if (pCarrier == nullptr)
    {
        return;
    }
    State& state = m_ShipPhysicsState;
    state.desiredOrientation = GetOrientation(forward, ISpatial::GetEntityBasis(pCarrier).rotation.GetUp());
    state.angularErrorVector =
        Matrix33::GetTransposeProduct(basis.rotation, state.desiredOrientation).GetRotationVector();
    state.angularError = state.angularErrorVector.GetLength();
    // Within one degree the turn is over, whatever the destination's tolerance. Returning here
    // also keeps a zero error out of the division in ApplyAngularControl. The spin that is left is
    // braked from the next step on, when SteerFighter sees DoneAngular.
    if (state.angularError <= DEGREES_TO_RADIANS)
    {
        state.DoneAngular = true;
        return;
    }
    ApplyAngularControl(dt, DEGREES_TO_RADIANS, isAngularUsable, body);
}

} // namespace Yarv
