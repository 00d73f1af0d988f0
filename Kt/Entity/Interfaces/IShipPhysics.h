#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class File;
class GalaxyBasis;
class IRigidBody;

// The limits of a ship's flight, from the entity's definition file. The four angular values are
// written in degrees and held in radians.
class IShipPhysicsDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Units per second.
    float maxSpeedLinear = 0.0f;
    // Units per second squared.
    float maxAccelerationLinear = 0.0f;
    float maxAccelerationStrafe = 0.0f;
    float maxDecelerationLinear = 0.0f;
    // Radians per second squared.
    float maxAccelerationAngular = 0.0f;
    float maxDecelerationAngular = 0.0f;
    // Radians per second.
    float maxRollRate = 0.0f;
    // Radians: the largest bank into a turn.
    float maxRollAngle = 0.0f;
};

// What a ship's destination asks of it. The save holds the number.
namespace DestinationGoal
{
enum Enum : int32_t
{
    None = 0,
    // Fly to the position and stop there.
    GoTo = 1,
    // Fly through the position without slowing down.
    GoThrough = 2,
    // Fly to the position, arriving at the destination's speed.
    GoToAtSpeed = 3,
    // Stay, and turn to the destination's forward vector.
    Face = 4,
};
} // namespace DestinationGoal

// Flies a ship: it holds one destination, and each physics step turns it into a force and a
// torque on the entity's rigid body, which moves the entity's basis. The move segments are its
// only planners: they set destinations, restrict the top speed to a fleet's and read back whether
// the destination is done. Hyperspace and wormhole travel move the basis directly and bypass
// steering and the rigid body.
//
// Every division by a speed, an acceleration or a distance that data or a collision can make zero
// has a defined result (a limit, 0 or the largest float), so that no NaN reaches a position.
class IShipPhysics : public EntityInterface
{
public:
    static constexpr float LARGEST_FLOAT = 3.4028235e38f;
    // The movement constant: the float pi over 180.
    static constexpr float DEGREES_TO_RADIANS = MathConst::Pi() / 180.0f;

    class State : public Archivable
    {
    public:
        class DestinationState : public Archivable
        {
        public:
            void Load(Archive& archive) override;
            void Save(Archive& archive) const override;
            CheckSum GetCheckSum() const;

            int32_t goal = DestinationGoal::None;
            GalaxyPosition position;
            Vector3 forward = Vector3(0.0f, 0.0f, 0.0f);
            float angleTolerance = 0.017453292f;
            float m_speed = 0.0f;
        };

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        CheckSum GetCheckSum() const;
        // The checksum of the working fields below the destination, which the steering carries
        // from one step to the next.
        CheckSum GetWorkingCheckSum() const;

        DestinationState destination;
        // The last linear acceleration of steering or of the linear brake, before the mass.
        Vector3 thrustAcceleration;
        // The rotation (axis times angle) from the current to the desired orientation; also the
        // last acceleration of the angular brake.
        Vector3 angularErrorVector;
        float angularError = 0.0f;
        GalaxyPosition fighterTurnCenter;
        Vector3 turnCenterOffset;
        float TurnRadius = 0.0f;
        float requiredRadius = 0.0f;
        float desiredSpeed = 0.0f;
        bool CanReachTargetAtCurrentSpeed = false;
        Matrix33 desiredOrientation =
            Matrix33(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
        Vector3 forwardVelocity;
        Vector3 lateralVelocity;
        float TimeForRotation = 0.0f;
        float TimeInCycle = 0.0f;
        float stoppingDistance = 0.0f;
        bool TimeToStop = true;
        float DotToDest = 0.0f;
        float Roll = 0.0f;
        bool DoneLinear = true;
        bool DoneAngular = true;
        bool RestrictMaxSpeedLinear = false;
        float MaxSpeedLinearRestriction = 0.0f;
    };

    IShipPhysics(Entity* pOwner, const IShipPhysicsDefinition& def);
    // For a type whose definition holds no ship physics block yet: no limits, so it never moves.
    explicit IShipPhysics(Entity* pOwner);

    const IShipPhysicsDefinition& GetShipPhysicsDefinition() const { return *m_pShipPhysicsDef; }
    const State& GetShipPhysicsState() const { return m_ShipPhysicsState; }

    // Closer than this to the destination counts as there: a quarter of the ship's radius unless
    // the type says otherwise (fighters: twice the radius).
    virtual float GetDestinationReachedDistance() const;

    // Destinations. Each clears the speed restriction.
    void GoTo(const GalaxyPosition& position);
    void GoThrough(const GalaxyPosition& position);
    void GoToAtSpeed(const GalaxyPosition& position, float speed);
    // A zero forward vector faces the current heading, levelled into the gravity well's plane.
    void Face(const Vector3& forward, float angleTolerance);
    // No destination: both parts done, no speed restriction.
    void SetAtRest();
    void RestrictMaxSpeedLinear(float speed);
    bool IsDone() const { return m_ShipPhysicsState.DoneLinear && m_ShipPhysicsState.DoneAngular; }
    float GetDesiredEndSpeed() const;
    const GalaxyPosition& GetDestinationPosition() const { return m_ShipPhysicsState.destination.position; }
    DestinationGoal::Enum GetDestinationGoal() const
    {
        return static_cast<DestinationGoal::Enum>(m_ShipPhysicsState.destination.goal);
    }
    // Collision: the position part is done, and unless the ship only turns, its goal is dropped.
    void MarkLinearDoneByCollision();

    // Limits, read fresh each time from the definition, the buffs, the game's pace and research.
    float GetMaxSpeedLinear() const;
    float GetMaxAccelerationLinear() const;
    float GetMaxDecelerationLinear() const;
    float GetMaxAccelerationAngular() const;
    float GetMaxDecelerationAngular() const;
    // In a gravity well of its normal player owner where no enemy was seen and whose planet is
    // unowned or held by a player at peace with it.
    bool IsSafeInGravityWell() const;

    // Queries.
    // The distance to stop from the speed at the full linear acceleration: 1.5 speed^2 / a.
    float GetStoppingDistance(float speed) const;
    // The same for a linear acceleration already read.
    static float GetStoppingDistance(float speed, float acceleration);
    bool ShouldBrake(float speed, float endSpeed, float distance) const;
    float GetTimeToRotate(float angle) const;
    float GetTimeToReachPosition(const GalaxyPosition& position) const;
    float GetTurnRadius() const { return m_ShipPhysicsState.TurnRadius; }
    float GetCurrentStoppingDistance() const { return m_ShipPhysicsState.stoppingDistance; }
    // Squads move; otherwise a ship whose definition can accelerate or strafe.
    static bool CanEntityMove(const Entity* pEntity);

    // One physics step of dt seconds on the entity's writable basis.
    void Update(float dt, GalaxyBasis& basis);
    // Once, when a ship dies: it slows and tumbles.
    void StartDeathTumble();

    void Load(Archive& archive) { m_ShipPhysicsState.Load(archive); }
    void Save(Archive& archive) const { m_ShipPhysicsState.Save(archive); }
    CheckSum GetCheckSum() const { return m_ShipPhysicsState.GetCheckSum(); }
    // The detail lines of a sync-error report.
    void PrintCheckSum(File& file) const;

protected:
    virtual ~IShipPhysics() = default;

private:
    // What a step reads of the owner's rigid body, once: nothing within a step changes the owner's
    // player or its research, on which the mass depends. No body: null and a mass of 0.
    struct StepBody
    {
        IRigidBody* pBody = nullptr;
        float mass = 0.0f;
    };

    // Whether the step's steering and brakes would leave everything as it is: the body is still
    // (IRigidBody::IsStill), both parts are done with no bank left to level, dt is finite and
    // positive and the mass finite without a sign bit. Steering a ship or a fighter then only
    // brakes. The linear brake of a still body adds -(+0) / dt = -0 to a force of +0, which stays
    // +0; the angular brake sets the angular momentum to +0 * mass = +0. Neither writes anything
    // else. So a settled step asks the buffs only for the motion they impose, not which engines
    // they leave, and the body's integration is told it is still (IRigidBody::IntegrateStillAndClear).
    bool IsSettled(float dt, const StepBody& body) const;
    // For the ship's gravity well, already looked up (null outside one).
    bool IsSafeInGravityWell(const Entity* pWell) const;
    // The limits for a ship whose safety in its well was already asked: a step asks it once.
    float GetMaxSpeedLinear(bool isSafeInGravityWell) const;
    float GetMaxAccelerationLinear(bool isSafeInGravityWell) const;
    // Both, with what scales them (buffs, pace, safety) looked up once for the two.
    void GetLinearLimits(bool isSafeInGravityWell, float& topSpeed, float& maxAcceleration) const;

    void SetDestination(DestinationGoal::Enum goal, const GalaxyPosition& position);
    void UpdateHyperspaceTravel(float dt, GalaxyBasis& basis);
    void UpdateDeadDrift();
    void ApplyLinearBrake(float dt, const StepBody& body);
    void ApplyAngularBrake(float dt, const StepBody& body);
    // The torque that turns towards the desired orientation (ship steering step 5, fighter
    // turning); spinTolerance is the angular speed below which the ship counts as not spinning.
    void ApplyAngularControl(float dt, float spinTolerance, bool isAngularUsable, const StepBody& body);

    // Steering (the flight of a ship that is not done).
    void SteerShip(float dt, GalaxyBasis& basis, bool isLinearUsable, bool isAngularUsable, const StepBody& body);
    void SteerFighter(float dt, GalaxyBasis& basis, bool isLinearUsable, bool isAngularUsable, const StepBody& body);
    void TurnFighterTowards(const Vector3& forward, const GalaxyBasis& basis, float dt, bool isAngularUsable,
                            const StepBody& body);

    const IShipPhysicsDefinition* m_pShipPhysicsDef;
    State m_ShipPhysicsState;
};

} // namespace Yarv
