/*
 * Drives an entity along a list of movement legs: the front one is being flown, the others wait
 * behind it. Orders push legs at the front, starting a leg hands its goal to the ship physics, and
 * each update tests the front leg and erases it once done, which starts the next. A leg whose
 * target lies in another gravity well stays in the list while exit, turn and jump legs are pushed
 * ahead of it. While the hyperspace state is locked no leg is added, and an owner outside normal
 * space must have a jump leg in its list.
 */
#include "Kt/Entity/Interfaces/IMove.h"

#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"

#include "Engine/Archive/Archive.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrbiter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/MovementConstants.h"
#include "Kt/Entity/Support/MovementContext.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/MoveSystem.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerSystem.h"

#include <optional>
#include <vector>

namespace Yarv
{

namespace
{

IShipPhysics* GetShipPhysics(Entity* pEntity)
{
    return pEntity != nullptr ? pEntity->GetIShipPhysicsPtr() : nullptr;
}

// The position of the entity that a move aims at: where it is, or for drawing where it is drawn.
GalaxyPosition GetAimPosition(const Entity* pEntity, bool isForRendering)
{
    return isForRendering ? IRender::GetEntityBasis(pEntity, true).position : ISpatial::GetEntityPosition(pEntity);
}

const IPlayer* GetOwnerPlayer(const Entity* pEntity)
{
    const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(pEntity);
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

} // namespace

// -------------------------------------------------------------------------------------------------
// MoveSegment

void IMove::MoveSegment::Load(Archive& archive)
{
    ArchivableEntityPtr(&m_owner).Read(L"owner", archive);
    archive.ReadBool(L"done", m_done);
    archive.ReadBool(L"goToPosition", m_goToPosition);
    archive.ReadBool(L"goThruPosition", m_goThruPosition);
    archive.ReadBool(L"goToMovingPosition", m_goToMovingPosition);
    archive.ReadBool(L"exitGravityWell", m_exitGravityWell);
    archive.ReadBool(L"rotateToCharge", m_rotateToCharge);
    archive.ReadBool(L"hyperspaceToPosition", m_hyperspaceToPosition);
    archive.ReadBool(L"travelThroughWormhole", m_travelThroughWormhole);
    archive.ReadBool(L"faceDirection", m_faceDirection);
    archive.ReadBool(L"avoidCollision", m_avoidCollision);
    ArchivableEntityPtr(&m_target).Read(L"target", archive);
    ArchivableEntityPtr(&m_hyperspaceTarget).Read(L"hyperspaceTarget", archive);
    ArchivableEntityPtr(&m_hyperspaceSource).Read(L"hyperspaceSource", archive);
    ArchivableEntityPtr(&m_collisionTarget).Read(L"collisionTarget", archive);
    archive.ReadVector3(L"offset", m_offset);
    archive.ReadVector3(L"offsetFromOrbitBodyWhenHyperspaceEntered", m_offsetFromOrbitBodyWhenHyperspaceEntered);
    archive.ReadBool(L"acceptCloser", m_acceptCloser);
    archive.ReadBool(L"useTolerance", m_useTolerance);
    archive.ReadFloat(L"tolerance", m_tolerance);
    archive.ReadVector3(L"direction", m_direction);
    archive.ReadBool(L"follow", m_follow);
}

// Keys, types and order match Load line for line. A field added to the segment has to go into
// both, and into GetCheckSum and PrintCheckSum, which cover the same 22 values.
void IMove::MoveSegment::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_owner).Write(L"owner", archive);
    archive.WriteBool(L"done", m_done);
    archive.WriteBool(L"goToPosition", m_goToPosition);
    archive.WriteBool(L"goThruPosition", m_goThruPosition);
    archive.WriteBool(L"goToMovingPosition", m_goToMovingPosition);
    archive.WriteBool(L"exitGravityWell", m_exitGravityWell);
    archive.WriteBool(L"rotateToCharge", m_rotateToCharge);
    archive.WriteBool(L"hyperspaceToPosition", m_hyperspaceToPosition);
    archive.WriteBool(L"travelThroughWormhole", m_travelThroughWormhole);
    archive.WriteBool(L"faceDirection", m_faceDirection);
    archive.WriteBool(L"avoidCollision", m_avoidCollision);
    ArchivableEntityPtr(&m_target).Write(L"target", archive);
    ArchivableEntityPtr(&m_hyperspaceTarget).Write(L"hyperspaceTarget", archive);
    ArchivableEntityPtr(&m_hyperspaceSource).Write(L"hyperspaceSource", archive);
    ArchivableEntityPtr(&m_collisionTarget).Write(L"collisionTarget", archive);
    archive.WriteVector3(L"offset", m_offset);
    archive.WriteVector3(L"offsetFromOrbitBodyWhenHyperspaceEntered", m_offsetFromOrbitBodyWhenHyperspaceEntered);
    archive.WriteBool(L"acceptCloser", m_acceptCloser);
    archive.WriteBool(L"useTolerance", m_useTolerance);
    archive.WriteFloat(L"tolerance", m_tolerance);
    archive.WriteVector3(L"direction", m_direction);
    archive.WriteBool(L"follow", m_follow);
}

CheckSum IMove::MoveSegment::GetCheckSum() const
{
    return CheckSum::FromEntity(m_owner) + CheckSum::FromBool(m_done) + CheckSum::FromBool(m_goToPosition) +
           CheckSum::FromBool(m_goThruPosition) + CheckSum::FromBool(m_goToMovingPosition) +
           CheckSum::FromBool(m_faceDirection) + CheckSum::FromBool(m_exitGravityWell) +
           CheckSum::FromBool(m_rotateToCharge) + CheckSum::FromBool(m_hyperspaceToPosition) +
           CheckSum::FromBool(m_travelThroughWormhole) + CheckSum::FromBool(m_avoidCollision) +
           CheckSum::FromEntity(m_target) + CheckSum::FromEntity(m_hyperspaceTarget) +
           CheckSum::FromEntity(m_hyperspaceSource) + CheckSum::FromEntity(m_collisionTarget) +
           CheckSum::FromVector3(m_offset) + CheckSum::FromVector3(m_offsetFromOrbitBodyWhenHyperspaceEntered) +
           CheckSum::FromBool(m_acceptCloser) + CheckSum::FromBool(m_useTolerance) + CheckSum::FromFloat(m_tolerance) +
           CheckSum::FromVector3(m_direction) + CheckSum::FromBool(m_follow);
}

// Writes each value's checksum in the order in which GetCheckSum adds them, so two logs can be
// compared field by field. Read the line by position, as four labels occur twice: O is the owner
// and later the offset, D the done flag and later the direction, AC collision avoidance and later
// acceptCloser, T the target and later the tolerance.
void IMove::MoveSegment::PrintCheckSum(File& file) const
{
    file.Printf(L"MoveSegment O=%d D=%d GTP=%d GThP=%d GTM=%d FD=%d EX=%d RC=%d HP=%d WH=%d AC=%d T=%d HT=%d HS=%d "
                L"CT=%d O=%d EH=%d AC=%d UT=%d T=%d D=%d F=%d\n",
                CheckSum::FromEntity(m_owner).GetValue(), CheckSum::FromBool(m_done).GetValue(),
                CheckSum::FromBool(m_goToPosition).GetValue(), CheckSum::FromBool(m_goThruPosition).GetValue(),
                CheckSum::FromBool(m_goToMovingPosition).GetValue(), CheckSum::FromBool(m_faceDirection).GetValue(),
                CheckSum::FromBool(m_exitGravityWell).GetValue(), CheckSum::FromBool(m_rotateToCharge).GetValue(),
                CheckSum::FromBool(m_hyperspaceToPosition).GetValue(),
                CheckSum::FromBool(m_travelThroughWormhole).GetValue(), CheckSum::FromBool(m_avoidCollision).GetValue(),
                CheckSum::FromEntity(m_target).GetValue(), CheckSum::FromEntity(m_hyperspaceTarget).GetValue(),
                CheckSum::FromEntity(m_hyperspaceSource).GetValue(), CheckSum::FromEntity(m_collisionTarget).GetValue(),
                CheckSum::FromVector3(m_offset).GetValue(),
                CheckSum::FromVector3(m_offsetFromOrbitBodyWhenHyperspaceEntered).GetValue(),
                CheckSum::FromBool(m_acceptCloser).GetValue(), CheckSum::FromBool(m_useTolerance).GetValue(),
                CheckSum::FromFloat(m_tolerance).GetValue(), CheckSum::FromVector3(m_direction).GetValue(),
                CheckSum::FromBool(m_follow).GetValue());
}

// The kind flags are tested in turn and the first one set names the leg. Travel through a wormhole
// is not a kind of its own: such a leg reads as m_hyperspaceToPosition.
const wchar_t* IMove::MoveSegment::GetKindName() const
{
    if (m_goToPosition)
    {
        return L"m_goToPosition";
    }
    if (m_goThruPosition)
    {
        return L"m_goThruPosition";
    }
    if (m_goToMovingPosition)
    {
        return L"m_goToMovingPosition";
    }
    if (m_exitGravityWell)
    {
        return L"m_exitGravityWell";
    }
    if (m_hyperspaceToPosition)
    {
        return L"m_hyperspaceToPosition";
    }
    if (m_faceDirection)
    {
        return L"m_faceDirection";
    }
    if (m_rotateToCharge)
    {
        return L"m_rotateToCharge";
    }
    if (m_avoidCollision)
    {
        return L"m_avoidCollision";
    }
    return L"None";
}

bool IMove::MoveSegment::IsStillValid() const
{
    return IsStillValid(false, nullptr);
}

bool IMove::MoveSegment::IsStillValidFrom(const Entity* pOwnerLocalWell) const
{
    return IsStillValid(true, pOwnerLocalWell);
}

// A leg fails when its target or owner is null, when the galaxy has released the target, when the
// owner cannot move, or when the mover's own target test refuses the target. That last test looks
// at the present situation, so an enemy that slips out of detection ends the leg as well.
bool IMove::MoveSegment::IsStillValid(bool isOwnerWellKnown, const Entity* pOwnerLocalWell) const
{
    // A turn needs no target: FaceDirection sets none, and the stored direction is all that such a
    // leg uses.
    if ((m_rotateToCharge || m_faceDirection) && m_target == nullptr)
    {
        return true;
    }
    if (m_target == nullptr || m_owner == nullptr)
    {
        return false;
    }
    const Galaxy* const pGalaxy = m_target->GetGalaxy();
    if (pGalaxy != nullptr && pGalaxy->IsEntityReleased(m_target))
    {
        return false;
    }
    const IMove* const pMove = m_owner->GetIMovePtr();
    if (pMove == nullptr)
    {
        return false;
    }
    if (!isOwnerWellKnown)
    {
        return pMove->IsValidMoveTarget(m_target);
    }
    // IsValidMoveTarget's test, with the well that its mover facts look up given.
    MoverFacts facts;
    facts.pOwnerPlayer = GetOwnerPlayer(m_owner);
    facts.pLocalWell = pOwnerLocalWell;
    // The flags are those of the one-argument IsValidMoveTarget, no message and enemy planets
    // allowed, so both ways of asking give the same answer for the same well.
    return pMove->GetMoveTargetStatus(m_target, false, true, facts, false) == MOVE_TARGET_VALID;
}

// True for a leg that is to stop beside something its orbit is carrying along. Legs with an
// offset, chases and targets at rest are left out. The demand for an orbit speed above zero is
// also what lets GetDestinationPosition divide by that speed.
bool IMove::MoveSegment::IsChasingOrbitingTarget(const MoveSegment& segment)
{
    if (!segment.m_goToPosition || !segment.m_useTolerance || segment.m_follow || segment.m_target == nullptr)
    {
        return false;
    }
    const IOrbiter* const pOrbiter = segment.m_target->GetIOrbiterPtr();
    return pOrbiter != nullptr && pOrbiter->IsAffectedByGravity() && pOrbiter->GetOrbitVelocity().GetLength() > 0.0f;
}

// Works out where a leg is heading from the present positions and leaves the leg unchanged. Turn
// legs stay at the owner, jump legs end at the arrival point, and the others start from the
// target's position and add a tolerance, an offset or an exit point. For drawing, rendered
// positions replace the simulated ones.
GalaxyPosition IMove::MoveSegment::GetDestinationPosition(const MoveSegment& segment, bool isForRendering)
{
    const Entity* const pOwner = segment.m_owner;
    const IMove* const pMove = pOwner != nullptr ? pOwner->GetIMovePtr() : nullptr;
    const Entity* const pTarget = segment.m_target;
    if (segment.m_faceDirection || segment.m_rotateToCharge)
    {
        return GetAimPosition(pOwner, isForRendering);
    }
    if (segment.m_hyperspaceToPosition)
    {
        const IOrbitBody* const pDestination =
            segment.m_hyperspaceTarget != nullptr ? segment.m_hyperspaceTarget->GetIOrbitBodyPtr() : nullptr;
        const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
        const PlayerOrbitBodyInfo* const pInfo =
            pDestination != nullptr ? pDestination->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
        const IHyperspace* const pHyperspace = pOwner != nullptr ? pOwner->GetIHyperspacePtr() : nullptr;
        // For drawing, a well that the owner's player has not explored is represented by its own
        // position instead of the arrival point. An owner without a hyperspace part gets the
        // well's position in both uses, as it has nothing to work out an arrival with.
        if ((isForRendering && (pInfo == nullptr || !pInfo->IsExplored())) || pHyperspace == nullptr)
        {
            return GetAimPosition(segment.m_hyperspaceTarget, isForRendering);
        }
        // A formation member arrives at its place beside the leader.
        const GalaxyPosition arrival = pHyperspace->GetArrivalPoint(
            segment.m_hyperspaceSource, segment.m_hyperspaceTarget, segment.m_travelThroughWormhole,
            segment.m_offsetFromOrbitBodyWhenHyperspaceEntered);
        const IFormationMember* const pMember = pOwner->GetIFormationMemberPtr();
        if (pMember == nullptr || pMember->GetFormation() == nullptr)
        {
            return arrival;
        }
        return arrival + pMember->GetSlotWorldOffset();
    }

    GalaxyPosition targetPosition = GetAimPosition(pTarget, isForRendering);
    // A formation leader is not led by its own member.
    if (pMove != nullptr && pTarget != nullptr && pTarget->GetIOrbitBodyPtr() == nullptr &&
        IFormationMember::GetEntityFormationLeader(pTarget) != pOwner && pMove->IsInAnotherGravityWell(pTarget))
    {
        // A target on its way here is met where it will arrive, or waited for.
        const Entity* const pLocalWell = pMove->GetLocalOrbitBody();
        const IMove* const pTargetMove = pTarget->GetIMovePtr();
        const MoveSegment* const pJump = pTargetMove != nullptr ? pTargetMove->GetHyperspaceSegment() : nullptr;
        if (pJump != nullptr && pJump->m_hyperspaceTarget == pLocalWell && pLocalWell != nullptr)
        {
            // The recursion goes one level deep: a jump leg is answered by the hyperspace branch
            // above, which does not call this method again.
            targetPosition = GetDestinationPosition(*pJump, isForRendering);
        }
        else if (pLocalWell != nullptr && pTarget->GetIOrderPtr() != nullptr &&
                 pTarget->GetIOrderPtr()->GetCurrentOrderSegment() != nullptr &&
                 pTarget->GetIOrderPtr()->GetCurrentOrderSegment()->m_target == pLocalWell)
        {
            // The target has orders for this well but no jump leg leading here yet, so there is no
            // arrival point to fly to. Returning the owner's own position makes it wait where it
            // is.
            return GetAimPosition(pOwner, isForRendering);
        }
    }

    GalaxyPosition destination;
    if (segment.m_goToPosition)
    {
        if (segment.m_useTolerance)
        {
            // Difference runs from its first argument to its second, so this points from the
            // target to the owner and the goal lies on the near side of the target. With the
            // target at 0, the owner at 1000 and a tolerance of 200, the goal is at 200. An owner
            // already at 100 gets the same goal and would back out to it.
            const Vector3 towardsOwner =
                GalaxyPosition::Difference(targetPosition, GetAimPosition(pOwner, isForRendering)).GetNormalized();
            destination = targetPosition + towardsOwner * segment.m_tolerance;
            // A structure carried round its well by the orbit (a module, a star base) moves on while
            // the ship brakes for the point beside it: chasing it from behind, the ship would trail
            // that point by its stopping distance for good and never come within the tolerance. It
            // aims ahead along the orbit by that distance and one orbit step (the orbit carries the
            // structure in half-second steps), so that it closes on the structure.
            const IShipPhysics* const pPhysics = pOwner != nullptr ? pOwner->GetIShipPhysicsPtr() : nullptr;
            if (IsChasingOrbitingTarget(segment) && pPhysics != nullptr)
            {
                const Vector3& orbitVelocity = pTarget->GetIOrbiterPtr()->GetOrbitVelocity();
                const float orbitSpeed = orbitVelocity.GetLength();
                constexpr float ORBIT_STEP_SECONDS = 0.5f;
                // With an orbit speed of 10 and a stopping distance of 40 the lead is 40 + 10 *
                // 0.5 = 45. The goal then moves by the velocity times 45 / 10, which is 45 units
                // along the orbit.
                const float lead = pPhysics->GetStoppingDistance(orbitSpeed) + orbitSpeed * ORBIT_STEP_SECONDS;
                destination = destination + orbitVelocity * (lead / orbitSpeed);
            }
        }
        else
        {
            destination = targetPosition + segment.m_offset;
        }
    }
    else if (segment.m_exitGravityWell)
    {
        Vector3 offset = segment.m_offset;
        // The simulation asks for the exit point afresh, from where the owner is now. Drawing
        // reuses the offset that the last refresh stored, and so does an owner that cannot move.
        if (!isForRendering && pMove != nullptr)
        {
            const GalaxyPosition exitPoint =
                pMove->GetExitPoint(pTarget, segment.m_hyperspaceTarget, ISpatial::GetEntityPosition(pOwner));
            offset = GalaxyPosition::Difference(targetPosition, exitPoint);
        }
        destination = targetPosition + offset;
    }
    else if (segment.m_goThruPosition || segment.m_goToMovingPosition || segment.m_avoidCollision)
    {
        destination = targetPosition + segment.m_offset;
    }
    else
    {
        ASSERT_TEXT(false, L"false");
        destination = GetAimPosition(pOwner, isForRendering);
    }
    destination.Normalize();
    return destination;
}

// -------------------------------------------------------------------------------------------------
// IMove

IMove::IMove(Entity* pOwner)
    : EntityInterface(pOwner), m_failSafeTimerStarted(false), m_failSafeHyperspaceTimerStartTime(-1.0f),
      m_PlannedOnTick(NOT_PLANNED_TICK)
{
}

IMove::~IMove()
{
    // Nodes of a released entity's list go back to the shared pool.
    m_MoveSegments.Clear();
}

// Every leg carries its owner because the static GetDestinationPosition and the validity test are
// given nothing but the segment.
IMove::MoveSegment IMove::MakeSegment() const
{
    MoveSegment segment;
    segment.m_owner = GetOwner();
    return segment;
}

Entity* IMove::GetLocalOrbitBody() const
{
    // In transit, the well the jump leads to: a jump's own target stays in the owner's well.
    const IChild* const pChild = GetOwner()->GetIChildPtr();
    return pChild != nullptr ? pChild->GetBestOrbitBody() : nullptr;
}

// While this holds, AddSegment, FacePosition and Stop do nothing, so an order given in that state
// is dropped and not queued for later.
bool IMove::IsLocked() const
{
    return IHyperspace::IsInLockedHyperspaceState(GetOwner());
}

bool IMove::IsInAnotherGravityWell(const Entity* pTarget) const
{
    return pTarget != nullptr && IsInAnotherGravityWell(pTarget, GetLocalOrbitBody());
}

// Compares the well in which the owner sees the target with the given one. A null target counts as
// local. A target whose well the owner cannot tell yields null and so counts as elsewhere whenever
// the owner stands in a well; PlanHyperspaceRoute then finds no destination and the leg waits.
bool IMove::IsInAnotherGravityWell(const Entity* pTarget, const Entity* pLocalWell) const
{
    if (pTarget == nullptr)
    {
        return false;
    }
    return IHyperspace::GetEntityOrbitBodyForObserver(pTarget, GetOwner(), false) != pLocalWell;
}

// The form for a fresh order: it replaces whatever legs there were and starts at once. Route
// planning uses the longer form with both flags false, so that the waiting legs survive.
void IMove::MoveToTarget(bool follow, Entity* pTarget, bool acceptCloser, float tolerance)
{
    MoveToTarget(follow, pTarget, acceptCloser, tolerance, true, true);
}

void IMove::MoveToTarget(bool follow, Entity* pTarget, bool acceptCloser, float tolerance, bool clear, bool start)
{
    MoveSegment segment = MakeSegment();
    segment.m_goToPosition = true;
    segment.m_target = pTarget;
    segment.m_useTolerance = true;
    segment.m_acceptCloser = acceptCloser;
    segment.m_tolerance = tolerance;
    segment.m_follow = follow;
    AddSegment(segment, clear, start);
}

// The member pointer selects the kind flag to set, so one body serves the three moves with an
// offset. The new leg replaces the whole list. It uses no tolerance and therefore ends when the
// physics reports arrival, not at a given distance from the target.
void IMove::MoveBesideTarget(bool MoveSegment::*kind, const Vector3& offset, Entity* pTarget)
{
    MoveSegment segment = MakeSegment();
    segment.*kind = true;
    segment.m_target = pTarget;
    segment.m_offset = offset;
    AddSegment(segment, true, true);
}

void IMove::GoToTargetWithOffset(const Vector3& offset, Entity* pTarget)
{
    MoveBesideTarget(&MoveSegment::m_goToPosition, offset, pTarget);
}

void IMove::GoThroughTargetWithOffset(const Vector3& offset, Entity* pTarget)
{
    MoveBesideTarget(&MoveSegment::m_goThruPosition, offset, pTarget);
}

void IMove::GoToMovingTarget(const Vector3& offset, Entity* pTarget)
{
    MoveBesideTarget(&MoveSegment::m_goToMovingPosition, offset, pTarget);
}

void IMove::FaceDirection(const Vector3& direction)
{
    MoveSegment segment = MakeSegment();
    segment.m_faceDirection = true;
    segment.m_direction = direction.GetNormalized();
    AddSegment(segment, true, true);
}

void IMove::FacePosition(const GalaxyPosition& position)
{
    if (IsLocked())
    {
        return;
    }
    FaceDirection(ISpatial::GetVectorToPosition(GetOwner(), position));
}

// The detour goes in front of the current leg without clearing the list, so the interrupted leg is
// taken up again when the detour ends.
void IMove::AvoidCollision(const Vector3& offset, Entity* pCollisionTarget, Entity* pTarget)
{
    MoveSegment segment = MakeSegment();
    segment.m_avoidCollision = true;
    segment.m_target = pTarget;
    segment.m_collisionTarget = pCollisionTarget;
    segment.m_offset = offset;
    AddSegment(segment, false, true);
}

// The destination well is also entered as the leg's target, so the validity test covers it,
// although the turn itself uses m_direction alone. That direction is not set here: RefreshSegment
// fills it in before the leg is acted on.
void IMove::RotateToCharge(Entity* pHyperspaceTarget)
{
    MoveSegment segment = MakeSegment();
    segment.m_rotateToCharge = true;
    segment.m_target = pHyperspaceTarget;
    segment.m_hyperspaceTarget = pHyperspaceTarget;
    segment.m_hyperspaceSource = GetLocalOrbitBody();
    // The vector from the source well to the owner, which GetArrivalPoint takes later on. Without
    // a source well the owner's forward direction takes its place.
    segment.m_offsetFromOrbitBodyWhenHyperspaceEntered =
        segment.m_hyperspaceSource != nullptr
            ? GalaxyPosition::Difference(ISpatial::GetEntityPosition(segment.m_hyperspaceSource),
                                         ISpatial::GetEntityPosition(GetOwner()))
            : ISpatial::GetEntityBasis(GetOwner()).rotation.GetForward();
    AddSegment(segment, false, false);
}

// Here m_target and m_hyperspaceSource are both the well being left, and m_hyperspaceTarget is the
// one to go to. The fail-safe clock starts over with each exit leg, because one still running from
// an earlier departure would end this leg too soon.
void IMove::ExitGravityWell(Entity* pTarget, Entity* pHyperspaceTarget)
{
    MoveSegment segment = MakeSegment();
    segment.m_exitGravityWell = true;
    segment.m_target = pTarget;
    segment.m_hyperspaceSource = pTarget;
    segment.m_hyperspaceTarget = pHyperspaceTarget;
    m_failSafeTimerStarted = false;
    AddSegment(segment, false, false);
}

// The leg's target is the destination well and not the entity finally sought; reaching that entity
// is left to the leg waiting behind. With start true the jump is attempted at once, otherwise when
// the leg comes to the front through EraseSegment.
void IMove::HyperspaceToPosition(Entity* pDestination, Entity* pSource, bool throughWormhole, bool start)
{
    MoveSegment segment = MakeSegment();
    segment.m_hyperspaceToPosition = true;
    segment.m_target = pDestination;
    segment.m_hyperspaceTarget = pDestination;
    segment.m_hyperspaceSource = pSource;
    segment.m_travelThroughWormhole = throughWormhole;
    segment.m_offsetFromOrbitBodyWhenHyperspaceEntered =
        pSource != nullptr
            ? GalaxyPosition::Difference(ISpatial::GetEntityPosition(pSource), ISpatial::GetEntityPosition(GetOwner()))
            : ISpatial::GetEntityBasis(GetOwner()).rotation.GetForward();
    AddSegment(segment, false, start);
}

// Puts a leg at the front, where it becomes the current one. A route is therefore added in
// reverse, the leg to be flown last being pushed first. With start false the leg receives its
// physics goal at the next Update or on coming to the front through EraseSegment, so several legs
// can be stacked without setting each one in motion.
void IMove::AddSegment(const MoveSegment& segment, bool clear, bool start)
{
    if (IsLocked())
    {
        return;
    }
    ASSERT_TEXT(IsIHyperspaceSynced(), L"IsIHyperspaceSynced()");
    ASSERT_TEXT(!(segment.m_goThruPosition && segment.m_goToMovingPosition),
                L"!(segment.m_goThruPosition && segment.m_goToMovingPosition)");
    ASSERT_TEXT(!segment.m_hyperspaceToPosition || m_MoveSegments.Size() == 0 ||
                    !(*m_MoveSegments.Begin()).m_hyperspaceToPosition,
                L"!segment.m_hyperspaceToPosition || !(*m_moveSegments.Begin()).m_hyperspaceToPosition");
    // These are the same two references that NamesEntity and OnEntityReleased search the list for.
    if (Galaxy* const pGalaxy = GetOwner()->GetGalaxy())
    {
        pGalaxy->GetMoveSystem().NoteTargets(*GetOwner(), segment.m_target, segment.m_collisionTarget);
    }
    if (clear)
    {
        m_MoveSegments.Clear();
    }
    // Detours do not pile up: whichever of the two is kept, this branch returns without pushing,
    // and the legs behind the detour stay as they were.
    if (segment.m_avoidCollision && m_MoveSegments.Size() > 0 && (*m_MoveSegments.Begin()).m_avoidCollision)
    {
        // A second detour replaces the first only when it turns away nearer to the owner.
        MoveSegment& current = *m_MoveSegments.Begin();
        const GalaxyPosition newPoint = ISpatial::GetEntityPosition(segment.m_target) + segment.m_offset;
        const GalaxyPosition oldPoint = ISpatial::GetEntityPosition(current.m_collisionTarget) + current.m_offset;
        const float newDistance = ISpatial::GetDistanceToPosition(GetOwner(), newPoint, false);
        const float oldDistance = ISpatial::GetDistanceToPosition(GetOwner(), oldPoint, false);
        if (newDistance < oldDistance)
        {
            current = segment;
            StartFrontSegment();
        }
        ASSERT_TEXT(IsIHyperspaceSynced(), L"IsIHyperspaceSynced()");
        return;
    }
    m_MoveSegments.PushFront(segment);
    if (start)
    {
        StartFrontSegment();
    }
    ASSERT_TEXT(IsIHyperspaceSynced(), L"IsIHyperspaceSynced()");
}

// Gives the front leg its physics goal and then tests it, with leave to begin a jump. The goal has
// to come before the test: UpdateSegment reads the physics' done state, which until then still
// belongs to the previous leg and could end this one at once. With an empty list nothing happens,
// and the physics keeps its last command.
void IMove::StartFrontSegment()
{
    if (m_MoveSegments.Size() == 0)
    {
        return;
    }
    MoveSegment& front = *m_MoveSegments.Begin();
    RefreshSegment(front);
    SetShipPhysicsGoal(front, GetNextMoveSegment(), GetRefreshedDestinationPosition(front));
    UpdateSegment(front, true);
}

// Works through as many finished legs as there are in one call, so no tick is lost between them,
// and stops at the first unfinished one. Clearing the planning stamp first lets every Update plan
// a route again.
void IMove::Update()
{
    m_PlannedOnTick = NOT_PLANNED_TICK;
    while (m_MoveSegments.Size() > 0)
    {
        // The iterator is taken before UpdateSegment, which can push legs ahead of this one.
        // Erasing through it removes the leg that was tested and not whatever stands at the front
        // by then.
        const MoveSegmentList::Iterator front = m_MoveSegments.Begin();
        MoveSegment& segment = *front;
        UpdateSegment(segment, false);
        if (!segment.m_done)
        {
            break;
        }
        EraseSegment(front);
    }
}

// Refused while locked: clearing the list would take away the jump leg that IsIHyperspaceSynced
// demands of an owner outside normal space.
void IMove::Stop()
{
    if (IsLocked())
    {
        return;
    }
    m_MoveSegments.Clear();
    SetShipPhysicsAtRest();
}

// The next leg is started only when the front one went. Erasing a leg from further back leaves the
// current one running undisturbed.
void IMove::EraseSegment(MoveSegmentList::Iterator position)
{
    ASSERT_TEXT(!(*position).m_hyperspaceToPosition || !IsLocked(),
                L"!(*segment).m_hyperspaceToPosition || !IHyperspace::IsInLockedHyperspaceState(m_owner)");
    const bool wasFront = position == m_MoveSegments.Begin();
    m_MoveSegments.Erase(position);
    if (wasFront)
    {
        StartFrontSegment();
    }
}

// Ends a detour before its point is reached. The interrupted leg comes to the front again and gets
// its physics goal back through EraseSegment.
void IMove::EndCollisionAvoidance()
{
    ASSERT_TEXT(IsOnCollisionSegment(), L"IsOnCollisionSegment()");
    if (IsOnCollisionSegment())
    {
        EraseSegment(m_MoveSegments.Begin());
    }
}

bool IMove::IsOnCollisionSegment() const
{
    return m_MoveSegments.Size() > 0 && (*m_MoveSegments.Begin()).m_avoidCollision;
}

// Asks about pEntity's current leg alone. The tolerance must also be at least the two radii
// together: a ship of radius 30 and a structure of radius 100 need 130 or more. A smaller
// tolerance would put the goal inside the bodies, and such a leg does not count.
bool IMove::IsChasingOrbitingTarget(const Entity* pEntity, const Entity* pTarget)
{
    const IMove* const pMove = pEntity != nullptr ? pEntity->GetIMovePtr() : nullptr;
    const MoveSegment* const pFront = pMove != nullptr ? pMove->GetCurrentMoveSegment() : nullptr;
    return pFront != nullptr && pTarget != nullptr && pFront->m_target == pTarget &&
           MoveSegment::IsChasingOrbitingTarget(*pFront) &&
           pFront->m_tolerance >= ISpatial::GetEntityRadius(pEntity) + ISpatial::GetEntityRadius(pTarget);
}

// The pointer leads into the list's own node, so it must not be kept across calls that may erase
// legs, such as Update or Stop.
IMove::MoveSegment* IMove::GetCurrentMoveSegment()
{
    return m_MoveSegments.Size() > 0 ? &*m_MoveSegments.Begin() : nullptr;
}

const IMove::MoveSegment* IMove::GetCurrentMoveSegment() const
{
    return m_MoveSegments.Size() > 0 ? &*m_MoveSegments.Begin() : nullptr;
}

const IMove::MoveSegment* IMove::GetNextMoveSegment() const
{
    if (m_MoveSegments.Size() < 2)
    {
        return nullptr;
    }
    MoveSegmentList::ConstIterator second = m_MoveSegments.Begin();
    ++second;
    return &*second;
}

// Looks at the front leg only. While a chase across wells has exit, turn and jump legs ahead of
// it, the answer is false although the chase still waits behind them.
bool IMove::IsFollowing() const
{
    const MoveSegment* const pFront = GetCurrentMoveSegment();
    return pFront != nullptr && pFront->m_follow;
}

// Waiting legs are cleared too, so a chase behind a planned route does not resume as one. It then
// ends by its tolerance or on arrival, like an ordinary move.
void IMove::ClearFollow()
{
    for (MoveSegmentList::Iterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        (*i).m_follow = false;
    }
}

// Searches the whole list, because a jump that is planned but not begun lies behind its exit and
// turn legs.
const IMove::MoveSegment* IMove::GetHyperspaceSegment() const
{
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        if ((*i).m_hyperspaceToPosition)
        {
            return &*i;
        }
    }
    return nullptr;
}

IMove::MoveSegment* IMove::GetHyperspaceSegment()
{
    // Casting const away is allowed here, as this overload runs on a non-const object that owns
    // the segment.
    return const_cast<MoveSegment*>(static_cast<const IMove*>(this)->GetHyperspaceSegment());
}

const IMove::MoveSegment* IMove::GetFirstExitGravityWellSegment() const
{
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        if ((*i).m_exitGravityWell)
        {
            return &*i;
        }
    }
    return nullptr;
}

// Legs lie in the order in which they will be flown, so the last source found belongs to the
// latest departure planned. The result is null when no leg names a source.
Entity* IMove::GetLastHyperspaceSource() const
{
    Entity* pSource = nullptr;
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        if ((*i).m_hyperspaceSource != nullptr)
        {
            pSource = (*i).m_hyperspaceSource;
        }
    }
    return pSource;
}

void IMove::KeepOnlyLastSegment()
{
    if (GetFirstExitGravityWellSegment() == nullptr)
    {
        return;
    }
    while (m_MoveSegments.Size() > 1)
    {
        EraseSegment(m_MoveSegments.Begin());
    }
}

// Takes the first leg in the list that travels, not the last. With a planned route in front, that
// is the exit point of the local well, and the target beyond the jump is not reported until the
// legs ahead of it are gone. Without a travelling leg the answer is the owner's own position.
GalaxyPosition IMove::GetFinalDestination() const
{
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        const MoveSegment& segment = *i;
        if (!segment.m_faceDirection && !segment.m_rotateToCharge && !segment.m_avoidCollision)
        {
            return MoveSegment::GetDestinationPosition(segment, false);
        }
    }
    return ISpatial::GetEntityPosition(GetOwner());
}

// The first leg that is not a detour decides: a turn leg by its stored direction, any other by the
// way to its destination. The present up axis is kept as the reference. Without such a leg the
// owner's present rotation is returned.
Matrix33 IMove::GetMoveOrientation() const
{
    Matrix33 orientation = ISpatial::GetEntityBasis(GetOwner()).rotation;
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        const MoveSegment& segment = *i;
        if (segment.m_avoidCollision)
        {
            continue;
        }
        Vector3 forward;
        if (segment.m_faceDirection || segment.m_rotateToCharge)
        {
            forward = segment.m_direction;
        }
        else
        {
            const Vector3 towards =
                ISpatial::GetVectorToPosition(GetOwner(), MoveSegment::GetDestinationPosition(segment, false));
            if (towards.GetLengthSquared() > 0.01f)
            {
                forward = towards.GetNormalized();
            }
        }
        const Vector3 up = orientation.GetUp();
        orientation.SetOrientation(forward, up);
        break;
    }
    return orientation;
}

// A follower asks its leader, from the leader's position, and adds its own slot offset, so the
// formation leaves in shape. A leader already out of normal space is no guide, and the follower
// then works out the point itself. The facts are passed on only in that own calculation, because
// the leader's answer does not tell whether this ship may jump from where it is.
GalaxyPosition IMove::GetExitPoint(const Entity* pWell, const Entity* pDestination, const GalaxyPosition& from,
                                   DepartureFacts* pFacts) const
{
    const IHyperspace* const pHyperspace = GetOwner()->GetIHyperspacePtr();
    if (pHyperspace == nullptr)
    {
        return ISpatial::GetEntityPosition(pWell);
    }
    // A follower leaves beside its leader.
    const IFormationMember* const pMember = GetOwner()->GetIFormationMemberPtr();
    const Entity* const pLeader = pMember != nullptr ? pMember->GetFormationLeader() : nullptr;
    const IMove* const pLeaderMove = pLeader != nullptr ? pLeader->GetIMovePtr() : nullptr;
    if (pLeader != nullptr && pLeader != GetOwner() && pLeaderMove != nullptr && IHyperspace::IsInNormalSpace(pLeader))
    {
        return pLeaderMove->GetExitPoint(pWell, pDestination, ISpatial::GetEntityPosition(pLeader)) +
               pMember->GetSlotWorldOffset();
    }
    return pHyperspace->GetDeparturePoint(pWell, pDestination, from, false, pFacts);
}

// Recomputes what depends on where the owner and the wells are now: the facing of a turn leg and
// the offset of an exit leg. Other kinds hold nothing derived and stay as they are. It must run
// before GetRefreshedDestinationPosition, which relies on the stored offset.
void IMove::RefreshSegment(MoveSegment& segment, DepartureFacts* pFacts) const
{
    if (segment.m_rotateToCharge)
    {
        const IHyperspace* const pHyperspace = GetOwner()->GetIHyperspacePtr();
        if (pHyperspace != nullptr && segment.m_hyperspaceTarget != nullptr)
        {
            const GalaxyPosition arrival =
                pHyperspace->GetArrivalPoint(segment.m_hyperspaceSource, segment.m_hyperspaceTarget, false,
                                             segment.m_offsetFromOrbitBodyWhenHyperspaceEntered);
            segment.m_direction = ISpatial::GetVectorToPosition(GetOwner(), arrival).GetNormalized();
        }
    }
    else if (segment.m_exitGravityWell && segment.m_target != nullptr)
    {
        const GalaxyPosition exitPoint =
            GetExitPoint(segment.m_target, segment.m_hyperspaceTarget, ISpatial::GetEntityPosition(GetOwner()), pFacts);
        segment.m_offset = GalaxyPosition::Difference(ISpatial::GetEntityPosition(segment.m_target), exitPoint);
    }
}

// False unless the front leg is a turn before a jump or the jump itself, however well the owner
// happens to be facing.
bool IMove::IsAlignedForJump() const
{
    const MoveSegment* const pFront = GetCurrentMoveSegment();
    if (pFront == nullptr || (!pFront->m_rotateToCharge && !pFront->m_hyperspaceToPosition))
    {
        return false;
    }
    // A refreshed turn leg holds the direction to the arrival point. Where no direction is stored,
    // the line to the destination well stands in for it.
    const Vector3 facing = pFront->m_direction.GetLengthSquared() > 0.0f
                               ? pFront->m_direction
                               : ISpatial::GetVectorBetween(GetOwner(), pFront->m_hyperspaceTarget);
    return IsFacing(facing, MovementConstants::ROTATE_TO_CHARGE_TOLERANCE);
}

bool IMove::IsFacing(const Vector3& direction, float angle) const
{
    return ISpatial::IsFacingDirection(GetOwner(), direction, angle);
}

// Lets a departure go ahead for a ship that stays near its exit point without reaching it. The
// first call within FAIL_SAFE_DISTANCE starts the clock and still returns false; later calls
// return true once more than FAIL_SAFE_SECONDS have passed. A running clock does not stop if the
// ship drifts away again; ExitGravityWell resets it.
bool IMove::HasFailSafeExpired(const GalaxyPosition& destination)
{
    const float now = g_TimeSystem.GetGameTime();
    if (!m_failSafeTimerStarted)
    {
        const float distance = ISpatial::GetDistanceToPosition(GetOwner(), destination, true);
        if (distance < FAIL_SAFE_DISTANCE)
        {
            m_failSafeTimerStarted = true;
            m_failSafeHyperspaceTimerStartTime = now;
        }
        return false;
    }
    return now - m_failSafeHyperspaceTimerStartTime > FAIL_SAFE_SECONDS;
}

// Gives the same point as GetDestinationPosition without working out the exit point twice. It
// holds only right after RefreshSegment on the same leg, with nothing moved since: for a well at P
// and an exit point at E the stored offset is E - P, and the sum is E again.
GalaxyPosition IMove::GetRefreshedDestinationPosition(const MoveSegment& segment) const
{
    // The conditions under which GetDestinationPosition takes the exit point with RefreshSegment's
    // arguments and adds the difference that RefreshSegment stored.
    if (segment.m_exitGravityWell && segment.m_target != nullptr && segment.m_owner == GetOwner() &&
        segment.m_target->GetIOrbitBodyPtr() != nullptr)
    {
        GalaxyPosition destination = ISpatial::GetEntityPosition(segment.m_target) + segment.m_offset;
        destination.Normalize();
        return destination;
    }
    return MoveSegment::GetDestinationPosition(segment, false);
}

// Tests one leg and sets its m_done, leaving the erasing to the caller, so the reference stays
// good throughout. The order matters: validity comes first, then squads, then targets in another
// well, and only after these the tests of each kind. mayBeginJump is true only when
// StartFrontSegment calls, that is, when the leg has just become the current one.
void IMove::UpdateSegment(MoveSegment& segment, bool mayBeginJump)
{
    // An exit leg's refresh works out whether the owner, where it is, may jump from the leg's well
    // towards the leg's destination: nothing below moves the owner or a well before the leg's test
    // asks the same.
    DepartureFacts departure;
    RefreshSegment(segment, &departure);
    if (segment.m_done)
    {
        return;
    }
    Entity* const pOwner = GetOwner();
    IShipPhysics* const pPhysics = GetShipPhysics(pOwner);
    IHyperspace* const pHyperspace = pOwner->GetIHyperspacePtr();
    // The well the owner is at, looked up once for the validity test and the leg's own tests: only
    // the jump begun below, after its last use, moves the owner to another.
    Entity* const pLocalWell = GetLocalOrbitBody();
    // The well looked up above is this owner's, so it may be supplied only when the leg names the
    // same owner.
    if (!(segment.m_owner == pOwner ? segment.IsStillValidFrom(pLocalWell) : segment.IsStillValid()))
    {
        segment.m_done = true;
        return;
    }
    // The destination is worked out only by the tests that read it: a leg that plans a route or
    // jumps has no use for it.
    if (pOwner->GetISquadPtr() != nullptr)
    {
        // A squad's leg ends once the goal is within the squad's own radius. Whatever the result,
        // the method returns here, so for squads no route is planned and no physics goal is
        // renewed. A turn leg has the owner's own position as its goal and so ends at once.
        if (!segment.m_follow && ISpatial::GetDistanceToPosition(pOwner, GetRefreshedDestinationPosition(segment),
                                                                 false) <= ISpatial::GetEntityRadius(pOwner))
        {
            segment.m_done = true;
        }
        return;
    }

    if (pHyperspace != nullptr && !segment.m_rotateToCharge && !segment.m_hyperspaceToPosition &&
        IsInAnotherGravityWell(segment.m_target, pLocalWell))
    {
        const int tick = g_TimeSystem.GetTick();
        // The stamp keeps a leg that comes to the front twice in one tick, as the legs ahead of it
        // are erased, from pushing a second route. When planning fails the leg stays undone, and
        // the next Update tries again.
        if (m_PlannedOnTick != tick)
        {
            m_PlannedOnTick = tick;
            PlanHyperspaceRoute(segment);
        }
        return;
    }

    // Without ship physics this stays false, so a leg that ends only on arrival is not finished by
    // this test.
    const bool isPhysicsDone = pPhysics != nullptr && pPhysics->IsDone();
    // The destination of a leg whose test has worked it out: the goal below takes the same one,
    // as nothing between the test and the goal moves the owner, the target or the leg's offset.
    std::optional<GalaxyPosition> testedDestination;
    if (segment.m_goToPosition)
    {
        if (segment.m_follow)
        {
            // A chase ends only when the target does or the move is stopped.
        }
        else if (!segment.m_useTolerance)
        {
            segment.m_done = isPhysicsDone;
        }
        else
        {
            // Being nearer than asked ends the leg only if the order accepted that. Otherwise a
            // ship that starts inside the tolerance first flies out to it, and the leg ends when
            // the physics reports arrival.
            const bool isCloseEnough =
                segment.m_acceptCloser && ISpatial::GetDistance(pOwner, segment.m_target) < segment.m_tolerance;
            if (isCloseEnough || isPhysicsDone)
            {
                segment.m_done = true;
                SetShipPhysicsAtRest();
            }
        }
        if (segment.m_useTolerance && pHyperspace != nullptr)
        {
            const IOrbitBody* const pLocalOrbitBody = pLocalWell != nullptr ? pLocalWell->GetIOrbitBodyPtr() : nullptr;
            Entity* const pWormholeEnd =
                pLocalOrbitBody != nullptr ? pLocalOrbitBody->GetWormholeDestination() : nullptr;
            if (pWormholeEnd != nullptr && pHyperspace->CanEnterWormhole(pLocalWell) &&
                IHyperspace::GetEntityOrbitBodyForObserver(segment.m_target, pOwner, false) == pWormholeEnd)
            {
                segment.m_done = true;
                HyperspaceToPosition(pWormholeEnd, pLocalWell, true, true);
                return;
            }
        }
    }
    else if (segment.m_goThruPosition || segment.m_goToMovingPosition || segment.m_faceDirection)
    {
        segment.m_done = isPhysicsDone;
    }
    else if (segment.m_exitGravityWell)
    {
        // The destination is already the owner's own well, so there is nothing left to exit for.
        if (!IsInAnotherGravityWell(segment.m_hyperspaceTarget, pLocalWell))
        {
            segment.m_done = true;
            return;
        }
        ASSERT_TEXT(pLocalWell != nullptr, L"orbitBody != NULL");
        const GalaxyPosition& position = ISpatial::GetEntityPosition(pOwner);
        // The refresh worked out its facts for the well that the leg names. If the owner stands in
        // another one, or a follower took its exit point from the leader, they do not apply and
        // the jump tests are made here.
        const bool isDepartureKnown = departure.isKnown && pLocalWell == segment.m_target;
        const bool mayJump =
            pHyperspace != nullptr && pLocalWell != nullptr &&
            (isDepartureKnown ? departure.mayJump
                              : pHyperspace->IsInJumpRange(pLocalWell, position) &&
                                    pHyperspace->IsWithinJumpAngle(pLocalWell, position, segment.m_hyperspaceTarget));
        const float reached = pPhysics != nullptr ? pPhysics->GetDestinationReachedDistance() : 0.0f;
        const GalaxyPosition destination = GetRefreshedDestinationPosition(segment);
        // Any of three things ends the exit: the ship may jump from where it is, it is within the
        // physics' reached distance of the exit point, or the fail-safe has run out. The fail-safe
        // is asked only when the other two say no, as the call itself may start the clock.
        segment.m_done = mayJump || ISpatial::GetDistanceToPosition(pOwner, destination, false) <= reached ||
                         HasFailSafeExpired(destination);
        testedDestination = destination;
    }
    else if (segment.m_hyperspaceToPosition)
    {
        // Kept up to date until the ship leaves normal space and then left alone, because the
        // arrival point is worked out from where the ship entered.
        if (IHyperspace::IsInNormalSpace(pOwner) && pLocalWell != nullptr)
        {
            segment.m_offsetFromOrbitBodyWhenHyperspaceEntered = GalaxyPosition::Difference(
                ISpatial::GetEntityPosition(pLocalWell), ISpatial::GetEntityPosition(pOwner));
        }
        // A jump that was refused (phase jumps disabled) or cancelled while charging has not been
        // made: the ship waits at its departure point and jumps once it may, rather than counting
        // the leg flown and planning the same route again.
        const bool isJumpOwed = pHyperspace != nullptr && pHyperspace->IsIdle() && !MovementContext::IsDead(*pOwner) &&
                                IsInAnotherGravityWell(segment.m_hyperspaceTarget, pLocalWell);
        // A jump begins when the leg is started, or on a later update while it is still owed. The
        // idle test keeps a jump in progress from being begun again on every update.
        if (pHyperspace != nullptr && pHyperspace->IsIdle() && (mayBeginJump || isJumpOwed))
        {
            pHyperspace->BeginHyperspace(segment.m_travelThroughWormhole ? IHyperspace::BEGIN_WORMHOLE
                                                                         : IHyperspace::BEGIN_HYPERSPACE);
        }
        // IsIdle is asked anew because BeginHyperspace may just have changed the state. A jump
        // under way keeps the leg open, and the leg ends when the state is idle again with no jump
        // owed.
        segment.m_done = pHyperspace == nullptr || (pHyperspace->IsIdle() && !isJumpOwed);
        return;
    }
    else if (segment.m_rotateToCharge)
    {
        if (!IsInAnotherGravityWell(segment.m_hyperspaceTarget, pLocalWell))
        {
            segment.m_done = true;
            return;
        }
        if (pLocalWell != nullptr)
        {
            segment.m_offsetFromOrbitBodyWhenHyperspaceEntered = GalaxyPosition::Difference(
                ISpatial::GetEntityPosition(pLocalWell), ISpatial::GetEntityPosition(pOwner));
        }
        const Vector3 facing = segment.m_direction.GetLengthSquared() > 0.0f
                                   ? segment.m_direction
                                   : ISpatial::GetVectorBetween(pOwner, segment.m_hyperspaceTarget);
        segment.m_done = isPhysicsDone || IsFacing(facing, MovementConstants::ROTATE_TO_CHARGE_TOLERANCE);
        // The two tests that follow can only hold back a finished turn, never finish one. A leg
        // held back is asked again on each update, and its facing goal is renewed at the end of
        // the method meanwhile.
        const Entity* const pFormation = IFormationMember::GetEntityFormation(pOwner);
        if (segment.m_done && pFormation != nullptr)
        {
            // A formation jumps together.
            segment.m_done = pFormation->GetIFormationPtr()->IsReadyForGroupJump(pOwner);
        }
        // A fleet member trailing its leader on an automatic move leaves only behind it.
        const Entity* const pLeader = IFleetMember::GetEntityFleetLeader(pOwner);
        if (segment.m_done && pLeader != nullptr && pLeader != pOwner &&
            IOrder::GetCurrentOrderType(pOwner) == OrderType::MOVEARBITRARYAUTO &&
            IChild::GetEntityOrbitBody(pLeader) == IChild::GetEntityOrbitBody(pOwner))
        {
            segment.m_done = IHyperspace::IsInLockedHyperspaceState(pLeader);
        }
        if (segment.m_done)
        {
            SetShipPhysicsAtRest();
        }
    }
    else if (segment.m_avoidCollision)
    {
        segment.m_done = isPhysicsDone;
        if (!segment.m_done)
        {
            // A detour on the way out of a well need not be flown to its end: it is over once the
            // ship may jump from where it is or the fail-safe runs out. The exit leg behind it
            // goes by the same conditions and the same clock.
            const MoveSegment* const pNext = GetNextMoveSegment();
            if (pNext != nullptr && pNext->m_exitGravityWell)
            {
                const GalaxyPosition& position = ISpatial::GetEntityPosition(pOwner);
                const bool mayJump = pHyperspace != nullptr && pLocalWell != nullptr &&
                                     pHyperspace->IsInJumpRange(pLocalWell, position) &&
                                     pHyperspace->IsWithinJumpAngle(pLocalWell, position, pNext->m_hyperspaceTarget);
                segment.m_done = mayJump || HasFailSafeExpired(MoveSegment::GetDestinationPosition(*pNext, false));
            }
        }
        if (segment.m_done)
        {
            SetShipPhysicsAtRest();
        }
    }
    else
    {
        ASSERT_TEXT(false, L"false");
        segment.m_done = true;
        return;
    }

    // The goal is renewed on every update because the target may have moved since the last one. A
    // finished leg sets none, which leaves the physics at rest or free for the next leg's goal.
    // The address test keeps a leg that is no longer at the front from steering the ship.
    if (!segment.m_done && &segment == GetCurrentMoveSegment())
    {
        SetShipPhysicsGoal(segment, GetNextMoveSegment(),
                           testedDestination.has_value() ? *testedDestination
                                                         : GetRefreshedDestinationPosition(segment));
    }
}

void IMove::SetShipPhysicsAtRest()
{
    if (IShipPhysics* const pPhysics = GetShipPhysics(GetOwner()))
    {
        pPhysics->SetAtRest();
    }
}

// Turns the kind of a leg into a command for the ship physics; an owner without ship physics is
// left alone. The caller supplies the destination already refreshed. Travelling legs use it, while
// turns go by m_direction and jump legs give no command at all.
void IMove::SetShipPhysicsGoal(const MoveSegment& segment, const MoveSegment* pNext, const GalaxyPosition& destination)
{
    IShipPhysics* const pPhysics = GetShipPhysics(GetOwner());
    if (pPhysics == nullptr)
    {
        return;
    }
    if (segment.m_avoidCollision && pNext != nullptr)
    {
        const GalaxyPosition nextDestination = MoveSegment::GetDestinationPosition(*pNext, false);
        const float between = GalaxyPosition::Difference(destination, nextDestination).GetLength();
        // The ship flies through the detour point only if it can still stop in the stretch from
        // there to the next goal. With a stopping distance of 300 and the next goal 200 away it
        // brakes at the detour point; with the goal 500 away it flies through.
        if (pPhysics->GetCurrentStoppingDistance() >= between)
        {
            pPhysics->GoTo(destination);
        }
        else
        {
            pPhysics->GoThrough(destination);
        }
    }
    else if (segment.m_goToPosition || segment.m_exitGravityWell)
    {
        pPhysics->GoTo(destination);
    }
    else if (segment.m_goThruPosition || segment.m_avoidCollision)
    {
        pPhysics->GoThrough(destination);
    }
    else if (segment.m_goToMovingPosition)
    {
        // The ship is to arrive at the target's present speed, so it does not brake to a halt
        // beside something that flies on.
        pPhysics->GoToAtSpeed(destination, IRigidBody::GetEntityLinearVelocity(segment.m_target).GetLength());
    }
    else if (segment.m_hyperspaceToPosition)
    {
        // The jump moves the ship.
    }
    else if (segment.m_faceDirection || segment.m_rotateToCharge)
    {
        pPhysics->SetAtRest();
        pPhysics->Face(segment.m_direction, MovementConstants::ONE_DEGREE);
    }
    else
    {
        ASSERT_TEXT(false, L"false");
    }
    // A formation led by a ship flies at its slowest member's speed.
    const Entity* const pFormation = IFormationMember::GetEntityFormation(GetOwner());
    const Entity* const pLeader = pFormation != nullptr ? pFormation->GetIFormationPtr()->GetLeader() : nullptr;
    if (pLeader != nullptr && (pLeader->GetICapitalShipPtr() != nullptr || pLeader->GetIFrigatePtr() != nullptr))
    {
        pPhysics->RestrictMaxSpeedLinear(pFormation->GetIFormationPtr()->GetMaxSpeed());
    }
}

// Pushes the legs that bring the owner towards the well of the leg's target. They go ahead of that
// leg, which stays in the list and carries on once they are flown. None is started here, as the
// next Update takes up the new front. A result of false means that nothing was pushed.
bool IMove::PlanHyperspaceRoute(MoveSegment& segment)
{
    Entity* const pOwner = GetOwner();
    Entity* const pLocalWell = GetLocalOrbitBody();
    Entity* const pHyperspaceTarget = IHyperspace::GetEntityOrbitBodyForObserver(segment.m_target, pOwner, false);
    // No well for the target is an ordinary answer, not a fault: an enemy in transit whose
    // destination this owner cannot see, or a loaded target that stands in none.
    if (pHyperspaceTarget == nullptr || pLocalWell == pHyperspaceTarget || pLocalWell == nullptr ||
        !IsValidMoveTarget(pHyperspaceTarget))
    {
        return false;
    }
    const IOrbitBody* const pLocalOrbitBody = pLocalWell->GetIOrbitBodyPtr();
    const IPlayer* const pPlayer = GetOwnerPlayer(pOwner);
    if (pLocalOrbitBody != nullptr && pLocalOrbitBody->GetWormholeDestination() == pHyperspaceTarget &&
        pPlayer != nullptr && pPlayer->GetResearchBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel))
    {
        // Reaching the wormhole's centre makes the go-to leg start the transit.
        MoveToTarget(false, pLocalWell, true, 0.0f, false, false);
        return true;
    }
    Galaxy* const pGalaxy = pOwner->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return false;
    }
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    PathFinder::Params params;
    params.Setup(pathFinder.GetWorld(), pHyperspaceTarget, pOwner);
    // A route clear of enemy planets is asked for first where this owner should avoid them, with
    // one past them as the fallback. The validity test allows enemy planets, so without the retry
    // a target could pass it and still get no route.
    params.failIfEnemyPlanetFound = ShouldAvoidEnemyPlanets(pOwner);
    params.retryWithoutEnemyPlanetRule = true;
    std::vector<Entity*> route;
    const int result = pathFinder.FindPath(&route, params);
    ASSERT_TEXT(result == PathFinder::Found, L"findResult == PathFindResult::Success");
    if (result != PathFinder::Found || route.empty())
    {
        return false;
    }
    if (route.size() > 1)
    {
        // Well by well: each intermediate leg plans its own jump when it becomes current.
        for (std::vector<Entity*>::const_reverse_iterator i = route.rbegin(); i != route.rend(); ++i)
        {
            // For a route A, B, T the walk runs backwards. T is skipped because the original leg
            // already leads there, then B and A are pushed, and the list reads A, B, original leg.
            if (*i != pHyperspaceTarget)
            {
                MoveToTarget(false, *i, true, GetReachDistance(*i), false, false);
            }
        }
        return true;
    }
    // Pushed in reverse, so that the list reads exit, turn, jump and then the original leg.
    HyperspaceToPosition(pHyperspaceTarget, pLocalWell, false, false);
    RotateToCharge(pHyperspaceTarget);
    ExitGravityWell(pLocalWell, pHyperspaceTarget);
    return true;
}

float IMove::GetReachDistance(const Entity* pTarget) const
{
    return GetReachDistance(GetOwner(), pTarget);
}

// Take a ship of radius 50 and a planet of radius 400 with a move area of 5000. From another well
// the reach is 5000, so arriving anywhere in the area will do; within the same well it is 450. A
// well with neither mesh nor wormhole has no body to keep clear of and gives 50. For a target that
// is no well, the two radii are added.
float IMove::GetReachDistance(const Entity* pMover, const Entity* pTarget)
{
    const float ownerRadius = ISpatial::GetEntityRadius(pMover);
    const float reach = ownerRadius + ISpatial::GetEntityRadius(pTarget);
    const IOrbitBody* const pWell = pTarget != nullptr ? pTarget->GetIOrbitBodyPtr() : nullptr;
    if (pWell == nullptr)
    {
        return reach;
    }
    if (IChild::GetEntityOrbitBody(pMover) != pTarget)
    {
        return pWell->GetMoveAreaRadius();
    }
    return pWell->HasMesh() || pWell->IsWormhole() ? reach : ownerRadius;
}

bool IMove::IsValidMoveTarget(const Entity* pTarget) const
{
    return IsValidMoveTarget(pTarget, false, true);
}

bool IMove::IsValidMoveTarget(const Entity* pTarget, bool showMessage, bool allowEnemyPlanets) const
{
    return GetMoveTargetStatus(pTarget, showMessage, allowEnemyPlanets) == MOVE_TARGET_VALID;
}

int IMove::GetMoveTargetStatus(const Entity* pTarget, bool showMessage, bool allowEnemyPlanets) const
{
    return GetMoveTargetStatus(pTarget, showMessage, allowEnemyPlanets, GetMoverFacts(), false);
}

// Gathers what the target test needs to know about the mover and what does not depend on the
// target, so one set can serve many candidates. It must be gathered again when the mover changes
// well or player. No reachable wells are entered, so a test with these facts searches for its own
// route.
IMove::MoverFacts IMove::GetMoverFacts() const
{
    MoverFacts facts;
    facts.pOwnerPlayer = GetOwnerPlayer(GetOwner());
    facts.pLocalWell = GetLocalOrbitBody();
    return facts;
}

// Marks the wells this owner can get to, in the form that GetMoveTargetStatus reads by entity id
// through MoverFacts. Without a galaxy the list stays empty, which reads as no well being
// reachable.
void IMove::FindReachableWells(std::vector<uint8_t>& reachable) const
{
    reachable.clear();
    const Entity* const pOwner = GetOwner();
    Galaxy* const pGalaxy = pOwner->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return;
    }
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    PathFinder::Params params;
    // As the move-target test sets up its route search, with enemy planets allowed and no
    // destination named.
    params.Setup(pathFinder.GetWorld(), nullptr, pOwner);
    pathFinder.FindReachableWells(params, reachable);
}

// Gives the first reason met why the owner cannot move to the target, or MOVE_TARGET_VALID. The
// facts must describe this owner as it stands now. With isKnownDetectedEnemy the caller vouches
// that the target is a detected enemy, which spares both tests; a wrong promise lets an undetected
// target through.
int IMove::GetMoveTargetStatus(const Entity* pTarget, bool showMessage, bool allowEnemyPlanets, const MoverFacts& facts,
                               bool isKnownDetectedEnemy) const
{
    const Entity* const pOwner = GetOwner();
    if (pTarget == nullptr)
    {
        return MOVE_TARGET_NONE;
    }
    // Where the owner sees the target: asked once, it decides whether the target is elsewhere,
    // whether its destination is known and whether a route is needed.
    const Entity* const pTargetWell = IHyperspace::GetEntityOrbitBodyForObserver(pTarget, pOwner, false);
    const bool isElsewhere = pTargetWell != facts.pLocalWell;
    if (isElsewhere && !IHyperspace::CanEntityHyperspace(pOwner))
    {
        return MOVE_TARGET_CANNOT_JUMP;
    }
    const IPlayer* const pOwnerPlayer = facts.pOwnerPlayer;
    const int targetPlayerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pTarget);
    // A target that belongs to no player has the index -1 and is not hostile, so the detection and
    // unknown-destination tests do not apply to it. The same holds for a mover without a player.
    const bool isHostile =
        pOwnerPlayer != nullptr && targetPlayerIndex != -1 && (isKnownDetectedEnemy || pOwnerPlayer->IsEnemy(pTarget));
    // Planets and stars may be moved to without being detected. Any other enemy must be detected,
    // except that a space mine may go for an undetected one in its own well.
    if (isHostile && !isKnownDetectedEnemy && pTarget->GetIPlanetPtr() == nullptr && pTarget->GetIStarPtr() == nullptr)
    {
        // Mine-laying planet modules have no entity class, so space mines are the only mine layers.
        const bool isMineLayer = pOwner->IsSpaceMineKind();
        if (!pOwnerPlayer->IsEntityDetected(*pTarget) && (!isMineLayer || isElsewhere))
        {
            return MOVE_TARGET_NOT_DETECTED;
        }
    }
    if (isHostile && pTargetWell == nullptr && !IHyperspace::IsInNormalSpace(pTarget))
    {
        return MOVE_TARGET_UNKNOWN_DESTINATION;
    }
    // The kind bit first: target search asks this of every candidate, and its movers are rarely mines.
    const ISpaceMine* const pMine = pOwner->IsSpaceMineKind() ? pOwner->GetISpaceMinePtr() : nullptr;
    if (pMine != nullptr && pMine->GetSpaceMineDefinition() != nullptr && pMine->IsBeyondMaxFollowRange(pTarget))
    {
        return MOVE_TARGET_OUT_OF_MINE_RANGE;
    }
    if (!isElsewhere || pOwner->GetIHyperspacePtr() == nullptr)
    {
        return MOVE_TARGET_VALID;
    }
    // Elsewhere: the target must be reached by a jump, through the local wormhole or along a route.
    const Entity* const pLocalWell = facts.pLocalWell;
    const IOrbitBody* const pLocalOrbitBody = pLocalWell != nullptr ? pLocalWell->GetIOrbitBodyPtr() : nullptr;
    const bool isThroughLocalWormhole = pLocalOrbitBody != nullptr && pTargetWell != nullptr &&
                                        pLocalOrbitBody->GetWormholeDestination() == pTargetWell;
    Galaxy* const pGalaxy = pOwner->GetGalaxy();
    if (!isThroughLocalWormhole && pGalaxy != nullptr && pTargetWell != nullptr)
    {
        PathFinder& pathFinder = pGalaxy->GetPathFinder();
        if (pathFinder.GetWorld().GetOrbitBody(*pOwner) == nullptr)
        {
            // No well to leave from (a damaged save, or its well already gone while the galaxy is
            // released): there is no route to ask for.
            return MOVE_TARGET_NO_ROUTE;
        }
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), pTargetWell, pOwner);
        params.failIfEnemyPlanetFound = !allowEnemyPlanets && ShouldAvoidEnemyPlanets(pOwner);
        // The wells found reachable beforehand answer as the search would; a message needs the
        // search's own reason.
        const std::vector<uint8_t>* const pReachable = facts.pReachableWells;
        int result = PathFinder::NoPath;
        if (pReachable != nullptr && !showMessage && !params.failIfEnemyPlanetFound)
        {
            const int id = pTargetWell->GetEntityID();
            // An id beyond the end, such as 7 in a list of 5 entries, counts as unreachable. The
            // list was made with enemy planets allowed, which is why a test that forbids them runs
            // the search instead.
            const bool isReached =
                id >= 0 && static_cast<size_t>(id) < pReachable->size() && (*pReachable)[static_cast<size_t>(id)] != 0;
            result = isReached ? PathFinder::Found : PathFinder::NoPath;
        }
        else
        {
            result = pathFinder.FindPath(nullptr, params);
        }
        if (result != PathFinder::Found)
        {
            const PlayerSystem& players = pGalaxy->GetPlayerSystem();
            // Only the active player is told, and only about an entity of their own; the returned
            // status is the same either way.
            if (showMessage && IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner) == players.GetActivePlayerIndex())
            {
                if (result == PathFinder::RefusedUnexplored)
                {
                    players.RaiseGameEvent(GameEventType::NoValidPathObserved, L"IDS_GAMEMESSAGE_NOVALIDPATHOBSERVED");
                }
                else if (result == PathFinder::RefusedStarTravelResearch)
                {
                    players.RaiseGameEvent(GameEventType::NoValidPathBetweenStars,
                                           L"IDS_GAMEMESSAGE_NOVALIDPATHBETWEENSTARS");
                }
                else
                {
                    players.RaiseGameEvent(GameEventType::NoValidPath, L"IDS_GAMEMESSAGE_NOVALIDPATH");
                }
            }
            return MOVE_TARGET_NO_ROUTE;
        }
    }
    const int order = IOrder::GetCurrentOrderType(pOwner);
    // Asked last, and only for targets in another well: an automatic order does not take its ship
    // through a jump, with MOVEARBITRARYAUTO as the exception. A target without a route has been
    // reported as such before this point.
    if (OrderType::IsAutomatic(static_cast<OrderType::Enum>(order)) && order != OrderType::MOVEARBITRARYAUTO)
    {
        return MOVE_TARGET_AUTOMATIC_ORDER_CANNOT_JUMP;
    }
    return MOVE_TARGET_VALID;
}

bool IMove::ShouldAvoidEnemyPlanets(const Entity* pEntity)
{
    if (pEntity == nullptr || pEntity->GetIMovePtr() == nullptr)
    {
        return true;
    }
    // Cargo ships fly their trade routes through enemy space.
    if (ICargoShip::IsEntityCargoShip(pEntity))
    {
        return false;
    }
    // An attack mission's ships fly through enemy space.
    const Entity* const pMission = IMissionRosterMember::GetMissionOf(pEntity);
    const IMission* const pIMission = pMission != nullptr ? pMission->GetIMissionPtr() : nullptr;
    if (pIMission != nullptr && pIMission->GetMissionType() == MissionType::AttackPlanet)
    {
        return false;
    }
    // Placeholder: capture, colonise and star base missions let the members their route test
    // accepts pass enemy planets, with those missions' route tests.
    return true;
}

// Removes the legs that name the released entity as target or collision target, whose pointers
// would otherwise dangle. When the owner itself goes, the whole list is dropped and its hyperspace
// state is reset.
void IMove::OnEntityReleased(Entity* pEntity)
{
    if (pEntity == GetOwner())
    {
        ASSERT_TEXT(pEntity == GetOwner(), L"pEntity == m_owner");
        m_MoveSegments.Clear();
        if (IHyperspace* const pHyperspace = GetOwner()->GetIHyperspacePtr())
        {
            pHyperspace->ResetState();
        }
        return;
    }
    bool wasFrontRemoved = false;
    for (MoveSegmentList::Iterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End();)
    {
        MoveSegment& segment = *i;
        if (segment.m_target != pEntity && segment.m_collisionTarget != pEntity)
        {
            ++i;
            continue;
        }
        if (i == m_MoveSegments.Begin())
        {
            segment.m_done = true;
            SetShipPhysicsAtRest();
            IHyperspace* const pHyperspace = GetOwner()->GetIHyperspacePtr();
            // The hyperspace state is wound up before the jump leg is erased. Otherwise the owner
            // could be left outside normal space with no jump leg, which IsIHyperspaceSynced rules
            // out.
            if (segment.m_hyperspaceToPosition && pHyperspace != nullptr)
            {
                pHyperspace->FinishHyperspaceNow(segment.m_hyperspaceTarget);
            }
            wasFrontRemoved = true;
        }
        // Erased directly and not through EraseSegment, which would start the next leg at once
        // although that one may name the same entity. The new front is started a single time,
        // after the loop.
        i = m_MoveSegments.Erase(i);
    }
    if (wasFrontRemoved)
    {
        StartFrontSegment();
    }
}

bool IMove::NamesEntity(const Entity* pEntity) const
{
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        if (pEntity != nullptr && ((*i).m_target == pEntity || (*i).m_collisionTarget == pEntity))
        {
            return true;
        }
    }
    return false;
}

// Brings the update forward when the front leg's target has ceased to be valid, so the leg is
// erased and the next one started at once. Legs further back are left alone, as they are tested on
// reaching the front.
void IMove::ReexamineEntity(const Entity* pEntity)
{
    const MoveSegment* const pFront = GetCurrentMoveSegment();
    if (pFront != nullptr && pEntity != nullptr && pFront->m_target == pEntity && !pFront->IsStillValid())
    {
        Update();
    }
}

// The rule that AddSegment asserts before and after its change: an owner outside normal space has
// a jump leg somewhere in the list. The reverse is not required, as a planned jump may wait while
// the owner still flies in normal space.
bool IMove::IsIHyperspaceSynced() const
{
    return IHyperspace::IsInNormalSpace(GetOwner()) || GetHyperspaceSegment() != nullptr;
}

// The timer line is written only for members of a formation and shows 0 while the clock is not
// running. One line per leg follows, the current leg first; "non-IName" marks a target without a
// name part.
void IMove::GetDebugText(DebugTextLines& lines) const
{
    const float elapsed =
        m_failSafeTimerStarted ? g_TimeSystem.GetGameTime() - m_failSafeHyperspaceTimerStartTime : 0.0f;
    FixedString<256> line;
    if (IFormationMember::GetEntityFormation(GetOwner()) != nullptr)
    {
        String::Format(StringBuffer(line.GetText(), line.BUFFER_SIZE), L"UsingTimer = %s Time = %f",
                       m_failSafeTimerStarted ? L"TRUE" : L"FALSE", elapsed);
        lines.PushBack(line);
    }
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        const MoveSegment& segment = *i;
        const wchar_t* targetName = L"None";
        if (segment.m_target != nullptr)
        {
            const IName* const pName = segment.m_target->GetINamePtr();
            targetName = pName != nullptr ? pName->GetName() : L"non-IName";
        }
        String::Format(StringBuffer(line.GetText(), line.BUFFER_SIZE), L"Method = %s TargetName = %s Follow = %s",
                       segment.GetKindName(), targetName, segment.m_follow ? L"TRUE" : L"FALSE");
        lines.PushBack(line);
    }
}

// Rebuilds the list in the saved order, front first, and starts nothing: the physics goal comes
// with the next Update. The loop stops as soon as the archive has failed, so a count larger than
// the data does not fill the list with empty legs.
void IMove::Load(Archive& archive)
{
    m_MoveSegments.Clear();
    const int count = EntityReferences::ReadCount(archive, L"moveSegmentCount", EntityReferences::MAX_ENTITIES);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // Read in place: the references inside resolve to the node's own fields.
        MoveSegment& segment = m_MoveSegments.PushBack(MoveSegment());
        archive.ReadBlock(L"moveSegment", segment);
    }
    archive.ReadBool(L"failSafeTimerStarted", m_failSafeTimerStarted);
    archive.ReadFloat(L"failSafeHyperspaceTimerStartTime", m_failSafeHyperspaceTimerStartTime);
}

// The planning stamp is not saved, as it only limits planning within one tick and Update clears
// it.
void IMove::Save(Archive& archive) const
{
    archive.WriteInt(L"moveSegmentCount", m_MoveSegments.Size());
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        archive.WriteBlock(L"moveSegment", *i);
    }
    archive.WriteBool(L"failSafeTimerStarted", m_failSafeTimerStarted);
    archive.WriteFloat(L"failSafeHyperspaceTimerStartTime", m_failSafeHyperspaceTimerStartTime);
}

CheckSum IMove::GetCheckSum() const
{
    CheckSum sum;
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        sum += (*i).GetCheckSum();
    }
    return sum + CheckSum::FromBool(m_failSafeTimerStarted) + CheckSum::FromFloat(m_failSafeHyperspaceTimerStartTime);
}

void IMove::PrintCheckSum(File& file) const
{
    // The start time is written as the plain number, while the flag and the legs' values are
    // written as checksums.
    file.Printf(L"FailSafe (%d) (%f)\n", CheckSum::FromBool(m_failSafeTimerStarted).GetValue(),
                m_failSafeHyperspaceTimerStartTime);
    for (MoveSegmentList::ConstIterator i = m_MoveSegments.Begin(); i != m_MoveSegments.End(); ++i)
    {
        (*i).PrintCheckSum(file);
    }
}

} // namespace Yarv
