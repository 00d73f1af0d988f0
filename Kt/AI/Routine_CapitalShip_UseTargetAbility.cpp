/*
 * Takes a unit through one use of an ability: approach, turn, use, then wait for the channelling
 * to end. OnStart and each Update until the use go through UseOrderAbility, which looks the
 * ability up again and hands it to the path for an entity target, a position target or no target.
 * Each path runs its checks from the top every time and returns at the first step still to be
 * done, so the approach and the turn need no stored state. Only m_UsedAbility is kept; once it is
 * set, Update does nothing but watch the channelling buff.
 */
#include "Kt/AI/Routine_CapitalShip_UseTargetAbility.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/MovementConstants.h"

namespace Yarv
{

namespace
{

constexpr float ABILITY_FACING_ANGLE = 10.0f * MovementConstants::ONE_DEGREE;
// How far into an ability's reach a unit moves before it uses the ability.
constexpr float APPROACH_SHARE_OF_RANGE = 0.8f;

// A unit without a buff container counts as not channelling, so its routine finishes right after
// the use.
bool IsUnitChannelling(const Entity* pUnit)
{
    const IBuffContainer* const pBuffs = pUnit->GetIBuffContainerPtr();
    return pBuffs != nullptr && pBuffs->HasChannellingBuff();
}

bool IsAbilityOrderAuto(const Entity* pUnit)
{
    const IOrder* const pOrder = pUnit->GetIOrderPtr();
    return pOrder != nullptr && pOrder->IsCurrentOrderAuto();
}

} // namespace

bool Routine_CapitalShip_UseTargetAbility::IsFacing(const Entity* pUnit, const Entity* pTarget)
{
    // A unit that targets itself has no direction to turn to, so it must pass here or it would
    // wait for a turn forever.
    return pUnit == pTarget || ISpatial::IsFacing(pUnit, pTarget, ABILITY_FACING_ANGLE);
}

void Routine_CapitalShip_UseTargetAbility::OnStart()
{
    UseOrderAbility(true);
}

void Routine_CapitalShip_UseTargetAbility::OnFinish()
{
    // Cleared so that a later start of the same routine uses its ability instead of only waiting
    // for channelling to end.
    m_UsedAbility = false;
    if (IMove* const pMove = GetThisEntity()->GetIMovePtr())
    {
        pMove->Stop();
    }
}

void Routine_CapitalShip_UseTargetAbility::Update(float)
{
    if (!m_UsedAbility)
    {
        UseOrderAbility(false);
        return;
    }
    if (!IsUnitChannelling(GetThisEntity()))
    {
        Finish();
    }
}

void Routine_CapitalShip_UseTargetAbility::UseOrderAbility(bool isStart)
{
    const Entity* const pUnit = GetThisEntity();
    const IOrder* const pOrder = pUnit->GetIOrderPtr();
    const IAbilityContainer* const pAbilities = pUnit->GetIAbilityContainerPtr();
    Entity* const pAbilityEntity = pOrder != nullptr && pAbilities != nullptr
                                       ? pAbilities->FindAbility(pOrder->GetCurrentOrderAbilityDefName())
                                       : nullptr;
    ASSERT_TEXT(pAbilityEntity != nullptr, L"ability != NULL");
    IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
    if (pAbility == nullptr)
    {
        return;
    }
    if (pAbility->NeedsSingleTarget())
    {
        UseSingleTargetAbility(*pAbility, isStart);
    }
    else if (pAbility->NeedsPositionTarget())
    {
        UsePositionAbility(*pAbility, isStart);
    }
    else if (pAbility->CanUseAbility(false, false, UISimulationContext::Simulation))
    {
        // Without a target there is nothing to approach or face. When the use is refused the order
        // stays, and the next Update tries again.
        UseAbility(*pAbility);
    }
}

void Routine_CapitalShip_UseTargetAbility::UseSingleTargetAbility(IAbility& ability, bool isStart)
{
    Entity* const pUnit = GetThisEntity();
    Entity* const pTarget = ability.GetTarget();
    const bool isAuto = IsAbilityOrderAuto(pUnit);
    IMove* const pMove = pUnit->GetIMovePtr();
    // Checked on every call, before any movement, so that a target that stops being valid on the
    // way ends the order instead of being followed further.
    if (!ability.CanTargetEntity(pTarget, true, false, false, isAuto))
    {
        Finish();
        return;
    }
    // An ability with a reach is brought into it before it is used.
    if (ability.HasRange() && pMove != nullptr)
    {
        // The start only plans the move, even for a unit already within reach; the use itself
        // comes from a later Update.
        if (isStart)
        {
            MoveToUseAbility(ability);
            return;
        }
        // Once within reach the unit stops and uses it, rather than waiting for its move to end: a
        // target that drifts (a module orbiting its planet) may never let the move end.
        if (!pMove->IsSegmentListEmpty())
        {
            // With a range of 1000, a unit at distance 1200 keeps moving, while one at 950 goes on
            // to the checks below.
            if (ability.GetRange() < ISpatial::GetDistance(pUnit, pTarget, true))
            {
                return;
            }
            // An ability that carries the unit through its target needs the move to go on, so it
            // is not stopped here.
            if (!ability.GetDefinition().m_moveThruTarget)
            {
                pMove->Stop();
            }
        }
    }
    if (!ability.CanTargetEntity(pTarget, true, false, true, isAuto))
    {
        Finish();
        return;
    }
    if (!ability.CanUseAbility(false, false, UISimulationContext::Simulation))
    {
        // A refused use does not end the order: the unit closes in again, which also follows a
        // target that has moved, and a later Update retries.
        MoveToUseAbility(ability);
        return;
    }
    if (ability.NeedsToFaceTarget() && !IsFacing(pUnit, pTarget))
    {
        if (pMove != nullptr)
        {
            // The turn takes time, so the use waits for a later Update; each one aims again at
            // where the target is by then.
            pMove->FacePosition(ISpatial::GetEntityPosition(pTarget));
        }
        return;
    }
    UseAbility(ability);
}

void Routine_CapitalShip_UseTargetAbility::UsePositionAbility(IAbility& ability, bool isStart)
{
    Entity* const pUnit = GetThisEntity();
    const IOrder* const pOrder = pUnit->GetIOrderPtr();
    const IOrder::OrderSegment* const pSegment = pOrder != nullptr ? pOrder->GetCurrentOrderSegment() : nullptr;
    Entity* const pWell = pSegment != nullptr ? pSegment->m_target : nullptr;
    ASSERT_TEXT(pWell != nullptr && pWell->GetIOrbitBodyPtr() != nullptr, L"orbitBody->GetIOrbitBodyPtr() != NULL");
    if (pWell == nullptr || pWell->GetIOrbitBodyPtr() == nullptr)
    {
        return;
    }
    // The target point is the order segment's offset within its well, read again on each call.
    const Vector3 offset = pSegment->m_offset;
    if (!ability.CanTargetPosition(false, pWell, offset, true, UISimulationContext::Simulation))
    {
        Finish();
        return;
    }
    IMove* const pMove = pUnit->GetIMovePtr();
    ASSERT_TEXT(pMove != nullptr, L"doMove");
    if (pMove != nullptr)
    {
        if (isStart)
        {
            MoveToUseAbility(ability);
            return;
        }
        // Unlike the path for an entity target, this one has no early stop within range: the unit
        // waits until its whole move is done.
        if (!pMove->IsSegmentListEmpty())
        {
            return;
        }
    }
    if (!ability.CanTargetPosition(false, pWell, offset, false, UISimulationContext::Simulation))
    {
        Finish();
        return;
    }
    if (!ability.CanUseAbility(false, false, UISimulationContext::Simulation))
    {
        MoveToUseAbility(ability);
        return;
    }
    // The unit turns to the well's own position, not to the offset point its move led to.
    if (ability.NeedsToFaceTarget() && !IsFacing(pUnit, pWell))
    {
        if (pMove != nullptr)
        {
            pMove->FacePosition(ISpatial::GetEntityPosition(pWell));
        }
        return;
    }
    UseAbility(ability);
}

void Routine_CapitalShip_UseTargetAbility::UseAbility(IAbility& ability)
{
    ability.UseAbility();
    m_UsedAbility = true;
    if (!IsUnitChannelling(GetThisEntity()))
    {
        Finish();
    }
}

// For an entity target the move ends at 0.8 of the range plus both radii: a range of 1000 with
// radii 50 and 200 gives 0.8 * 1000 + 50 + 200 = 1050. A position target is approached to the
// point itself. Moving through the target is tested first and so overrides both.
void Routine_CapitalShip_UseTargetAbility::MoveToUseAbility(IAbility& ability)
{
    Entity* const pUnit = GetThisEntity();
    IMove* const pMove = pUnit->GetIMovePtr();
    if (pMove == nullptr)
    {
        return;
    }
    Entity* const pTarget = ability.GetTarget();
    if (ability.GetDefinition().m_moveThruTarget)
    {
        pMove->GoThroughTargetWithOffset(Vector3(), pTarget);
    }
    else if (ability.NeedsSingleTarget())
    {
        // A little inside the reach, so that the unit comes within it on its way.
        pMove->MoveToTarget(false, pTarget, true,
                            APPROACH_SHARE_OF_RANGE * ability.GetRange() + ISpatial::GetEntityRadius(pUnit) +
                                ISpatial::GetEntityRadius(pTarget));
    }
    else if (ability.NeedsPositionTarget())
    {
        const IOrder* const pOrder = pUnit->GetIOrderPtr();
        const IOrder::OrderSegment* const pSegment = pOrder != nullptr ? pOrder->GetCurrentOrderSegment() : nullptr;
        if (pSegment != nullptr && pSegment->m_target != nullptr)
        {
            pMove->GoToTargetWithOffset(pSegment->m_offset, pSegment->m_target);
        }
    }
    else
    {
        // Not reached from the two callers, which handle abilities with a target; one without a
        // target is used with no move.
        ASSERT_TEXT(false, L"false");
    }
}

void Routine_CapitalShip_UseTargetAbility::Load(Archive& archive)
{
    Routine::Load(archive);
    // Restored so that a game saved during channelling goes on waiting instead of using the
    // ability a second time. The base part comes first, as in Save.
    archive.ReadBool(L"usedAbility", m_UsedAbility);
}

void Routine_CapitalShip_UseTargetAbility::Save(Archive& archive) const
{
    Routine::Save(archive);
    archive.WriteBool(L"usedAbility", m_UsedAbility);
}

uint32_t Routine_CapitalShip_UseTargetAbility::GetCheckSum() const
{
    return (CheckSum(Routine::GetCheckSum()) + CheckSum::FromBool(m_UsedAbility)).GetBits();
}

} // namespace Yarv
