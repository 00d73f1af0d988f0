/*
 * Keeps a ship's movement order and moves it one step at a time, and works out how fast it may go,
 * turn and brake. Orders such as GoTo or Face only write the destination and done flags into
 * m_ShipPhysicsState; Update reads them later and chooses between hyperspace, wormhole, following
 * a carrier, buff-imposed motion, steering and braking. Brakes put forces on the rigid body, which
 * Update integrates at the end of the step. Limits come from a definition that the ship points to
 * but does not own, and are scaled afresh on each call. The state is saved and check-summed
 * because the next step continues from it.
 */
#include "Kt/Entity/Interfaces/IShipPhysics.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/BuffEntityModifierType.h"
#include "Kt/Entity/Support/MovementContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cmath>

namespace Yarv
{

namespace
{

// Archives hold angles in degrees while the code works in radians, so pi / 2 is written as 90.
constexpr float RADIANS_TO_DEGREES = 180.0f / MathConst::Pi();

// Static, because the constructor keeps a pointer to the definition it is given: this one has to
// outlive the ships that share it.
const IShipPhysicsDefinition& GetLimitlessDefinition()
{
    static const IShipPhysicsDefinition limitless;
    return limitless;
}

// The current value goes in converted to degrees, so if ReadFloat leaves it alone it comes back as
// about the same radians instead of being converted twice.
void ReadDegrees(Archive& archive, const wchar_t* label, float& radians)
{
    float degrees = radians * RADIANS_TO_DEGREES;
    archive.ReadFloat(label, degrees);
    radians = degrees * IShipPhysics::DEGREES_TO_RADIANS;
}

void WriteDegrees(Archive& archive, const wchar_t* label, float radians)
{
    archive.WriteFloat(label, radians * RADIANS_TO_DEGREES);
}

// The game's pace and the safe-in-well scalars are summed modifiers.
const GameplayConstantsSystem::ShipPhysicsSpeedData* GetPaceData(const Entity& entity)
{
    // Null means "do not scale" to the callers, so limits can be asked for before the constants
    // are started up.
    if (!g_GameplayConstantsSystem.IsStartedUp())
    {
        return nullptr;
    }
    const Galaxy* const pGalaxy = entity.GetGalaxy();
    if (pGalaxy != nullptr)
    {
        return &g_GameplayConstantsSystem.GetShipPhysicsSpeedData(pGalaxy->GetPlayerSystem().GetGameOptions());
    }
    // An entity outside a galaxy has no game options to read, so a default set chooses its pace.
    static const GameOptions defaultOptions;
    return &g_GameplayConstantsSystem.GetShipPhysicsSpeedData(defaultOptions);
}

// Null before the constants are started up; callers then leave the safety scalar out.
const GameplayConstantsSystem::PhysicsData* GetSafeData()
{
    return g_GameplayConstantsSystem.IsStartedUp() ? &g_GameplayConstantsSystem.GetPhysicsData() : nullptr;
}

// Fighters are told by their interface. They are exempt from the pace scalars, and Update sends
// them to SteerFighter instead of SteerShip.
bool IsFighterPilot(const Entity& entity)
{
    return entity.GetIFighterPtr() != nullptr;
}

// Null both when the entity has no owning player and when the owner lacks the player interface, so
// callers test only once.
const IPlayer* GetPilotPlayer(const Entity& entity)
{
    const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(&entity);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// What scales a ship's linear top speed and acceleration, besides its definition.
struct LinearScalars
{
    // The buffs whose modifiers are summed; null without a container.
    const IBuffContainer* pBuffs = nullptr;
    // Null for fighters: the game's pace leaves them as they are.
    const GameplayConstantsSystem::ShipPhysicsSpeedData* pPace = nullptr;
    // Null unless the ship is safe in its well.
    const GameplayConstantsSystem::PhysicsData* pSafe = nullptr;
};

// Gathers everything once, so that GetLinearLimits can scale speed and acceleration from the same
// set. The caller decides about safety. Fighters lose only the pace part: buffs and the safety
// scalar still apply to them.
LinearScalars GetLinearScalars(const Entity& owner, bool isSafeInGravityWell)
{
    LinearScalars scalars;
    scalars.pBuffs = owner.GetNotedIBuffContainerPtr();
    scalars.pPace = IsFighterPilot(owner) ? nullptr : GetPaceData(owner);
    scalars.pSafe = isSafeInGravityWell ? GetSafeData() : nullptr;
    return scalars;
}

// One linear limit of the definition scaled by the buff modifier and by the pace and safety scalars
// that stand for it, in that order.
struct LinearLimit
{
    BuffEntityModifierType::Enum buffModifier;
    // Pointers to members, so one GetScaledLimit can serve both limits; each is applied to
    // whichever data set LinearScalars holds.
    float GameplayConstantsSystem::ShipPhysicsSpeedData::*paceScalar;
    float GameplayConstantsSystem::PhysicsData::*safeScalar;
};

// The three entries of a limit belong together: mixing in one from the other limit would compile
// and quietly scale speed by an acceleration modifier.
constexpr LinearLimit TOP_SPEED = {BuffEntityModifierType::LinearMaxSpeed,
                                   &GameplayConstantsSystem::ShipPhysicsSpeedData::shipLinearMaxSpeedGameSpeedScalar,
                                   &GameplayConstantsSystem::PhysicsData::shipLinearMaxSpeedWhileSafeScalar};
constexpr LinearLimit MAX_ACCELERATION = {
    BuffEntityModifierType::LinearThrust,
    &GameplayConstantsSystem::ShipPhysicsSpeedData::shipLinearAccelerationGameSpeedScalar,
    &GameplayConstantsSystem::PhysicsData::shipLinearAccelerationWhileSafeScalar};

float GetScaledLimit(float limit, const LinearLimit& kind, const LinearScalars& scalars)
{
    if (scalars.pBuffs != nullptr)
    {
        limit *= ModifierToMultiplier(scalars.pBuffs->GetFloatModifierTotal(kind.buffModifier));
    }
    if (scalars.pPace != nullptr)
    {
        limit *= ModifierToMultiplier(scalars.pPace->*kind.paceScalar);
    }
    if (scalars.pSafe != nullptr)
    {
        limit *= ModifierToMultiplier(scalars.pSafe->*kind.safeScalar);
    }
    return limit;
}

float GetScaledTopSpeed(const IShipPhysicsDefinition& def, const LinearScalars& scalars)
{
    return GetScaledLimit(def.maxSpeedLinear, TOP_SPEED, scalars);
}

float GetScaledMaxAcceleration(const IShipPhysicsDefinition& def, const LinearScalars& scalars)
{
    return GetScaledLimit(def.maxAccelerationLinear, MAX_ACCELERATION, scalars);
}

// Falls back to 0 without a spatial interface, which makes GetDestinationReachedDistance 0 as
// well.
float GetPilotRadius(const Entity& entity)
{
    const ISpatial* const pSpatial = entity.GetNotedISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
}

} // namespace

// Labels and units must match those in Save: the four angular limits are stored in degrees and
// held in radians, the rest go through unchanged.
void IShipPhysicsDefinition::Load(Archive& archive)
{
    archive.ReadFloat(L"maxAccelerationLinear", maxAccelerationLinear);
    archive.ReadFloat(L"maxAccelerationStrafe", maxAccelerationStrafe);
    archive.ReadFloat(L"maxDecelerationLinear", maxDecelerationLinear);
    ReadDegrees(archive, L"maxAccelerationAngular", maxAccelerationAngular);
    ReadDegrees(archive, L"maxDecelerationAngular", maxDecelerationAngular);
    archive.ReadFloat(L"maxSpeedLinear", maxSpeedLinear);
    ReadDegrees(archive, L"maxRollRate", maxRollRate);
    ReadDegrees(archive, L"maxRollAngle", maxRollAngle);
}

// The trip through degrees and back can change the last bits of an angle, so a reloaded definition
// need not be bit for bit the one saved.
void IShipPhysicsDefinition::Save(Archive& archive) const
{
    archive.WriteFloat(L"maxAccelerationLinear", maxAccelerationLinear);
    archive.WriteFloat(L"maxAccelerationStrafe", maxAccelerationStrafe);
    archive.WriteFloat(L"maxDecelerationLinear", maxDecelerationLinear);
    WriteDegrees(archive, L"maxAccelerationAngular", maxAccelerationAngular);
    WriteDegrees(archive, L"maxDecelerationAngular", maxDecelerationAngular);
    archive.WriteFloat(L"maxSpeedLinear", maxSpeedLinear);
    WriteDegrees(archive, L"maxRollRate", maxRollRate);
    WriteDegrees(archive, L"maxRollAngle", maxRollAngle);
}

void IShipPhysics::State::DestinationState::Load(Archive& archive)
{
    // Preset, so that if ReadInt leaves the value alone, the goal from before the load does not
    // live on beside the newly read fields.
    goal = -1;
    archive.ReadInt(L"goal", goal);
    archive.ReadBlock(L"position", position);
    archive.ReadVector3(L"forward", forward);
    archive.ReadFloat(L"speed", m_speed);
    archive.ReadFloat(L"angleTolerance", angleTolerance);
}

void IShipPhysics::State::DestinationState::Save(Archive& archive) const
{
    archive.WriteInt(L"goal", goal);
    archive.WriteBlock(L"position", position);
    archive.WriteVector3(L"forward", forward);
    archive.WriteFloat(L"speed", m_speed);
    archive.WriteFloat(L"angleTolerance", angleTolerance);
}

// Covers the same five fields that Load and Save handle. A new field that influences movement
// belongs in all three.
CheckSum IShipPhysics::State::DestinationState::GetCheckSum() const
{
    return CheckSum(goal) + CheckSum::FromGalaxyPosition(position) + CheckSum::FromVector3(forward) +
           CheckSum::FromFloat(m_speed) + CheckSum::FromFloat(angleTolerance);
}

// Reads straight into the current values, with no reset except for the goal, so the labels have to
// agree with those in Save.
void IShipPhysics::State::Load(Archive& archive)
{
    archive.ReadBlock(L"DestinationState", destination);
    archive.ReadBool(L"DoneLinear", DoneLinear);
    archive.ReadBool(L"DoneAngular", DoneAngular);
    archive.ReadBool(L"RestrictMaxSpeedLinear", RestrictMaxSpeedLinear);
    archive.ReadFloat(L"MaxSpeedLinearRestriction", MaxSpeedLinearRestriction);
    archive.ReadFloat(L"Roll", Roll);
    // What the last step worked out, which the next one starts from.
    archive.ReadVector3(L"thrustAcceleration", thrustAcceleration);
    archive.ReadVector3(L"angularErrorVector", angularErrorVector);
    archive.ReadFloat(L"angularError", angularError);
    archive.ReadBlock(L"fighterTurnCenter", fighterTurnCenter);
    archive.ReadVector3(L"turnCenterOffset", turnCenterOffset);
    archive.ReadFloat(L"TurnRadius", TurnRadius);
    archive.ReadFloat(L"requiredRadius", requiredRadius);
    archive.ReadFloat(L"desiredSpeed", desiredSpeed);
    archive.ReadBool(L"CanReachTargetAtCurrentSpeed", CanReachTargetAtCurrentSpeed);
    archive.ReadMatrix33(L"desiredOrientation", desiredOrientation);
    archive.ReadVector3(L"forwardVelocity", forwardVelocity);
    archive.ReadVector3(L"lateralVelocity", lateralVelocity);
    archive.ReadFloat(L"TimeForRotation", TimeForRotation);
    archive.ReadFloat(L"TimeInCycle", TimeInCycle);
    archive.ReadFloat(L"stoppingDistance", stoppingDistance);
    archive.ReadBool(L"TimeToStop", TimeToStop);
    archive.ReadFloat(L"DotToDest", DotToDest);
}

// Writes the last step's working values beside the order itself. A new working value has to be
// added here, in Load and in GetWorkingCheckSum, or a loaded game could continue from a different
// value without the checksum showing it.
void IShipPhysics::State::Save(Archive& archive) const
{
    archive.WriteBlock(L"DestinationState", destination);
    archive.WriteBool(L"DoneLinear", DoneLinear);
    archive.WriteBool(L"DoneAngular", DoneAngular);
    archive.WriteBool(L"RestrictMaxSpeedLinear", RestrictMaxSpeedLinear);
    archive.WriteFloat(L"MaxSpeedLinearRestriction", MaxSpeedLinearRestriction);
    archive.WriteFloat(L"Roll", Roll);
    archive.WriteVector3(L"thrustAcceleration", thrustAcceleration);
    archive.WriteVector3(L"angularErrorVector", angularErrorVector);
    archive.WriteFloat(L"angularError", angularError);
    archive.WriteBlock(L"fighterTurnCenter", fighterTurnCenter);
    archive.WriteVector3(L"turnCenterOffset", turnCenterOffset);
    archive.WriteFloat(L"TurnRadius", TurnRadius);
    archive.WriteFloat(L"requiredRadius", requiredRadius);
    archive.WriteFloat(L"desiredSpeed", desiredSpeed);
    archive.WriteBool(L"CanReachTargetAtCurrentSpeed", CanReachTargetAtCurrentSpeed);
    archive.WriteMatrix33(L"desiredOrientation", desiredOrientation);
    archive.WriteVector3(L"forwardVelocity", forwardVelocity);
    archive.WriteVector3(L"lateralVelocity", lateralVelocity);
    archive.WriteFloat(L"TimeForRotation", TimeForRotation);
    archive.WriteFloat(L"TimeInCycle", TimeInCycle);
    archive.WriteFloat(L"stoppingDistance", stoppingDistance);
    archive.WriteBool(L"TimeToStop", TimeToStop);
    archive.WriteFloat(L"DotToDest", DotToDest);
}

// Joins the order, the done flags and the speed restriction with the working values, so a
// difference in any of these changes the sum.
CheckSum IShipPhysics::State::GetCheckSum() const
{
    return CheckSum::FromBool(DoneLinear) + CheckSum::FromBool(DoneAngular) +
           CheckSum::FromBool(RestrictMaxSpeedLinear) + CheckSum::FromFloat(MaxSpeedLinearRestriction) +
           destination.GetCheckSum() + GetWorkingCheckSum();
}

// Separate from GetCheckSum so that PrintCheckSum can show it on its own line.
CheckSum IShipPhysics::State::GetWorkingCheckSum() const
{
    // The next step starts from what the last one worked out, so a loaded game whose working state
    // came back different is told apart on the very tick it loads, not only once its ships stray.
    return CheckSum::FromVector3(thrustAcceleration) + CheckSum::FromVector3(angularErrorVector) +
           CheckSum::FromFloat(angularError) + CheckSum::FromGalaxyPosition(fighterTurnCenter) +
           CheckSum::FromVector3(turnCenterOffset) + CheckSum::FromFloat(TurnRadius) +
           CheckSum::FromFloat(requiredRadius) + CheckSum::FromFloat(desiredSpeed) +
           CheckSum::FromBool(CanReachTargetAtCurrentSpeed) + CheckSum::FromMatrix33(desiredOrientation) +
           CheckSum::FromVector3(forwardVelocity) + CheckSum::FromVector3(lateralVelocity) +
           CheckSum::FromFloat(TimeForRotation) + CheckSum::FromFloat(TimeInCycle) +
           CheckSum::FromFloat(stoppingDistance) + CheckSum::FromBool(TimeToStop) + CheckSum::FromFloat(DotToDest);
}

// Only the address of the definition is kept: it must outlive the ship, and changes to it show up
// in the next limit asked for.
IShipPhysics::IShipPhysics(Entity* pOwner, const IShipPhysicsDefinition& def)
    : EntityInterface(pOwner), m_pShipPhysicsDef(&def)
{
}

IShipPhysics::IShipPhysics(Entity* pOwner) : IShipPhysics(pOwner, GetLimitlessDefinition()) {}

float IShipPhysics::GetDestinationReachedDistance() const
{
    // A quarter of the ship's radius: with radius 40 the ship counts as arrived within 10 units.
    return 0.25f * GetPilotRadius(*GetOwner());
}

// Destinations ------------------------------------------------------------------------------------

void IShipPhysics::SetDestination(DestinationGoal::Enum goal, const GalaxyPosition& position)
{
    // Clearing both done flags is what wakes a resting ship, since IsSettled would otherwise let
    // Update skip the steering. The speed restriction is dropped too, so RestrictMaxSpeedLinear
    // has to be called after the order, not before it. Forward, speed and angle tolerance keep
    // their values from earlier orders.
    State& state = m_ShipPhysicsState;
    state.RestrictMaxSpeedLinear = false;
    state.DoneLinear = false;
    state.DoneAngular = false;
    state.destination.goal = goal;
    state.destination.position = position;
}

// The ship is meant to arrive at rest: GetDesiredEndSpeed falls to its default of 0 for this goal.
void IShipPhysics::GoTo(const GalaxyPosition& position)
{
    SetDestination(DestinationGoal::GoTo, position);
}

// Unlike GoTo, this asks for no slowing down on arrival; see GetDesiredEndSpeed.
void IShipPhysics::GoThrough(const GalaxyPosition& position)
{
    SetDestination(DestinationGoal::GoThrough, position);
}

// The speed is the one wanted on arrival and must not be negative. It does not cap the speed on
// the way, which is what RestrictMaxSpeedLinear is for.
void IShipPhysics::GoToAtSpeed(const GalaxyPosition& position, float speed)
{
    ASSERT_TEXT(speed >= 0.f, L"state.m_speed >= 0.f");
    SetDestination(DestinationGoal::GoToAtSpeed, position);
    m_ShipPhysicsState.destination.m_speed = speed;
}

// A pure turn: DoneLinear is set at once because there is nowhere to go, and only DoneAngular is
// left open. The position of an earlier order stays in the state.
void IShipPhysics::Face(const Vector3& forward, float angleTolerance)
{
    State& state = m_ShipPhysicsState;
    state.RestrictMaxSpeedLinear = false;
    state.DoneLinear = true;
    state.DoneAngular = false;
    state.destination.goal = DestinationGoal::Face;
    state.destination.angleTolerance = angleTolerance;
    // A zero vector has no direction to turn to, so it stands for levelling out along the ship's
    // own forward.
    state.destination.forward =
        forward == Vector3(0.0f, 0.0f, 0.0f) ? ISpatial::GetLevelledForward(GetOwner()) : forward;
}

// Ends the order without touching the body, which keeps its speed for now. Once the body is still
// and the roll is level, IsSettled holds and Update takes its short path.
void IShipPhysics::SetAtRest()
{
    State& state = m_ShipPhysicsState;
    state.DoneLinear = true;
    state.DoneAngular = true;
    state.RestrictMaxSpeedLinear = false;
    state.destination.goal = DestinationGoal::None;
}

// Holds until the next SetDestination, Face or SetAtRest clears the flag; the number itself then
// stays behind unused.
void IShipPhysics::RestrictMaxSpeedLinear(float speed)
{
    m_ShipPhysicsState.MaxSpeedLinearRestriction = speed;
    m_ShipPhysicsState.RestrictMaxSpeedLinear = true;
}

float IShipPhysics::GetDesiredEndSpeed() const
{
    switch (m_ShipPhysicsState.destination.goal)
    {
        case DestinationGoal::GoToAtSpeed:
            return m_ShipPhysicsState.destination.m_speed;
        // Given this as the end speed, ShouldBrake answers false for every finite speed, so the
        // ship is not slowed for the point it passes.
        case DestinationGoal::GoThrough:
            return LARGEST_FLOAT;
        default:
            return 0.0f;
    }
}

// Gives up the journey but not a turn: a Face goal survives and DoneAngular is left as it was, so
// the ship can go on turning after the collision.
void IShipPhysics::MarkLinearDoneByCollision()
{
    m_ShipPhysicsState.DoneLinear = true;
    if (m_ShipPhysicsState.destination.goal != DestinationGoal::Face)
    {
        m_ShipPhysicsState.destination.goal = DestinationGoal::None;
    }
}

// Limits ------------------------------------------------------------------------------------------

float IShipPhysics::GetMaxSpeedLinear() const
{
    // Works out the safety itself; the overload with a flag is for callers that already know it or
    // want to ask about another case.
    return GetMaxSpeedLinear(IsSafeInGravityWell());
}

float IShipPhysics::GetMaxSpeedLinear(bool isSafeInGravityWell) const
{
    return GetScaledTopSpeed(*m_pShipPhysicsDef, GetLinearScalars(*GetOwner(), isSafeInGravityWell));
}

float IShipPhysics::GetMaxAccelerationLinear() const
{
    return GetMaxAccelerationLinear(IsSafeInGravityWell());
}

float IShipPhysics::GetMaxAccelerationLinear(bool isSafeInGravityWell) const
{
    return GetScaledMaxAcceleration(*m_pShipPhysicsDef, GetLinearScalars(*GetOwner(), isSafeInGravityWell));
}

// Gives the same values as the two separate getters, but looks up buffs, pace and safety only
// once.
void IShipPhysics::GetLinearLimits(bool isSafeInGravityWell, float& topSpeed, float& maxAcceleration) const
{
    const LinearScalars scalars = GetLinearScalars(*GetOwner(), isSafeInGravityWell);
    topSpeed = GetScaledTopSpeed(*m_pShipPhysicsDef, scalars);
    maxAcceleration = GetScaledMaxAcceleration(*m_pShipPhysicsDef, scalars);
}

// Buffs play no part here, unlike in acceleration. Fighters skip the pace scalar but still get the
// safety one, as with the other linear limits.
float IShipPhysics::GetMaxDecelerationLinear() const
{
    const Entity& owner = *GetOwner();
    float deceleration = m_pShipPhysicsDef->maxDecelerationLinear;
    const GameplayConstantsSystem::ShipPhysicsSpeedData* const pPace = GetPaceData(owner);
    if (pPace != nullptr && !IsFighterPilot(owner))
    {
        deceleration *= ModifierToMultiplier(pPace->shipLinearDecelerationGameSpeedScalar);
    }
    const GameplayConstantsSystem::PhysicsData* const pSafe = GetSafeData();
    // The data is tested first, so the well and its owner are looked up only when there is a
    // scalar to apply.
    if (pSafe != nullptr && IsSafeInGravityWell())
    {
        deceleration *= ModifierToMultiplier(pSafe->shipLinearDecelerationWhileSafeScalar);
    }
    return deceleration;
}

// Research by the owning player counts for capital ships only, and buffs for whatever has a
// container. Neither the game's pace nor safety in the well affects turning.
float IShipPhysics::GetMaxAccelerationAngular() const
{
    const Entity& owner = *GetOwner();
    float acceleration = m_pShipPhysicsDef->maxAccelerationAngular;
    if (owner.GetICapitalShipPtr() != nullptr)
    {
        const IPlayer* const pPlayer = GetPilotPlayer(owner);
        if (pPlayer != nullptr)
        {
            acceleration *= pPlayer->GetResearchFloatModifierMultiplier(
                ResearchFloatModifierType::CapitalShipAngularThrustAdjustment);
        }
    }
    if (const IBuffContainer* const pBuffs = owner.GetNotedIBuffContainerPtr())
    {
        acceleration *= ModifierToMultiplier(pBuffs->GetFloatModifierTotal(BuffEntityModifierType::AngularThrust));
    }
    return acceleration;
}

// Taken from the definition as it stands: research and buffs that raise the angular acceleration
// do not help a ship to stop turning.
float IShipPhysics::GetMaxDecelerationAngular() const
{
    return m_pShipPhysicsDef->maxDecelerationAngular;
}

// Asks about the body the ship orbits now; the overload can be asked about any other well.
bool IShipPhysics::IsSafeInGravityWell() const
{
    return IsSafeInGravityWell(IChild::GetEntityOrbitBody(GetOwner()));
}

// Safe means a normal player's ship in a well where that player has seen no enemy fleet, and which
// is unowned or belongs to someone the player is at peace with. Player 2 in a well of player 5 is
// safe only if IsAtPeaceWith(5) holds.
bool IShipPhysics::IsSafeInGravityWell(const Entity* pWell) const
{
    const Entity& owner = *GetOwner();
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&owner);
    if (pWell == nullptr || !PlayerSystem::IsNormalPlayerIndex(ownerIndex))
    {
        return false;
    }
    // Comes before the question of ownership: a sighted enemy fleet ends the safety even in an
    // unowned well.
    if (MovementContext::HasPlayerSeenEnemyFleetAt(*pWell, ownerIndex))
    {
        return false;
    }
    const int wellOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pWell);
    // An index of -1 means that nobody owns the well, so there is no one to be at peace with.
    if (wellOwnerIndex == -1)
    {
        return true;
    }
    const IPlayer* const pPlayer = GetPilotPlayer(owner);
    return pPlayer != nullptr && pPlayer->IsAtPeaceWith(wellOwnerIndex);
}

// Queries -----------------------------------------------------------------------------------------

float IShipPhysics::GetStoppingDistance(float speed) const
{
    return GetStoppingDistance(speed, GetMaxAccelerationLinear());
}

float IShipPhysics::GetStoppingDistance(float speed, float a)
{
    // A ship that cannot accelerate never stops: the limit of the formula as a goes to 0.
    if (!(a > 0.0f))
    {
        return speed > 0.0f ? LARGEST_FLOAT : 0.0f;
    }
    const float t = speed / a;
    return speed * t + 0.5f * a * t * t;
}

bool IShipPhysics::ShouldBrake(float speed, float endSpeed, float distance) const
{
    // Already as slow as wanted, or slower: there is nothing to shed, whatever the distance.
    if (endSpeed >= speed)
    {
        return false;
    }
    const float d = GetMaxDecelerationLinear();
    if (!(d > 0.0f))
    {
        // Without any deceleration no distance is long enough, so a ship that is too fast is told
        // to brake at once.
        return true;
    }
    const float delta = speed - endSpeed;
    const float t = delta / d;
    return distance <= delta * t + 0.5f * d * t * t;
}

// Time to sweep the angle from rest at full acceleration, without counting any slowing down at the
// end: 2 radians at 1 radian per second squared take sqrt(4) = 2 seconds. The sign of the angle
// does not matter.
float IShipPhysics::GetTimeToRotate(float angle) const
{
    const float acceleration = GetMaxAccelerationAngular();
    if (!(acceleration > 0.0f))
    {
        // A ship that cannot turn is already there for an angle of 0 and never gets there for any
        // other.
        return angle != 0.0f ? LARGEST_FLOAT : 0.0f;
    }
    return Math::Sqrt(2.0f * Math::Abs(angle) / acceleration);
}

// An estimate at top speed all the way, without speeding up, braking or turning. With radius 40
// and top speed 50, a point 500 away takes 10 seconds, while one 8 away takes 0 because it lies
// within the reached distance of 10.
float IShipPhysics::GetTimeToReachPosition(const GalaxyPosition& position) const
{
    const float distance =
        GalaxyPosition::Difference(ISpatial::GetEntityBasis(GetOwner()).position, position).GetLength();
    if (GetDestinationReachedDistance() >= distance)
    {
        return 0.0f;
    }
    const float topSpeed = GetMaxSpeedLinear();
    return topSpeed > 0.0f ? distance / topSpeed : LARGEST_FLOAT;
}

bool IShipPhysics::CanEntityMove(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return false;
    }
    if (pEntity->GetISquadPtr() != nullptr)
    {
        // A squad counts as movable without a look at its members.
        return true;
    }
    const IShipPhysics* const pPhysics = pEntity->GetIShipPhysicsPtr();
    // Looks at the unscaled definition, so buffs that disable the engines for a while do not turn
    // a ship into an immovable one. Strafing alone is enough.
    return pPhysics != nullptr && (pPhysics->m_pShipPhysicsDef->maxAccelerationLinear > 0.0f ||
                                   pPhysics->m_pShipPhysicsDef->maxAccelerationStrafe > 0.0f);
}

// The step ----------------------------------------------------------------------------------------

void IShipPhysics::Update(float dt, GalaxyBasis& basis)
{
    Entity& owner = *GetOwner();
    IHyperspace* const pHyperspace = owner.GetIHyperspacePtr();
    if (pHyperspace != nullptr)
    {
        // Has to run before the state is read, so that the choice below rests on this step's state
        // and not on the last one's.
        pHyperspace->Update(dt);
    }

    const int state = pHyperspace != nullptr ? pHyperspace->GetState() : IHyperspace::STATE_NONE;
    if (state == IHyperspace::STATE_HYPERSPACE)
    {
        // Travel sets the basis directly. Returning here keeps the rigid body from moving the ship
        // a second time.
        UpdateHyperspaceTravel(dt, basis);
        return;
    }
    if (state == IHyperspace::STATE_WORMHOLE)
    {
        // The ship is put at its destination in one go, however far off it is, and keeps its
        // rotation. The done flags are not touched.
        basis.position = m_ShipPhysicsState.destination.position;
        return;
    }
    // A carried ship is taken along only while its carrier is in hyperspace or in a wormhole. It
    // copies the position but keeps its own rotation; at other times it goes through the normal
    // step.
    if (const Entity* const pCarrier = MovementContext::GetCarrier(owner))
    {
        const int carrierState = IHyperspace::GetHyperspaceState(pCarrier);
        if (carrierState == IHyperspace::STATE_HYPERSPACE || carrierState == IHyperspace::STATE_WORMHOLE)
        {
            basis.position = ISpatial::GetEntityBasis(pCarrier).position;
            return;
        }
    }

    IRigidBody* const pBody = owner.GetIRigidBodyPtr();
    // Pointer and mass are fetched once and handed to steering and brakes. Without a body the
    // brakes do nothing and the integration at the end is skipped.
    StepBody body;
    if (pBody != nullptr)
    {
        body.pBody = pBody;
        body.mass = pBody->GetMass();
    }

    bool isMovedByBuff = false;
    bool isSettled = false;
    // The dead neither steer nor brake, so their body drifts on with the velocity it has; capital
    // ships sink in addition.
    if (MovementContext::IsDead(owner))
    {
        if (owner.GetICapitalShipPtr() != nullptr)
        {
            UpdateDeadDrift();
        }
    }
    else
    {
        // A settled ship would only brake, and the brakes add nothing to a still body: which engines
        // the buffs leave it makes no difference to it, only the motion they impose.
        isSettled = IsSettled(dt, body);
        const MovementContext::BuffMotion motion =
            isSettled ? MovementContext::GetBuffImposedMotion(owner) : MovementContext::GetBuffMotion(owner);
        // Usable means that steering may work on this axis. An imposed motion below clears it just
        // as disabled engines do, and the brakes then take over.
        bool isLinearUsable = !motion.areLinearEnginesDisabled;
        bool isAngularUsable = !motion.areAngularEnginesDisabled;
        if (motion.hasImposedVelocity)
        {
            // Moves the basis directly: 200 units a second over 0.1 seconds gives 20 units.
            // isMovedByBuff then keeps the body from being integrated, or its own velocity would
            // be added on top.
            basis.position = basis.position + motion.imposedVelocity * dt;
            isLinearUsable = false;
            isMovedByBuff = true;
        }
        if (motion.hasImposedRotationAxis)
        {
            float angularSpeed = 0.0f;
            const bool hasSpeed = MovementContext::GetBuffImposedAngularSpeed(owner, angularSpeed);
            ASSERT_TEXT(hasSpeed, L"m_pOwnerEntity->GetIBuffContainerPtr()->GetPhysicsAngularSpeed(&buffAngularSpeed)");
            basis.rotation *= Matrix33::CreateRotationAboutAxis(motion.imposedRotationAxis, angularSpeed * dt);
            // Repeated small rotations build up rounding errors; this restores unit axes at right
            // angles.
            basis.rotation.Orthonormalize();
            isAngularUsable = false;
            isMovedByBuff = true;
        }
        if (!isSettled)
        {
            // Steering is told which half it may use. A ship with disabled linear engines can
            // therefore still turn, while the brake below slows its flight.
            if (isLinearUsable || isAngularUsable)
            {
                if (IsFighterPilot(owner))
                {
                    SteerFighter(dt, basis, isLinearUsable, isAngularUsable, body);
                }
                else
                {
                    SteerShip(dt, basis, isLinearUsable, isAngularUsable, body);
                }
            }
            if (!isLinearUsable)
            {
                ApplyLinearBrake(dt, body);
            }
            if (!isAngularUsable)
            {
                ApplyAngularBrake(dt, body);
            }
        }
    }

    if (!isMovedByBuff && pBody != nullptr)
    {
        // Nothing since IsSettled has pushed the body of a settled ship: it is still.
        if (isSettled)
        {
            pBody->IntegrateStillAndClear(dt, basis, body.mass);
        }
        else
        {
            pBody->Integrate(dt, basis, body.mass);
            // Forces hold for a single step. Left in place, this step's thrust would push again in
            // the next one.
            pBody->ClearForceAndTorque();
        }
    }
}

// Decides whether IntegrateStillAndClear may replace the full integration, hence the strict tests.
// The comparisons with LARGEST_FLOAT fail for infinity and NaN, and signbit also rejects a mass of
// minus zero. The roll must be within about 0.01 of level: 0.004 passes, 0.02 does not, and the
// ship goes on being steered.
bool IShipPhysics::IsSettled(float dt, const StepBody& body) const
{
    const State& state = m_ShipPhysicsState;
    return body.pBody != nullptr && state.DoneLinear && state.DoneAngular && Math::IsNear(state.Roll, 0.0f, 0.01f) &&
           dt > 0.0f && dt <= LARGEST_FLOAT && !std::signbit(body.mass) && body.mass <= LARGEST_FLOAT &&
           body.pBody->IsStill();
}

void IShipPhysics::UpdateHyperspaceTravel(float dt, GalaxyBasis& basis)
{
    State& state = m_ShipPhysicsState;
    const Vector3 toDestination = GalaxyPosition::Difference(basis.position, state.destination.position);
    const float distance = toDestination.GetLength();
    // Already there: dividing by the distance would give no usable direction, so the rotation
    // stays as it is.
    if (distance == 0.0f)
    {
        state.DoneLinear = true;
    }
    else
    {
        const Vector3 direction = toDestination / distance;
        const IHyperspace* const pHyperspace = GetOwner()->GetIHyperspacePtr();
        const float speed = pHyperspace != nullptr ? pHyperspace->GetHyperspaceSpeed() : 0.0f;
        const Vector3 step = direction * speed * dt;
        // The last step lands exactly on the destination instead of passing it. At speed 400 and
        // dt 0.1 a step is 40 units: from 30 away the ship arrives, from 100 away it moves 40 and
        // DoneLinear stays false.
        if (distance <= step.GetLength())
        {
            basis.position = state.destination.position;
            state.DoneLinear = true;
        }
        else
        {
            // In place: what position + vector does to its copy, without the copy.
            basis.position.SectorPosition += step;
            basis.position.Normalize();
            state.DoneLinear = false;
        }
        // Taken as a copy, because SetOrientation rewrites the very rotation it comes from.
        const Vector3 up = basis.rotation.GetUp();
        basis.rotation.SetOrientation(direction, up);
        basis.rotation.Orthonormalize();
    }
    // The heading is set outright and not turned towards, so no turn is left over when the ship
    // comes out.
    state.DoneAngular = true;
}

void IShipPhysics::ApplyLinearBrake(float dt, const StepBody& body)
{
    IRigidBody* const pBody = body.pBody;
    if (pBody == nullptr)
    {
        return;
    }
    const Vector3& velocity = pBody->GetLinearVelocity();
    const float speed = velocity.GetLength();
    // Below a speed of 1 the division by speed would become unreliable, so that case has its own
    // branch.
    if (speed >= 1.0f)
    {
        // The cap of speed / dt keeps a step from reversing the ship. At dt 0.1 and a limit of 20,
        // speed 5 could shed 50 but gets 20 and falls to 3; speed 1 gets 10 and stops exactly.
        const float deceleration = Math::Min(speed / dt, GetMaxDecelerationLinear());
        const Vector3 direction = velocity / speed;
        // Kept in the state as well as applied, so the braking is saved and check-summed like
        // thrust.
        m_ShipPhysicsState.thrustAcceleration = -direction * deceleration;
        pBody->AddForce(m_ShipPhysicsState.thrustAcceleration * body.mass);
    }
    else
    {
        // Nearly still: a force of the velocity over the step, not times the mass, so each step takes
        // 1 / mass of what is left.
        pBody->AddForce(-velocity / dt);
    }
}

void IShipPhysics::ApplyAngularBrake(float dt, const StepBody& body)
{
    IRigidBody* const pBody = body.pBody;
    if (pBody == nullptr)
    {
        return;
    }
    const Vector3& angularVelocity = pBody->GetAngularVelocity();
    const float rate = angularVelocity.GetLength();
    // At one degree a second or less the spin is set to zero outright, which also keeps the
    // division by rate below away from zero.
    if (rate <= DEGREES_TO_RADIANS)
    {
        pBody->SetAngularVelocity(Vector3(0.0f, 0.0f, 0.0f), body.mass);
        return;
    }
    // Capped like the linear brake: at dt 0.1 and a limit of 2, a rate of 0.5 could shed 5 but
    // gets 2 and falls to 0.3.
    const float deceleration = Math::Min(rate / dt, GetMaxDecelerationAngular());
    const Vector3 axis = angularVelocity / rate;
    // Here the field holds the braking acceleration, not an angle still to be turned.
    m_ShipPhysicsState.angularErrorVector = -axis * deceleration;
    pBody->AddTorque(m_ShipPhysicsState.angularErrorVector * body.mass);
}

// Keeps 50 to 70 percent of each velocity component and 5 to 15 percent of the spin about x and y,
// and replaces the spin about z with a random one.
void IShipPhysics::StartDeathTumble()
{
    const float topSpeed = GetMaxSpeedLinear();
    IRigidBody* const pBody = GetOwner()->GetIRigidBodyPtr();
    // A top speed of 0 would be a divisor below. Returning here also means that no random numbers
    // are drawn.
    if (!(topSpeed > 0.0f) || pBody == nullptr)
    {
        return;
    }
    // The stream is shared by the simulation: adding, dropping or reordering a draw changes what
    // every later draw yields, and with it the checksums.
    RandomStream& stream = g_Core.GetDeterministicRandomStream();
    const float r1 = stream.GetFloat(0.5f, 0.7f);
    const float r2 = stream.GetFloat(0.5f, 0.7f);
    const float r3 = stream.GetFloat(0.5f, 0.7f);
    const float r4 = stream.GetFloat(0.05f, 0.15f);
    const float r5 = stream.GetFloat(0.05f, 0.15f);
    const Vector3 velocity = pBody->GetLinearVelocity();
    // The floor of a third of the top speed gives even a resting ship some roll. With top speed
    // 300 and speed 60, k is 100 and the spin lies within 0.083 either way; at full speed it lies
    // within 0.25.
    const float k = Math::Max(velocity.GetLength(), topSpeed / 3.0f);
    const float spin = 0.25f * k / topSpeed;
    const float r6 = stream.GetFloat(-spin, spin);
    const Vector3 angularVelocity = pBody->GetAngularVelocity();
    pBody->SetLinearVelocity(Vector3(velocity.x * r1, velocity.y * r2, velocity.z * r3));
    pBody->SetAngularVelocity(Vector3(angularVelocity.x * r4, angularVelocity.y * r5, r6));
}

// Lets a wreck sink against the up direction of its well by changing the velocity directly. One
// random number is drawn per call, and none when the function returns early.
void IShipPhysics::UpdateDeadDrift()
{
    const Entity& owner = *GetOwner();
    const Entity* const pWell = IChild::GetEntityOrbitBody(&owner);
    IRigidBody* const pBody = GetOwner()->GetIRigidBodyPtr();
    const float topSpeed = GetMaxSpeedLinear();
    // A wreck of a ship that never had a top speed does not sink: the drift is scaled by it.
    if (pWell == nullptr || pBody == nullptr || !(topSpeed > 0.0f))
    {
        return;
    }
    const Vector3 velocity = pBody->GetLinearVelocity();
    const float k = Math::Max(topSpeed / 3.0f, velocity.GetLength());
    const Vector3& up = ISpatial::GetEntityBasis(pWell).rotation.GetUp();
    const float r = g_Core.GetDeterministicRandomStream().GetFloat(0.0f, 4.0f);
    // With top speed 300 and speed 60, k is 100, so r = 3 takes 1 off the velocity along up. The
    // loss is per call and adds up, as dt plays no part in it.
    pBody->SetLinearVelocity(velocity - up * r * k / topSpeed);
}

// Prints the parts separately, so that two logs that disagree show whether the order, the flags or
// the working values differ. The second line splits the order into its fields.
void IShipPhysics::PrintCheckSum(File& file) const
{
    const State::DestinationState& destination = m_ShipPhysicsState.destination;
    file.Printf(L"SP: DS=%d DL=%d DA=%d RM=%d MS=%f\n", destination.GetCheckSum().GetValue(),
                m_ShipPhysicsState.DoneLinear ? 1 : 0, m_ShipPhysicsState.DoneAngular ? 1 : 0,
                m_ShipPhysicsState.RestrictMaxSpeedLinear ? 1 : 0, m_ShipPhysicsState.MaxSpeedLinearRestriction);
    file.Printf(
        L"DS: G=%d P=%d F=%d S=%d\n", destination.goal, CheckSum::FromGalaxyPosition(destination.position).GetValue(),
        CheckSum::FromVector3(destination.forward).GetValue(), CheckSum::FromFloat(destination.m_speed).GetValue());
    file.Printf(L"SPW: W=%d\n", m_ShipPhysicsState.GetWorkingCheckSum().GetValue());
}

} // namespace Yarv
