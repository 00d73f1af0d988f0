/*
 * Flies one fighter by choosing a routine from its squad's order, its docked state and its target,
 * and letting that routine give move commands. FastUpdate drives it all: it advances movement,
 * fires, chooses anew and starts a routine only when the choice changes. The attack and dock
 * routines step through numbered states, while the others work out their goal afresh at each
 * update. Goals are mostly given as offsets from a carrier, a lead fighter or a well, so they stay
 * right while that entity moves. Choosing also writes the flag that decides whether an idle
 * fighter forms up, so it is not a pure question.
 */
#include "Kt/AI/FighterRoutineSet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Vector3.h"
#include "Kt/AI/FighterLinks.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/CombatGeometry.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/MovementConstants.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

// How near a docking or launching fighter must come: its arrival distances, plus half a second of its
// carrier's flight.
constexpr float FIGHTER_DOCK_ARRIVALS = 4.0f;
// Counts as seconds of carrier flight, so a moving carrier widens the distance at which a fighter
// counts as arrived.
constexpr float FIGHTER_CARRIER_SPEED_SHARE = 0.5f;
// A carrier faster than this is docked with directly, without the point in front of the dock.
constexpr float FIGHTER_FAST_CARRIER_SPEED = 250.0f;
// Wide on purpose of the lead fighter's form-up test, where it leaves slack before the fighter is
// sent back to its place.
constexpr float FIGHTER_FORM_UP_ARRIVALS = 10.0f;
constexpr float FIGHTER_DOGFIGHT_CONE = 10.0f * MovementConstants::ONE_DEGREE;

// Without ship physics the distance is 0, and the reach below then depends on the carrier's speed
// alone.
float GetFighterArrivalDistance(const Entity* pFighter)
{
    const IShipPhysics* const pPhysics = pFighter->GetIShipPhysicsPtr();
    return pPhysics != nullptr ? pPhysics->GetDestinationReachedDistance() : 0.0f;
}

float GetFighterSpeed(const Entity* pEntity)
{
    return pEntity != nullptr ? CombatMoves::GetLinearVelocity(pEntity).GetLength() : 0.0f;
}

// With an arrival distance of 10 and a carrier flying at 100 the reach is 4 * 10 + 0.5 * 100 = 90;
// for a carrier at rest it is 40.
float GetFighterDockReach(const Entity* pFighter, const Entity* pCarrier)
{
    return FIGHTER_DOCK_ARRIVALS * GetFighterArrivalDistance(pFighter) +
           FIGHTER_CARRIER_SPEED_SHARE * GetFighterSpeed(pCarrier);
}

void StopFighter(Entity* pFighter)
{
    if (IMove* const pMove = pFighter->GetIMovePtr())
    {
        pMove->Stop();
    }
}

// Shared by the form-up and launch routines' ends: the squad's first fighter out sets where the squad
// stands when idle.
void FinishFormingUp(Entity* pFighter)
{
    // Other fighters of the squad skip this, so that the squad keeps a single anchor.
    if (FighterLinks::IsFirstUndockedFighter(pFighter))
    {
        FighterLinks::RememberSquadIdleAnchor(pFighter);
    }
    StopFighter(pFighter);
}

bool IsFighterMoveTarget(const Entity* pFighter, const Entity* pTarget)
{
    return pTarget != nullptr && CombatMoves::IsValidMoveTarget(pFighter, pTarget);
}

} // namespace

// ---- States ----

void FighterStateRoutine::Load(Archive& archive)
{
    Routine::Load(archive);
    // Set before the read so that the state never keeps a value from before loading; -1 is also
    // what the routines leave behind when they finish.
    m_State = -1;
    archive.ReadInt(L"state", m_State);
}

void FighterStateRoutine::Save(Archive& archive) const
{
    Routine::Save(archive);
    archive.WriteInt(L"state", m_State);
}

// The state steers the next move command, so it belongs in the checksum as well as in the archive.
uint32_t FighterStateRoutine::GetCheckSum() const
{
    return (CheckSum(Routine::GetCheckSum()) + CheckSum(m_State)).GetBits();
}

// ---- Attack ----

void FighterAttackRoutine::OnStart()
{
    m_State = 0;
    // Updates at once, so the fighter has a move command from the start and does not wait for the
    // next update. If there is no target, the routine finishes right here.
    Update(0.0f);
}

void FighterAttackRoutine::OnFinish()
{
    m_State = -1;
    StopFighter(GetThisEntity());
}

// Flies passes in two pairs of states: 0 and 1 against large targets, 2 and 3 against fighters.
// The even state closes in and the odd one carries on past the target, until distance switches
// back to the even one. A switch gives no new command itself; the new state does so at the next
// update.
void FighterAttackRoutine::Update(float)
{
    Entity* const pFighter = GetThisEntity();
    IAttacker* const pAttacker = pFighter->GetIAttackerPtr();
    Entity* const pTarget = pAttacker != nullptr ? pAttacker->GetCurrentTarget() : nullptr;
    if (pTarget == nullptr)
    {
        Finish();
        return;
    }
    ASSERT_TEXT(pTarget != pFighter, L"target != thisEntity");
    IMove* const pMove = pFighter->GetIMovePtr();
    const Entity* const pSquad = FighterLinks::GetSquad(pFighter);
    const IAttacker* const pSquadAttacker = pSquad != nullptr ? pSquad->GetIAttackerPtr() : nullptr;
    // Holding means that the squad acts on an automatic order and its automatic attack range is
    // None. The fighter then only turns towards its target and fires, and its state stays as it
    // was.
    const bool isHoldingPosition =
        OrderType::IsAutomatic(FighterLinks::GetSquadOrderType(pFighter)) && pSquadAttacker != nullptr &&
        pSquadAttacker->GetAutoAttackRange(UISimulationContext::Simulation) == AutoAttackRange::None;
    if (isHoldingPosition)
    {
        if (pMove != nullptr)
        {
            pMove->FacePosition(ISpatial::GetEntityPosition(pTarget));
        }
    }
    else if (pMove != nullptr)
    {
        const bool isTargetFighter = pTarget->GetIFighterPtr() != nullptr;
        // Adding or taking away 2 changes the pair but keeps the phase: a fighter in state 1 that
        // gets another fighter as its target goes on in state 3, not from the beginning.
        if (isTargetFighter && (m_State == 0 || m_State == 1))
        {
            m_State += 2;
        }
        else if (!isTargetFighter && (m_State == 2 || m_State == 3))
        {
            m_State -= 2;
        }
        const float distance = ISpatial::GetDistance(pFighter, pTarget);
        const IShipPhysics* const pPhysics = pFighter->GetIShipPhysicsPtr();
        // Depends on the present speed, so a faster fighter breaks off its approach earlier.
        const float stopping = pPhysics != nullptr ? pPhysics->GetStoppingDistance(GetFighterSpeed(pFighter)) : 0.0f;
        const float range = pAttacker->GetAttackRange();
        const float targetRadius = ISpatial::GetEntityRadius(pTarget);
        switch (m_State)
        {
            case 0:
                if (distance <= stopping)
                {
                    m_State = 1;
                }
                else
                {
                    // A zero offset aims at the target itself, and flying through it keeps the
                    // speed for the pass.
                    pMove->GoThroughTargetWithOffset(Vector3(), pTarget);
                }
                break;
            case 1:
                if (distance > range)
                {
                    m_State = 0;
                }
                else
                {
                    // Leaves along the line from the target to the fighter, so it does not turn
                    // back across the target. With a target radius of 50 and a range of 200 the
                    // goal lies 250 out.
                    const Vector3 away = ISpatial::GetVectorBetween(pTarget, pFighter).GetNormalized();
                    pMove->GoThroughTargetWithOffset(away * (targetRadius + range), pTarget);
                }
                break;
            case 2:
                if (distance <= stopping)
                {
                    m_State = 3;
                }
                else
                {
                    const Vector3& forward = ISpatial::GetEntityBasis(pTarget).rotation.GetForward();
                    // A fresh direction is drawn at each update in this state. The draws come from
                    // the simulation's stream, so adding or leaving one out shifts the results of
                    // later draws.
                    const Vector3 scatter = CombatGeometry::GetRandomDirection(CombatRules::GetSimulationStream());
                    // Aims a quarter of the range behind the target, plus a random shift of four
                    // target radii. With a range of 200 and a radius of 5 that is 50 behind, moved
                    // by 20.
                    pMove->GoToMovingTarget(forward * (-0.25f * range) + scatter * (4.0f * targetRadius), pTarget);
                }
                break;
            case 3:
                if (distance > 0.5f * range)
                {
                    m_State = 2;
                }
                else
                {
                    const Vector3& reference = ISpatial::GetEntityBasis(pTarget).rotation.GetForward();
                    // Overshoots to a point ahead of the target, within a narrow cone around its
                    // heading. With a range of 200 the point is 100 away, the same distance at
                    // which this state ends.
                    const Vector3 direction = CombatGeometry::GetRandomDirectionNearAxis(
                        CombatRules::GetSimulationStream(), reference, FIGHTER_DOGFIGHT_CONE);
                    pMove->GoThroughTargetWithOffset(direction * (0.5f * range), pTarget);
                }
                break;
            default:
                break;
        }
    }
    // Outside the movement branches, so a fighter holding its position or without a move part
    // fires too.
    pAttacker->FireAtBankTargets();
}

// ---- Dock ----

void FighterDockRoutine::OnStart()
{
    m_State = 0;
    Update(0.0f);
}

void FighterDockRoutine::OnFinish()
{
    m_State = -1;
    StopFighter(GetThisEntity());
}

// Comes in by two legs: state 0 flies to a point in front of the dock and state 1 from there into
// it. Both goals are worked out anew at each update, because the dock moves and turns with its
// carrier.
void FighterDockRoutine::Update(float)
{
    Entity* const pFighter = GetThisEntity();
    Entity* const pCarrier = FighterLinks::GetCarrier(pFighter);
    if (FighterLinks::IsDocked(pFighter) || pCarrier == nullptr)
    {
        Finish();
        return;
    }
    IMove* const pMove = pFighter->GetIMovePtr();
    const GalaxyBasis dock = FighterLinks::GetDockPoint(pFighter);
    const GalaxyPosition& carrierPosition = ISpatial::GetEntityPosition(pCarrier);
    const float reach = GetFighterDockReach(pFighter, pCarrier);
    if (m_State == 0)
    {
        // Goes out from the dock along its forward axis by the carrier's radius, so with a radius
        // of 120 the fighter lines up 120 in front of the opening.
        const GalaxyPosition approach =
            dock.position + dock.rotation.GetForward() * ISpatial::GetEntityRadius(pCarrier);
        // Reaching the point is not required for a fast carrier, which could otherwise keep the
        // point out of the fighter's reach.
        if (ISpatial::GetDistanceToPosition(pFighter, approach, false) < reach ||
            GetFighterSpeed(pCarrier) > FIGHTER_FAST_CARRIER_SPEED)
        {
            m_State = 1;
        }
        else if (pMove != nullptr && IsFighterMoveTarget(pFighter, pCarrier))
        {
            pMove->GoToMovingTarget(GalaxyPosition::Difference(carrierPosition, approach), pCarrier);
        }
        return;
    }
    if (ISpatial::GetDistanceToPosition(pFighter, dock.position, false) <= reach)
    {
        // Marking the fighter as docked comes before finishing and also lets the squad update its
        // parent.
        FighterLinks::SetDocked(pFighter, true);
        Finish();
        return;
    }
    if (pMove != nullptr)
    {
        pMove->GoToMovingTarget(GalaxyPosition::Difference(carrierPosition, dock.position), pCarrier);
    }
}

// ---- Form up ----

void FighterFormUpRoutine::Update(float)
{
    const IMove* const pMove = GetThisEntity()->GetIMovePtr();
    // An empty segment list means that the last command has been flown out, so the routine ends;
    // FastUpdate starts it again while it remains the choice.
    if (pMove == nullptr || pMove->IsSegmentListEmpty())
    {
        Finish();
        return;
    }
    FormUp();
}

void FighterFormUpRoutine::OnFinish()
{
    FinishFormingUp(GetThisEntity());
}

// The lead fighter takes its place from the carrier and the others take theirs from the lead, so
// the formation hangs on one fighter.
void FighterFormUpRoutine::FormUp()
{
    Entity* const pFighter = GetThisEntity();
    IMove* const pMove = pFighter->GetIMovePtr();
    if (pMove == nullptr)
    {
        return;
    }
    Entity* const pLead = FighterLinks::GetLeadFighter(pFighter);
    const Vector3 formation = FighterLinks::GetFormationOffset(pFighter);
    const float arrival = GetFighterArrivalDistance(pFighter);
    if (pLead == nullptr || pLead == pFighter)
    {
        Entity* const pCarrier = FighterLinks::GetCarrier(pFighter);
        if (pCarrier == nullptr)
        {
            return;
        }
        // The launch offset has the formation offset taken off, so this sum is the plain approach
        // point in front of the hangar.
        const Vector3 offset = FighterLinks::GetLaunchOffset(pFighter) + formation;
        const GalaxyPosition place = ISpatial::GetEntityPosition(pCarrier) + offset;
        // Moves only when at least ten arrival distances away. With an arrival distance of 20 a
        // fighter 150 off its place just turns to the carrier's heading, while one 200 off flies
        // back.
        if (IsFighterMoveTarget(pFighter, pCarrier) &&
            ISpatial::GetDistanceToPosition(pFighter, place, false) >= FIGHTER_FORM_UP_ARRIVALS * arrival)
        {
            pMove->GoToTargetWithOffset(offset, pCarrier);
        }
        else
        {
            pMove->FaceDirection(ISpatial::GetEntityBasis(pCarrier).rotation.GetForward());
        }
        return;
    }
    const GalaxyPosition place = ISpatial::GetEntityPosition(pLead) + formation;
    // A moving lead is followed even from the right place, since that place moves with it; once
    // the lead is almost still, one arrival distance is close enough.
    if (GetFighterSpeed(pLead) > 1.0f || ISpatial::GetDistanceToPosition(pFighter, place, false) > arrival)
    {
        pMove->GoToMovingTarget(formation, pLead);
    }
    else
    {
        pMove->FaceDirection(ISpatial::GetEntityBasis(pLead).rotation.GetForward());
    }
}

// ---- Launch ----

void FighterLaunchRoutine::OnStart()
{
    Entity* const pFighter = GetThisEntity();
    Entity* const pCarrier = FighterLinks::GetCarrier(pFighter);
    // Must come before LaunchStep, which asks whether this is the squad's first undocked fighter
    // and would not find it while it still counts as docked.
    FighterLinks::SetDocked(pFighter, false);
    if (ISpatialModification* const pModification = pFighter->GetISpatialModificationPtr())
    {
        // Puts the fighter at its dock point before any flying, so that it comes out of the hangar
        // and not from wherever it was last placed.
        pModification->SetSpatialBasis(FighterLinks::GetDockPoint(pFighter));
    }
    // Takes over the carrier's velocity, so a fighter leaving a moving carrier starts at the same
    // pace and is not left behind.
    CombatMoves::StartIdleWithVelocity(pFighter, CombatMoves::GetLinearVelocity(pCarrier));
    LaunchStep();
}

void FighterLaunchRoutine::OnFinish()
{
    FinishFormingUp(GetThisEntity());
}

void FighterLaunchRoutine::Update(float)
{
    // Tested before the next step, as LaunchStep gives a new move command and the empty segment
    // list would no longer show.
    if (IsLaunchComplete())
    {
        Finish();
        return;
    }
    LaunchStep();
}

void FighterLaunchRoutine::LaunchStep()
{
    Entity* const pFighter = GetThisEntity();
    Entity* const pCarrier = FighterLinks::GetCarrier(pFighter);
    IMove* const pMove = pFighter->GetIMovePtr();
    if (pMove != nullptr && IsFighterMoveTarget(pFighter, pCarrier))
    {
        pMove->GoToTargetWithOffset(FighterLinks::GetLaunchOffset(pFighter), pCarrier);
    }
    if (FighterLinks::IsFirstUndockedFighter(pFighter))
    {
        // Repeated at each step, so the squad's anchor follows its first fighter out instead of
        // staying at the hangar.
        FighterLinks::RememberSquadIdleAnchor(pFighter);
    }
}

bool FighterLaunchRoutine::IsLaunchComplete() const
{
    const Entity* const pFighter = GetThisEntity();
    const IMove* const pMove = pFighter->GetIMovePtr();
    if (pMove == nullptr || pMove->IsSegmentListEmpty())
    {
        return true;
    }
    const Entity* const pCarrier = FighterLinks::GetCarrier(pFighter);
    if (pCarrier == nullptr)
    {
        // With the carrier gone there is no place to measure against, so the launch ends only when
        // the move segments run out.
        return false;
    }
    const GalaxyPosition place = ISpatial::GetEntityPosition(pCarrier) + FighterLinks::GetLaunchOffset(pFighter);
    return ISpatial::GetDistanceToPosition(pFighter, place, false) < GetFighterDockReach(pFighter, pCarrier);
}

// ---- Move ----

void FighterMoveRoutine::OnFinish()
{
    StopFighter(GetThisEntity());
}

// Copies the squad's move: each fighter heads for the squad's destination shifted by its own
// formation offset. The routine ends once the squad has no move segment left.
void FighterMoveRoutine::Update(float)
{
    Entity* const pFighter = GetThisEntity();
    const IMove::MoveSegment* const pSegment = FighterLinks::GetSquadMoveSegment(pFighter);
    Entity* const pWell = IChild::GetEntityOrbitBody(pFighter);
    IMove* const pMove = pFighter->GetIMovePtr();
    if (pSegment == nullptr || pWell == nullptr || pMove == nullptr)
    {
        Finish();
        return;
    }
    GalaxyPosition destination =
        IMove::MoveSegment::GetDestinationPosition(*pSegment, false) + FighterLinks::GetFormationOffset(pFighter);
    if (pSegment->m_target != nullptr &&
        ISpatial::GetDistance(pFighter, pSegment->m_target) < ISpatial::GetEntityRadius(pSegment->m_target))
    {
        // Already by the target: the fighter keeps its own place near it.
        destination = ISpatial::GetEntityPosition(pFighter);
    }
    // The goal is expressed relative to the well, which serves as the target of the move. For a
    // well at (100, 0, 0) and a destination at (160, 0, 0) the offset is (60, 0, 0).
    const Vector3 offset = ISpatial::GetVectorToPosition(pWell, destination);
    if (pSegment->m_goThruPosition)
    {
        pMove->GoThroughTargetWithOffset(offset, pWell);
    }
    else
    {
        pMove->GoToTargetWithOffset(offset, pWell);
    }
}

// ---- The set ----

FighterRoutineSet::FighterRoutineSet(Entity* pFighter)
    : m_pFighter(pFighter), m_AttackRoutine(pFighter), m_DockRoutine(pFighter), m_FormUpRoutine(pFighter),
      m_LaunchRoutine(pFighter), m_MoveRoutine(pFighter)
{
}

// The order of the tests is the priority: docking first, then launching, then the squad's order,
// and last a target of the fighter's own. The flag is set while a launch is running and cleared by
// orders to move, use an ability or attack; their automatic forms leave it as it is.
Routine* FighterRoutineSet::ChooseRoutine()
{
    const OrderType::Enum order = FighterLinks::GetSquadOrderType(m_pFighter);
    if (order == OrderType::DOCK || order == OrderType::AUTODOCK)
    {
        return &m_DockRoutine;
    }
    const Entity* const pCarrier = FighterLinks::GetCarrier(m_pFighter);
    const bool mayLaunch = pCarrier == nullptr || FighterLinks::CanHangarLaunch(pCarrier);
    if (FighterLinks::IsDocked(m_pFighter) && mayLaunch)
    {
        return &m_LaunchRoutine;
    }
    // An unfinished launch is kept up over any order but docking, so a fighter clears the hangar
    // before it turns to its task.
    if (!m_LaunchRoutine.IsDone() && mayLaunch)
    {
        m_NoOrderSinceLaunch = true;
        return &m_LaunchRoutine;
    }
    switch (order)
    {
        case OrderType::MOVETOLERANCE:
        case OrderType::MOVEARBITRARY:
        case OrderType::USETARGETABILITY:
            m_NoOrderSinceLaunch = false;
            return &m_MoveRoutine;
        case OrderType::MOVEARBITRARYAUTO:
        case OrderType::USETARGETABILITYAUTO:
            return &m_MoveRoutine;
        case OrderType::ATTACK:
            m_NoOrderSinceLaunch = false;
            return &m_AttackRoutine;
        default:
            break;
    }
    const IAttacker* const pAttacker = m_pFighter->GetIAttackerPtr();
    const bool hasTarget = pAttacker != nullptr && pAttacker->GetCurrentTarget() != nullptr;
    // A target is enough to attack under any order that reached this point, even without an attack
    // order.
    if (order != OrderType::ATTACKAUTO && !hasTarget)
    {
        if (FighterLinks::GetSquad(m_pFighter) == nullptr)
        {
            return nullptr;
        }
        // Only a fighter without a direct order since its launch gathers by the carrier; after
        // such an order it stays where it ended up.
        return m_NoOrderSinceLaunch ? static_cast<Routine*>(&m_FormUpRoutine) : nullptr;
    }
    return &m_AttackRoutine;
}

// Movement and firing come before the choice, so the routine judges positions that are already up
// to date.
void FighterRoutineSet::FastUpdate()
{
    if (IMove* const pMove = m_pFighter->GetIMovePtr())
    {
        pMove->Update();
    }
    if (IAttacker* const pAttacker = m_pFighter->GetIAttackerPtr())
    {
        pAttacker->FireAtBankTargets();
    }
    Routine* const pChosen = ChooseRoutine();
    if (pChosen != m_pCurrentRoutine)
    {
        m_pCurrentRoutine = pChosen;
        if (pChosen != nullptr)
        {
            // The routine that loses its turn is not finished at the switch. Finishing the chosen
            // one first ends any earlier run of it that was cut off, before it starts anew.
            pChosen->Finish();
            pChosen->Start();
        }
    }
    // Forming up and attacking can end while they are still the right choice, so these two are
    // started again; the others stay done until the choice changes.
    if ((m_pCurrentRoutine == &m_FormUpRoutine || m_pCurrentRoutine == &m_AttackRoutine) && m_pCurrentRoutine->IsDone())
    {
        m_pCurrentRoutine->Start();
    }
    if (m_pCurrentRoutine != nullptr && !m_pCurrentRoutine->IsDone())
    {
        m_pCurrentRoutine->Update(0.0f);
    }
}

// Runs only the attacker's own update. A change of target reaches the routines at the next fast
// update.
void FighterRoutineSet::SlowUpdate()
{
    if (IAttacker* const pAttacker = m_pFighter->GetIAttackerPtr())
    {
        pAttacker->Update();
    }
}

void FighterRoutineSet::Start()
{
    m_pCurrentRoutine = ChooseRoutine();
    if (m_pCurrentRoutine != nullptr)
    {
        m_pCurrentRoutine->Start();
    }
}

// Goes through every routine and not just the current one, since a routine that lost its turn may
// still be unfinished.
void FighterRoutineSet::FinishAll()
{
    m_AttackRoutine.Finish();
    m_DockRoutine.Finish();
    m_FormUpRoutine.Finish();
    m_LaunchRoutine.Finish();
    m_MoveRoutine.Finish();
}

bool FighterRoutineSet::IsAttacking()
{
    // Asks for a fresh choice instead of looking at the current routine, so the answer can run
    // ahead of what the fighter is doing, and the call can set or clear the flag.
    return ChooseRoutine() == &m_AttackRoutine;
}

void FighterRoutineSet::Load(Archive& archive)
{
    // The reads follow the order of the writes in Save; a routine added to the set needs its place
    // in both.
    m_AttackRoutine.Load(archive);
    m_DockRoutine.Load(archive);
    m_FormUpRoutine.Load(archive);
    m_LaunchRoutine.Load(archive);
    m_MoveRoutine.Load(archive);
    archive.ReadBool(L"m_noOrderSinceLaunch", m_NoOrderSinceLaunch);
    int32_t current = -1;
    archive.ReadInt(L"currentRoutine", current);
    // Both -1, written when no routine was in charge, and an index beyond the table lead to null,
    // and the next fast update then chooses and starts a routine.
    m_pCurrentRoutine = current >= 0 && current < ROUTINE_COUNT ? GetRoutineByIndex(current) : nullptr;
}

void FighterRoutineSet::Save(Archive& archive) const
{
    m_AttackRoutine.Save(archive);
    m_DockRoutine.Save(archive);
    m_FormUpRoutine.Save(archive);
    m_LaunchRoutine.Save(archive);
    m_MoveRoutine.Save(archive);
    archive.WriteBool(L"m_noOrderSinceLaunch", m_NoOrderSinceLaunch);
    archive.WriteInt(L"currentRoutine", GetCurrentRoutineIndex());
}

// The routine in charge is saved by its place in the set: a loaded fighter carries on with it
// instead of starting it again at its next update.
Routine* FighterRoutineSet::GetRoutineByIndex(int index)
{
    // The order here must match the table in GetCurrentRoutineIndex, where launching is 3 and
    // moving is 4. Reordering also changes what the index in an existing save means.
    Routine* const routines[ROUTINE_COUNT] = {&m_AttackRoutine, &m_DockRoutine, &m_FormUpRoutine, &m_LaunchRoutine,
                                              &m_MoveRoutine};
    return index >= 0 && index < ROUTINE_COUNT ? routines[index] : nullptr;
}

int FighterRoutineSet::GetCurrentRoutineIndex() const
{
    const Routine* const routines[ROUTINE_COUNT] = {&m_AttackRoutine, &m_DockRoutine, &m_FormUpRoutine,
                                                    &m_LaunchRoutine, &m_MoveRoutine};
    for (int i = 0; i < ROUTINE_COUNT; ++i)
    {
        if (routines[i] == m_pCurrentRoutine)
        {
            return i;
        }
    }
    // No entry is null, so a fighter without a current routine ends up here.
    return -1;
}

// Covers the same state that Save writes. The current routine goes in by its index, because a
// pointer value would differ between two runs with equal state.
uint32_t FighterRoutineSet::GetCheckSum() const
{
    return (CheckSum(m_AttackRoutine.GetCheckSum()) + CheckSum(m_DockRoutine.GetCheckSum()) +
            CheckSum(m_FormUpRoutine.GetCheckSum()) + CheckSum(m_LaunchRoutine.GetCheckSum()) +
            CheckSum(m_MoveRoutine.GetCheckSum()) + CheckSum::FromBool(m_NoOrderSinceLaunch) +
            CheckSum(GetCurrentRoutineIndex()))
        .GetBits();
}

} // namespace Yarv
