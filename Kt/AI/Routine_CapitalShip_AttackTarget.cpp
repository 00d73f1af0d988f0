/*
 * Steers a unit so that its attacker's current target stays within weapon range and its weapons
 * bear. Every update reads the target afresh and finishes the routine once it cannot be attacked.
 * Otherwise a move is planned when none is left, or replaced when the target starts or stops
 * fleeing. The unit is turned only when its move list was empty and the approach reports it within
 * range.
 */
#include "Kt/AI/Routine_CapitalShip_AttackTarget.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/FiringAlignmentType.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

// A target that can move is approached a little inside the range, so that a small drift of either
// ship does not take it out of range at once.
constexpr float MOBILE_TARGET_RANGE_FACTOR = 0.9f;
// A fleeing target is chased to a point this share of the range short of it.
constexpr float CHASE_RANGE_SHARE = 0.5f;

// A unit without an order component counts as ordered by hand, so the auto-attack limit does not
// hold it back.
bool IsAttackOrderAuto(const Entity* pUnit)
{
    const IOrder* const pOrder = pUnit->GetIOrderPtr();
    return pOrder != nullptr && pOrder->IsCurrentOrderAuto();
}

} // namespace

bool Routine_CapitalShip_AttackTarget::IsTargetMovingAway(const Entity* pUnit, const Entity* pTarget)
{
    if (pTarget == nullptr || pTarget->GetISquadPtr() != nullptr)
    {
        return false;
    }
    const Vector3 toTarget = ISpatial::GetVectorBetween(pUnit, pTarget).GetNormalized();
    const Vector3 velocity = CombatMoves::GetLinearVelocity(pTarget).GetNormalized();
    // Both vectors are normalized, so only direction counts, not speed. With the target at (100,
    // 0, 0) from the unit and moving along (1, 5, 0), the dot product is about 0.2, so it counts
    // as fleeing although it flies mostly sideways.
    return Vector3::GetDot(toTarget, velocity) > 0.0f;
}

// The target must not be null. The straight line to it is the starting point, and the weapon
// layout only rotates that line; against a planet, or without a weapon definition, it is used as
// it is.
Vector3 Routine_CapitalShip_AttackTarget::GetFiringDirection(const Entity* pUnit, const Entity* pTarget)
{
    const Vector3 toTarget = ISpatial::GetVectorBetween(pUnit, pTarget).GetNormalized();
    const IWeaponOwner* const pWeapons = pUnit->GetIWeaponOwnerPtr();
    const IWeaponOwnerDefinition* const pDefinition =
        pWeapons != nullptr ? pWeapons->GetWeaponOwnerDefinition() : nullptr;
    if (pDefinition == nullptr || pTarget->GetIPlanetPtr() != nullptr)
    {
        return toTarget;
    }
    switch (pDefinition->m_FiringAlignmentType)
    {
        case FiringAlignmentType::TiltForward:
        {
            const Vector3& right = ISpatial::GetEntityBasis(pUnit).rotation.GetCross();
            return toTarget * Matrix33::CreateRotationAboutAxis(right, pDefinition->m_FiringTiltAngle);
        }
        case FiringAlignmentType::BroadSide:
        {
            // The quarter turn is made about the up axis of the body the unit orbits, and about
            // the unit's own only when it orbits none.
            const Entity* const pWell = IChild::GetEntityOrbitBody(pUnit);
            const Vector3& up = ISpatial::GetEntityBasis(pWell != nullptr ? pWell : pUnit).rotation.GetUp();
            return toTarget * Matrix33::CreateRotationAboutAxis(up, MathConst::HalfPi());
        }
        default:
            return toTarget;
    }
}

void Routine_CapitalShip_AttackTarget::OnStart()
{
    Entity* const pUnit = GetThisEntity();
    const IAttacker* const pAttacker = pUnit->GetIAttackerPtr();
    Entity* const pTarget = pAttacker != nullptr ? pAttacker->GetCurrentTarget() : nullptr;
    // When a condition fails nothing is planned and the routine keeps running; Update repeats the
    // target check and does the finishing.
    if (pUnit->GetIWeaponOwnerPtr() != nullptr && pAttacker != nullptr && pAttacker->CanAttackTarget(pTarget) &&
        pUnit->GetIMovePtr() != nullptr)
    {
        ApproachTarget(pTarget, IsTargetMovingAway(pUnit, pTarget));
    }
}

void Routine_CapitalShip_AttackTarget::OnFinish()
{
    if (IMove* const pMove = GetThisEntity()->GetIMovePtr())
    {
        pMove->Stop();
    }
}

void Routine_CapitalShip_AttackTarget::Update(float)
{
    Entity* const pUnit = GetThisEntity();
    const IAttacker* const pAttacker = pUnit->GetIAttackerPtr();
    Entity* const pTarget = pAttacker != nullptr ? pAttacker->GetCurrentTarget() : nullptr;
    if (pAttacker == nullptr || !pAttacker->CanAttackTarget(pTarget))
    {
        Finish();
        return;
    }
    ASSERT_TEXT(pTarget != nullptr, L"pTarget != NULL");
    ASSERT_TEXT(pTarget != pUnit, L"pTarget != thisEntity");
    IMove* const pMove = pUnit->GetIMovePtr();
    if (pUnit->GetIWeaponOwnerPtr() == nullptr || pMove == nullptr)
    {
        return;
    }
    const bool isMovingAway = IsTargetMovingAway(pUnit, pTarget);
    if (pMove->IsSegmentListEmpty())
    {
        if (ApproachTarget(pTarget, isMovingAway))
        {
            pMove->FaceDirection(GetFiringDirection(pUnit, pTarget));
        }
        return;
    }
    const IMove::MoveSegment* const pSegment = pMove->GetCurrentMoveSegment();
    // A plan is kept while it still suits the target: a go-to segment is replaced once the target
    // flees, a go-through segment once it no longer does. Replanning in other cases would only
    // restart a valid move.
    if (pSegment != nullptr &&
        ((pSegment->m_goToPosition && isMovingAway) || (pSegment->m_goThruPosition && !isMovingAway)))
    {
        ApproachTarget(pTarget, isMovingAway);
    }
}

bool Routine_CapitalShip_AttackTarget::ApproachTarget(Entity* pTarget, bool isMovingAway)
{
    Entity* const pUnit = GetThisEntity();
    const IAttacker* const pAttacker = pUnit->GetIAttackerPtr();
    IMove* const pMove = pUnit->GetIMovePtr();
    if (pAttacker == nullptr || pMove == nullptr)
    {
        return false;
    }
    // Such a unit must not travel, yet true is returned so that Update still turns it towards the
    // target.
    if (IsAttackOrderAuto(pUnit) &&
        pAttacker->GetAutoAttackRange(UISimulationContext::Simulation) == AutoAttackRange::None)
    {
        return true;
    }
    const float range = pAttacker->GetAttackRange();
    bool isWithinRange = false;
    if (!isMovingAway)
    {
        // With a range of 1000, a target that can move is approached to 900 and a fixed one to
        // 1000. The range test below uses the full 1000, so a unit at 950 already counts as within
        // range.
        const float factor = pTarget->GetIMovePtr() != nullptr ? MOBILE_TARGET_RANGE_FACTOR : 1.0f;
        pMove->MoveToTarget(false, pTarget, true, range * factor);
        isWithinRange = range >= ISpatial::GetDistance(pUnit, pTarget, true);
    }
    else
    {
        const Vector3 toTarget = ISpatial::GetVectorBetween(pUnit, pTarget).GetNormalized();
        // The negative factor puts the point on the unit's side of the target: with a range of
        // 1000 it lies 500 short. The result stays false during a chase, so Update does not turn
        // the unit.
        pMove->GoThroughTargetWithOffset(toTarget * (-range * CHASE_RANGE_SHARE), pTarget);
    }
    // A star base that cannot move never stops to turn: it has no approach to end.
    if (pUnit->GetIStarBasePtr() != nullptr && !IShipPhysics::CanEntityMove(pUnit))
    {
        return false;
    }
    return isWithinRange;
}

} // namespace Yarv
