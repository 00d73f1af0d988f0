/*
 * Keeps a unit's orders as a queue whose front is the one being carried out, and remembers the
 * place to return to after automatic action. The typed Push methods build a segment and hand it to
 * PushNewOrder, which checks that the unit may take it, clears the queue if the mode asks, inserts
 * it and starts it if it is at the front. A started order is run by m_OrderAI, which the fast and
 * slow updates drive. PopFrontOrder and PrepareQueue both go through PrepareForClearing, which
 * stops running work and preserves a jump that cannot be interrupted.
 */
#include "Kt/Entity/Interfaces/IOrder.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IEnvoy.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/OrderSystem.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

// -------------------------------------------------------------------------------------------------
// OrderSegment

void IOrder::OrderSegment::Load(Archive& archive)
{
    // The fields are read in the order Save writes them and under the same names, so a change to
    // one method needs the same change in the other.
    ArchivableEntityPtr(&m_owner).Read(L"m_owner", archive);
    int32_t order = -1;
    archive.ReadInt(L"m_order", order);
    // The range is checked on the plain integer before the cast, so m_order is not given a value
    // outside the enum. Count itself is already out of range.
    if (order < OrderType::Invalid || order >= OrderType::Count)
    {
        // An order kind the game does not know is a damaged save.
        archive.SetFailed();
        order = OrderType::NONE;
    }
    m_order = static_cast<OrderType::Enum>(order);
    ArchivableEntityPtr(&m_target).Read(L"m_target", archive);
    ArchivableEntityPtr(&m_exitGravityWellTarget).Read(L"m_exitGravityWellTarget", archive);
    archive.ReadFloat(L"m_reachTolerance", m_reachTolerance);
    archive.ReadBool(L"m_willAcceptCloser", m_willAcceptCloser);
    archive.ReadVector3(L"m_offset", m_offset);
    archive.ReadInt(L"abilityIndex", m_abilityIndex);
    archive.ReadBlock(L"destinationPos", destinationPos);
    archive.ReadVector3(L"formationDirection", formationDirection);
}

void IOrder::OrderSegment::Save(Archive& archive) const
{
    ArchivableEntityPtr(&m_owner).Write(L"m_owner", archive);
    // The kind is stored as its number, so renumbering OrderType changes the meaning of existing
    // saves.
    archive.WriteInt(L"m_order", m_order);
    ArchivableEntityPtr(&m_target).Write(L"m_target", archive);
    ArchivableEntityPtr(&m_exitGravityWellTarget).Write(L"m_exitGravityWellTarget", archive);
    archive.WriteFloat(L"m_reachTolerance", m_reachTolerance);
    archive.WriteBool(L"m_willAcceptCloser", m_willAcceptCloser);
    archive.WriteVector3(L"m_offset", m_offset);
    archive.WriteInt(L"abilityIndex", m_abilityIndex);
    archive.WriteBlock(L"destinationPos", destinationPos);
    archive.WriteVector3(L"formationDirection", formationDirection);
}

// Covers the same ten fields that Save writes; a new field that affects the simulation belongs in
// both.
CheckSum IOrder::OrderSegment::GetCheckSum() const
{
    return CheckSum::FromEntity(m_owner) + CheckSum(static_cast<int32_t>(m_order)) + CheckSum::FromEntity(m_target) +
           CheckSum::FromEntity(m_exitGravityWellTarget) + CheckSum::FromFloat(m_reachTolerance) +
           CheckSum::FromBool(m_willAcceptCloser) + CheckSum::FromVector3(m_offset) + CheckSum(m_abilityIndex) +
           CheckSum::FromGalaxyPosition(destinationPos) + CheckSum::FromVector3(formationDirection);
}

// -------------------------------------------------------------------------------------------------
// The queue

IOrder::IOrder(Entity* pOwner)
    : EntityInterface(pOwner), m_OrderAI(pOwner), preAutoActionTarget(nullptr), hasBeenDetachedFromEntity(false)
{
}

IOrder::~IOrder()
{
    // The queue is expected to be empty by now, which OnDetachedFromEntity brings about. Clearing
    // again covers builds where the assertion does not stop the program.
    ASSERT_TEXT(m_orderSegmentList.Size() == 0, L"m_orderSegmentList.Size() == 0");
    m_orderSegmentList.Clear();
}

OrderType::Enum IOrder::GetCurrentOrderType() const
{
    return m_orderSegmentList.Size() > 0 ? (*m_orderSegmentList.Begin()).m_order : OrderType::NONE;
}

// Tells a unit with no orders from something that cannot take orders: an empty queue gives NONE,
// while a null entity or one without IOrder gives -1.
int IOrder::GetCurrentOrderType(const Entity* pEntity)
{
    const IOrder* const pOrder = pEntity != nullptr ? pEntity->GetIOrderPtr() : nullptr;
    return pOrder != nullptr ? pOrder->GetCurrentOrderType() : -1;
}

bool IOrder::IsCurrentOrderExplore(const Entity* pEntity)
{
    return GetCurrentOrderType(pEntity) == OrderType::EXPLORE;
}

// The segment getters return pointers into the queue itself, so a caller must not hold one across
// a call that may pop or clear orders.
const IOrder::OrderSegment* IOrder::GetCurrentOrderSegment() const
{
    return m_orderSegmentList.Size() > 0 ? &*m_orderSegmentList.Begin() : nullptr;
}

const IOrder::OrderSegment* IOrder::GetNextOrderSegment() const
{
    if (m_orderSegmentList.Size() < 2)
    {
        return nullptr;
    }
    OrderSegmentList::ConstIterator second = m_orderSegmentList.Begin();
    ++second;
    return &*second;
}

const IOrder::OrderSegment* IOrder::GetFirstOrderSegmentWithTarget() const
{
    // Segments without a target, such as explore, dock and launch orders, are passed over, so the
    // result need not be the front.
    for (OrderSegmentList::ConstIterator i = m_orderSegmentList.Begin(); i != m_orderSegmentList.End(); ++i)
    {
        if ((*i).m_target != nullptr)
        {
            return &*i;
        }
    }
    return nullptr;
}

const IOrder::OrderSegment* IOrder::GetLastOrderSegmentWithTarget() const
{
    // Each match overwrites the one before, so the walk ends with the match nearest the back. With
    // targets A, none, B, none it returns the segment for B.
    const OrderSegment* pLast = nullptr;
    for (OrderSegmentList::ConstIterator i = m_orderSegmentList.Begin(); i != m_orderSegmentList.End(); ++i)
    {
        if ((*i).m_target != nullptr)
        {
            pLast = &*i;
        }
    }
    return pLast;
}

Entity* IOrder::GetLastOrderTarget() const
{
    const OrderSegment* const pLast = GetLastOrderSegmentWithTarget();
    return pLast != nullptr ? pLast->m_target : nullptr;
}

EntityDefName IOrder::GetCurrentOrderAbilityDefName() const
{
    const OrderSegment* const pFront = GetCurrentOrderSegment();
    // An index of -1 marks a segment without an ability. Other indices are resolved through the
    // owner's ability container at the time of the call, because the segment stores no name.
    if (pFront == nullptr || pFront->m_abilityIndex == -1)
    {
        return EntityDefName();
    }
    ASSERT_TEXT(pFront->m_abilityIndex >= 0, L"firstOrder.m_abilityIndex >= 0");
    const IAbilityContainer* const pContainer = GetOwner()->GetIAbilityContainerPtr();
    const Entity* const pAbility = pContainer != nullptr ? pContainer->GetAbility(pFront->m_abilityIndex) : nullptr;
    return pAbility != nullptr ? pAbility->GetEntityDef()->GetName() : EntityDefName();
}

bool IOrder::NeedsToFaceTarget() const
{
    const OrderType::Enum order = GetCurrentOrderType();
    // Facing the target is the default, and only the two ability orders let the ability decide.
    // Getting past this test also proves the queue is not empty, which is why pFront is used below
    // without a null check.
    if (order != OrderType::USETARGETABILITY && order != OrderType::USETARGETABILITYAUTO)
    {
        return true;
    }
    const OrderSegment* const pFront = GetCurrentOrderSegment();
    const IAbilityContainer* const pContainer = GetOwner()->GetIAbilityContainerPtr();
    const Entity* const pAbility = pContainer != nullptr ? pContainer->GetAbility(pFront->m_abilityIndex) : nullptr;
    ASSERT_TEXT(pAbility != nullptr, L"ability != NULL");
    const IAbility* const pIAbility = pAbility != nullptr ? pAbility->GetIAbilityPtr() : nullptr;
    return pIAbility == nullptr || pIAbility->NeedsToFaceTarget();
}

bool IOrder::ShouldShowOrders(const Entity* pEntity)
{
    if (pEntity == nullptr || pEntity->GetIOrderPtr() == nullptr || pEntity->GetGalaxy() == nullptr)
    {
        return false;
    }
    const int activePlayer = pEntity->GetGalaxy()->GetPlayerSystem().GetActivePlayerIndex();
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity);
    // The active player sees the orders of its own units; for another player's unit, the owner
    // must have an ExternalVision alliance with the active player.
    if (owner == activePlayer)
    {
        return true;
    }
    const Entity* const pOwnerPlayer = IPlayerOwned::GetEntityPlayerOwner(pEntity);
    const IPlayer* const pPlayer = pOwnerPlayer != nullptr ? pOwnerPlayer->GetIPlayerPtr() : nullptr;
    return pPlayer != nullptr && activePlayer != -1 &&
           pPlayer->HasAllianceTypeWith(activePlayer, AllianceType::ExternalVision);
}

Vector3 IOrder::GetLastKnownFormationDirection() const
{
    // The threshold applies to the squared length, so directions shorter than about 0.32 count as
    // unset. A unit vector passes, while a zero vector falls back to the way the owner is facing.
    if (lastKnownFormationDirection.GetLengthSquared() > 0.1f)
    {
        return lastKnownFormationDirection;
    }
    return ISpatial::GetEntityBasis(GetOwner()).rotation.GetForward();
}

void IOrder::WriteToSyncLog(const OrderSegment& segment) const
{
    const Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    Game* const pGame = pGalaxy != nullptr ? pGalaxy->GetGame() : nullptr;
    if (pGame == nullptr || !pGame->GetCheckSumSystem().IsSyncLogOpen())
    {
        return;
    }
    wchar_t line[256];
    const wchar_t* const pName = OrderType::ToString(segment.m_order);
    String::Format(StringBuffer(line), L"PushNewOrder on %s: %s\n", GetOwner()->GetDebugName().GetText(),
                   pName != nullptr ? pName : L"");
    pGame->GetCheckSumSystem().WriteToSyncLog(line);
}

bool IOrder::MayPushOrder() const
{
    const Entity* const pOwner = GetOwner();
    // A dead unit takes no orders from anyone. The locked jump blocks new orders only while AI
    // control is active for the unit; otherwise they are accepted and PrepareForClearing keeps the
    // jump.
    if (IDamage::IsEntityDead(pOwner))
    {
        return false;
    }
    // The computer's missions would otherwise keep re-ordering a unit whose jump cannot be cut short.
    return !(PlayerAI::IsUnitAIControlActiveFor(pOwner) && IHyperspace::IsInLockedHyperspaceState(pOwner));
}

void IOrder::PushNewOrder(const OrderSegment& segment, bool isQueued, int mode)
{
    // Logged ahead of the checks below, so the sync log also shows orders that are then refused.
    WriteToSyncLog(segment);
    ASSERT_TEXT(!IDamage::IsEntityDead(GetOwner()), L"!IDamage::IsEntityDead(m_owner)");
    ASSERT_TEXT(!hasBeenDetachedFromEntity, L"!hasBeenDetachedFromEntity");
    if (hasBeenDetachedFromEntity || !MayPushOrder())
    {
        return;
    }
    const bool isUserOrder = !OrderType::IsAutomatic(segment.m_order);
    // Any mode other than these two leaves the queue as it is, so the new order joins those
    // already there.
    if (mode == ClearAndLeaveFormation)
    {
        PrepareQueue(isUserOrder);
        if (IFormationMember* const pMember = GetOwner()->GetIFormationMemberPtr())
        {
            pMember->LeaveFormation();
        }
    }
    else if (mode == Clear)
    {
        PrepareQueue(isUserOrder);
    }
    // Done after the clearing, so the previous segment is one that is still queued: the last with
    // a target, a kept jump perhaps, or null if none is left.
    const OrderSegment fixed = FixFormationDirection(segment, GetLastOrderSegmentWithTarget());
    if (isQueued)
    {
        m_orderSegmentList.PushBack(fixed);
        NoteNamedEntity();
        // A queued order starts now only if it is alone. After a clear that kept a locked jump the
        // size is 2, so the new order waits behind the jump.
        if (m_orderSegmentList.Size() == 1)
        {
            StartFrontOrder();
        }
    }
    else
    {
        // An order that is not queued goes ahead of whatever the mode left in the queue and starts
        // at once; the orders behind it get their turn when it is popped.
        m_orderSegmentList.PushFront(fixed);
        NoteNamedEntity();
        StartFrontOrder();
    }
    IUserInterface* const pUserInterface = GetOwner()->GetIUserInterfacePtr();
    // This looks at the front order, not at the one just pushed, so a user order waiting behind an
    // automatic one does not change the time.
    if (pUserInterface != nullptr && !IsCurrentOrderAuto())
    {
        pUserInterface->SetLastUserOrderTime(g_TimeSystem.GetRealTime());
    }
}

// Sets only the fields common to the order kinds; the Push methods fill in tolerance, offset,
// ability or exit target on the returned copy before pushing it.
IOrder::OrderSegment IOrder::MakeSegment(OrderType::Enum orderType, Entity* pTarget) const
{
    OrderSegment segment;
    segment.m_owner = GetOwner();
    segment.m_order = orderType;
    segment.m_target = pTarget;
    return segment;
}

void IOrder::PushAttackOrder(Entity* pTarget, int mode)
{
    PushNewOrder(MakeSegment(OrderType::ATTACK, pTarget), true, mode);
}

void IOrder::PushAttackAutoOrder(Entity* pTarget)
{
    // Clearing first and then queuing makes the attack the only order, so it starts at once unless
    // a locked jump was kept in front of it.
    PushAttackAutoOrder(pTarget, ClearAndLeaveFormation, true);
}

void IOrder::PushAttackAutoOrder(Entity* pTarget, int mode, bool isQueued)
{
    const IAttacker* const pAttacker = GetOwner()->GetIAttackerPtr();
    // Checked before PushNewOrder, so with automatic attacks switched off the current orders and
    // the formation stay untouched. Explicit attack orders do not pass this check.
    if (pAttacker == nullptr || !pAttacker->IsAutoAttackEnabled(UISimulationContext::Simulation))
    {
        return;
    }
    PushNewOrder(MakeSegment(OrderType::ATTACKAUTO, pTarget), isQueued, mode);
}

void IOrder::PushBombOrder(Entity* pPlanet, int mode)
{
    PushNewOrder(MakeSegment(OrderType::BOMB, pPlanet), true, mode);
}

void IOrder::PushBombAutoOrder(Entity* pPlanet)
{
    PushBombAutoOrder(pPlanet, ClearAndLeaveFormation, true);
}

void IOrder::PushBombAutoOrder(Entity* pPlanet, int mode, bool isQueued)
{
    const IAttacker* const pAttacker = GetOwner()->GetIAttackerPtr();
    if (pAttacker == nullptr || !pAttacker->IsAutoAttackEnabled(UISimulationContext::Simulation))
    {
        return;
    }
    PushNewOrder(MakeSegment(OrderType::BOMBAUTO, pPlanet), isQueued, mode);
}

void IOrder::PushExploreOrder()
{
    PushNewOrder(MakeSegment(OrderType::EXPLORE, nullptr), true, ClearAndLeaveFormation);
}

void IOrder::PushMoveToleranceOrder(Entity* pTarget, float reachTolerance, int mode)
{
    OrderSegment segment = MakeSegment(OrderType::MOVETOLERANCE, pTarget);
    segment.m_reachTolerance = reachTolerance;
    // Set together with the tolerance, as in PushForceHyperspaceOrder; plain segments from
    // MakeSegment keep the defaults for both.
    segment.m_willAcceptCloser = true;
    PushNewOrder(segment, true, mode);
    // Placeholder: the galaxy tutorial hears event 19 with the owner's player index and the target's
    // definition name, with the tutorials.
}

void IOrder::PushEnvoyEspionageOrder(Entity* pPlanet, int mode)
{
    IEnvoy* const pEnvoy = GetOwner()->GetIEnvoyPtr();
    if (pEnvoy == nullptr || pPlanet == nullptr)
    {
        return;
    }
    // The planet is set first because PushNewOrder may start the order before it returns.
    pEnvoy->SetTargetPlanet(pPlanet);
    PushNewOrder(MakeSegment(OrderType::ENVOYESPIONAGE, pPlanet), true, mode);
}

void IOrder::PushMoveArbitraryOrder(const Vector3& offset, Entity* pTarget, int mode)
{
    OrderSegment segment = MakeSegment(OrderType::MOVEARBITRARY, pTarget);
    segment.m_offset = offset;
    PushNewOrder(segment, true, mode);
    // Placeholder: the galaxy tutorial hears event 18 with the owner's player index and the owner's
    // definition name, with the tutorials.
}

void IOrder::PushMoveArbitraryAutoOrder(const Vector3& offset, Entity* pTarget, int mode)
{
    OrderSegment segment = MakeSegment(OrderType::MOVEARBITRARYAUTO, pTarget);
    segment.m_offset = offset;
    PushNewOrder(segment, true, mode);
}

void IOrder::PushUseTargetAbilityOrder(const Vector3& offset, const EntityDefName& abilityDefName, Entity* pTarget,
                                       bool isQueued, int mode)
{
    OrderSegment segment = MakeSegment(OrderType::USETARGETABILITY, pTarget);
    segment.m_offset = offset;
    const IAbilityContainer* const pContainer = GetOwner()->GetIAbilityContainerPtr();
    // The name is turned into an index here, and the segment carries only the index. Without a
    // container it is -1, which GetCurrentOrderAbilityDefName reads as no ability.
    segment.m_abilityIndex = pContainer != nullptr ? pContainer->GetAbilityIndex(abilityDefName) : -1;
    PushNewOrder(segment, isQueued, mode);
}

void IOrder::PushUseTargetAbilityAutoOrder(const Vector3& offset, const EntityDefName& abilityDefName, Entity* pTarget,
                                           int mode)
{
    OrderSegment segment = MakeSegment(OrderType::USETARGETABILITYAUTO, pTarget);
    segment.m_offset = offset;
    const IAbilityContainer* const pContainer = GetOwner()->GetIAbilityContainerPtr();
    segment.m_abilityIndex = pContainer != nullptr ? pContainer->GetAbilityIndex(abilityDefName) : -1;
    // Passing false puts the automatic use at the front, so with a mode that does not clear, the
    // orders already queued stay behind it.
    PushNewOrder(segment, false, mode);
}

void IOrder::PushDockOrder(int mode)
{
    PushNewOrder(MakeSegment(OrderType::DOCK, nullptr), true, mode);
}

void IOrder::PushAutoDockOrder()
{
    PushNewOrder(MakeSegment(OrderType::AUTODOCK, nullptr), true, ClearAndLeaveFormation);
}

void IOrder::PushLaunchOrder(int mode)
{
    PushNewOrder(MakeSegment(OrderType::LAUNCH, nullptr), true, mode);
}

void IOrder::PushForceHyperspaceOrder(Entity* pDestination)
{
    OrderSegment segment = MakeSegment(OrderType::FORCEHYPERSPACE, pDestination);
    const IMove* const pMove = GetOwner()->GetIMovePtr();
    // The tolerance comes from the owner's own movement, and is 0 for an owner without IMove.
    segment.m_reachTolerance = pMove != nullptr ? pMove->GetReachDistance(pDestination) : 0.0f;
    segment.m_willAcceptCloser = true;
    PushNewOrder(segment, true, Clear);
}

void IOrder::PushExitGravityWellOrder(Entity* pTarget, Entity* pHyperspaceDestination)
{
    ASSERT_TEXT(pTarget != nullptr, L"target != NULL");
    OrderSegment segment = MakeSegment(OrderType::EXITGRAVITYWELL, pTarget);
    // The segment names two entities: m_target is what the order is aimed at inside the queue
    // logic, and this is where the jump is to lead.
    segment.m_exitGravityWellTarget = pHyperspaceDestination;
    PushNewOrder(segment, true, Clear);
}

void IOrder::PushRetreatOrder(Entity* pPlanet)
{
    PushNewOrder(MakeSegment(OrderType::Retreat, pPlanet), true, ClearAndLeaveFormation);
}

void IOrder::StartRetreat()
{
    // Repeated calls during a retreat do nothing, so they neither restart the order nor pick
    // another planet. If no planet is found, the present orders carry on.
    if (GetCurrentOrderType() == OrderType::Retreat)
    {
        return;
    }
    Entity* const pPlanet = FindRetreatPlanet();
    if (pPlanet != nullptr)
    {
        PushRetreatOrder(pPlanet);
    }
}

void IOrder::ClearOrders()
{
    // Treated as a user order, so the place where the unit stands is recorded as its return place,
    // unless it is a fleet follower. A locked jump survives the clearing.
    PrepareQueue(true);
    if (IFormationMember* const pMember = GetOwner()->GetIFormationMemberPtr())
    {
        pMember->LeaveFormation();
    }
}

// Does the work shared by popping and clearing but leaves the queue itself alone. When it returns
// true, the caller must remove the front and then put jump back in its place, or the ship would be
// jumping with no order for it.
bool IOrder::PrepareForClearing(bool isUserOrder, OrderSegment& jump)
{
    // A fleet follower returns to its place beside its leader, not to where it was.
    const bool isFollower = GetOwner()->GetIAttackerPtr() != nullptr && IFleetMember::IsEntityFleetFollower(GetOwner());
    // A user order always renews the return place of a unit that is not a follower. An automatic
    // one does so only when it interrupts a user order; if the front is already automatic, the
    // earlier place is kept, so a chain of automatic orders still leads back to where the chain
    // began.
    const bool isRecorded = !isFollower && (isUserOrder || (m_orderSegmentList.Size() > 0 && !IsCurrentOrderAuto()));
    bool isJumpKept = false;
    if (m_orderSegmentList.Size() > 0 && IHyperspace::IsInLockedHyperspaceState(GetOwner()))
    {
        // The jump cannot be interrupted: it stays at the front, aimed where the ship jumps to.
        jump = *m_orderSegmentList.Begin();
        const IMove* const pMove = GetOwner()->GetIMovePtr();
        const IMove::MoveSegment* const pHyperspace = pMove != nullptr ? pMove->GetHyperspaceSegment() : nullptr;
        // The target comes from the movement rather than from the order, and becomes null if there
        // is no hyperspace segment. It is read before StopCurrentActions runs below.
        jump.m_target = pHyperspace != nullptr ? pHyperspace->m_target : nullptr;
        jump = FixFormationDirection(jump, nullptr);
        isJumpKept = true;
    }
    if (isRecorded)
    {
        RecordPreAutoActionPosition();
    }
    m_OrderAI.FinishAllRoutines();
    StopCurrentActions();
    return isJumpKept;
}

void IOrder::PrepareQueue(bool isUserOrder)
{
    // The queue may be cleared only after PrepareForClearing, which reads the front to judge
    // whether it is automatic and to copy the jump.
    OrderSegment jump;
    const bool isJumpKept = PrepareForClearing(isUserOrder, jump);
    m_orderSegmentList.Clear();
    if (isJumpKept)
    {
        m_orderSegmentList.PushFront(jump);
        NoteNamedEntity();
    }
}

void IOrder::PopFrontOrder()
{
    if (m_orderSegmentList.Size() == 0)
    {
        return;
    }
    OrderSegment jump;
    // With false, the front decides about the return place: finishing a user order records where
    // the unit ended up, while finishing an automatic one leaves the earlier place standing. A
    // locked jump is popped and put straight back, so the queue does not get shorter.
    const bool isJumpKept = PrepareForClearing(false, jump);
    m_orderSegmentList.PopFront();
    if (isJumpKept)
    {
        m_orderSegmentList.PushFront(jump);
        NoteNamedEntity();
    }
}

void IOrder::StartFrontOrder()
{
    if (m_orderSegmentList.Size() == 0)
    {
        return;
    }
    // What the previous order set going is stopped before the new one begins. The routine is
    // started last, after StartOrder has set the order up.
    StopCurrentActions();
    // A copy: starting may change the queue.
    const OrderSegment front = *m_orderSegmentList.Begin();
    StartOrder(front);
    m_OrderAI.StartCurrentRoutine();
}

void IOrder::CompleteCurrentOrder()
{
    // During a locked jump PopFrontOrder would put the jump back, and StartFrontOrder would then
    // start it a second time.
    ASSERT_TEXT(!IHyperspace::IsInLockedHyperspaceState(GetOwner()),
                L"!IHyperspace::IsInLockedHyperspaceState(m_owner)");
    PopFrontOrder();
    StartFrontOrder();
}

// The return place counts as well as the queue, so a unit with no orders can still name an entity.
bool IOrder::NamesAnyEntity() const
{
    if (preAutoActionTarget != nullptr)
    {
        return true;
    }
    for (OrderSegmentList::ConstIterator i = m_orderSegmentList.Begin(); i != m_orderSegmentList.End(); ++i)
    {
        if ((*i).m_target != nullptr)
        {
            return true;
        }
    }
    return false;
}

bool IOrder::NamesEntity(const Entity* pEntity) const
{
    bool isNamed = false;
    ForEachNamedEntity([pEntity, &isNamed](const Entity* pNamed) { isNamed = isNamed || pNamed == pEntity; });
    return isNamed;
}

// Tells the galaxy's order system that this unit refers to other entities. It has to run after the
// queue or the return place has changed: called before, it would miss the first reference a unit
// takes on.
void IOrder::NoteNamedEntity() const
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    if (pGalaxy != nullptr && NamesAnyEntity())
    {
        pGalaxy->GetOrderSystem().NoteUnitNamingEntities(*GetOwner());
    }
}

// An orderType of -1 matches orders of any kind. Waiting orders are simply erased, but the front
// is running and must be popped and its successor started. With targets A, B, A and pTarget A, the
// front is popped, B is started, and the walk resumes at B and erases the last one.
void IOrder::RemoveOrdersWithTarget(const Entity* pTarget, int orderType)
{
    OrderSegmentList::Iterator i = m_orderSegmentList.Begin();
    while (i != m_orderSegmentList.End())
    {
        const OrderSegment& segment = *i;
        const bool isMatch = segment.m_target == pTarget && (orderType == -1 || segment.m_order == orderType);
        if (!isMatch)
        {
            ++i;
            continue;
        }
        if (i != m_orderSegmentList.Begin())
        {
            i = m_orderSegmentList.Erase(i);
            continue;
        }
        PopFrontOrder();
        const bool isLocked = IHyperspace::IsInLockedHyperspaceState(GetOwner());
        if (!isLocked)
        {
            StartFrontOrder();
        }
        // A kept jump is the front again: the walk goes on behind it.
        i = m_orderSegmentList.Begin();
        if (isLocked && i != m_orderSegmentList.End())
        {
            ++i;
        }
    }
    // Forgotten whatever the orderType, so the return place does not keep pointing at this entity.
    if (preAutoActionTarget == pTarget)
    {
        preAutoActionTarget = nullptr;
    }
}

void IOrder::OnDetachedFromEntity(Entity* pEntity)
{
    ASSERT_TEXT(pEntity == GetOwner(), L"entity == m_owner");
    m_orderSegmentList.Clear();
    // From here on PushNewOrder refuses orders, so the queue stays empty until the destructor
    // checks it.
    hasBeenDetachedFromEntity = true;
}

void IOrder::RecordPreAutoActionPosition()
{
    Entity* const pOrbitBody = IChild::GetEntityOrbitBody(GetOwner());
    // The place is stored relative to the orbit body rather than as a fixed point, so it follows
    // the body if that moves. An owner that is its own orbit body, or has none, gets no return
    // place.
    if (pOrbitBody != nullptr && pOrbitBody != GetOwner())
    {
        preAutoActionTarget = pOrbitBody;
        NoteNamedEntity();
        preAutoActionOffset =
            GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, ISpatial::GetVectorBetween(pOrbitBody, GetOwner()));
        return;
    }
    preAutoActionTarget = nullptr;
    preAutoActionOffset = GalaxyPositionOffset();
}

void IOrder::SetPreAutoActionPosition(Entity* pTarget, const GalaxyPositionOffset& offset)
{
    preAutoActionTarget = pTarget;
    NoteNamedEntity();
    preAutoActionOffset = offset;
}

GalaxyPosition IOrder::GetPreAutoActionPosition() const
{
    // Without a recorded place the unit's present position is returned, so going back means
    // staying where it is.
    if (preAutoActionTarget == nullptr)
    {
        return ISpatial::GetEntityPosition(GetOwner());
    }
    const GalaxyPosition& anchor = ISpatial::GetEntityPosition(preAutoActionTarget);
    const IMove* const pTargetMove = preAutoActionTarget->GetIMovePtr();
    Matrix33 reference = pTargetMove != nullptr ? pTargetMove->GetMoveOrientation()
                                                : ISpatial::GetEntityBasis(preAutoActionTarget).rotation;
    // Beside a ship sailing in formation, the place turns with the line from the formation's
    // centre to that ship, so it keeps its side of the formation as the formation wheels.
    const IMove::MoveSegment* const pSegment = pTargetMove != nullptr ? pTargetMove->GetCurrentMoveSegment() : nullptr;
    const Entity* const pFormation = IFormationMember::GetEntityFormation(preAutoActionTarget);
    if (pSegment != nullptr && pSegment->m_goToMovingPosition && pFormation != nullptr)
    {
        const Vector3 fromFormation = GalaxyPosition::Difference(ISpatial::GetEntityPosition(pFormation), anchor);
        // Below a distance of about 0.1 the line is too short to give a dependable direction, and
        // the plain reference stays in use.
        if (fromFormation.GetLengthSquared() > 0.01f)
        {
            reference.SetOrientation(fromFormation, reference.GetUp());
        }
    }
    return anchor.ApplyOffset(preAutoActionOffset, reference);
}

GalaxyPosition IOrder::GetPreAutoActionReturnPosition() const
{
    const Entity* const pOwnerWell = IChild::GetEntityOrbitBody(GetOwner());
    const IMove* const pMove = GetOwner()->GetIMovePtr();
    const IHyperspace* const pHyperspace = GetOwner()->GetIHyperspacePtr();
    // If the recorded place is in another gravity well, the unit cannot simply fly there, so the
    // arrival point of a jump to that well is returned instead. Should one of the interfaces or
    // wells be lacking, the recorded place itself is used.
    if (preAutoActionTarget != nullptr && preAutoActionTarget->GetIOrbitBodyPtr() != nullptr && pOwnerWell != nullptr &&
        pMove != nullptr && pHyperspace != nullptr && pMove->IsInAnotherGravityWell(preAutoActionTarget))
    {
        return pHyperspace->GetArrivalPoint(pOwnerWell, preAutoActionTarget, false,
                                            ISpatial::GetVectorBetween(pOwnerWell, GetOwner()));
    }
    return GetPreAutoActionPosition();
}

void IOrder::FastAIUpdate(float dt)
{
    const OrderSegment* const pFront = GetCurrentOrderSegment();
    IMove* const pMove = GetOwner()->GetIMovePtr();
    IMove::MoveSegment* const pMoveSegment = pMove != nullptr ? pMove->GetCurrentMoveSegment() : nullptr;
    // The change is made before the AI update, so that the update sees the segment in its new
    // form. A segment with a tolerance keeps its stop.
    if (pFront != nullptr && pMoveSegment != nullptr && pMoveSegment->m_goToPosition && !pMoveSegment->m_useTolerance &&
        CanChainMoveArbitrary(*pFront))
    {
        // The next waypoint lies ahead: the ship flies through this one without braking.
        pMoveSegment->m_goToPosition = false;
        pMoveSegment->m_goThruPosition = true;
    }
    m_OrderAI.FastUpdate(dt);
    // Looked up again after the AI update, since pFront may no longer match the queue. With no
    // targeted order left, the last direction is kept for GetLastKnownFormationDirection.
    const OrderSegment* const pWithTarget = GetFirstOrderSegmentWithTarget();
    if (pWithTarget != nullptr)
    {
        lastKnownFormationDirection = pWithTarget->formationDirection;
    }
}

void IOrder::SlowAIUpdate()
{
    m_OrderAI.SlowUpdate();
}

void IOrder::Load(Archive& archive)
{
    m_OrderAI.Load(archive);
    // Emptied first, so loading replaces the orders instead of adding to them. The loop below also
    // stops once the archive has failed, which keeps a damaged count from filling the queue. The
    // front is not started here; the AI's own state was loaded above.
    m_orderSegmentList.Clear();
    const int count = EntityReferences::ReadCount(archive, L"orderSegmentCount", EntityReferences::MAX_ENTITIES);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // Read in place: the references inside resolve to the node's own fields.
        OrderSegment& segment = m_orderSegmentList.PushBack(OrderSegment());
        archive.ReadBlock(L"orderSegment", segment);
    }
    ArchivableEntityPtr(&preAutoActionTarget).Read(L"preAutoActionTarget", archive);
    archive.ReadBlock(L"preAutoActionOffset", preAutoActionOffset);
    archive.ReadVector3(L"lastKnownFormationDirection", lastKnownFormationDirection);
}

// The count goes ahead of the segments because Load needs it to know how many to read.
void IOrder::Save(Archive& archive) const
{
    m_OrderAI.Save(archive);
    archive.WriteInt(L"orderSegmentCount", m_orderSegmentList.Size());
    for (OrderSegmentList::ConstIterator i = m_orderSegmentList.Begin(); i != m_orderSegmentList.End(); ++i)
    {
        archive.WriteBlock(L"orderSegment", *i);
    }
    ArchivableEntityPtr(&preAutoActionTarget).Write(L"preAutoActionTarget", archive);
    archive.WriteBlock(L"preAutoActionOffset", preAutoActionOffset);
    archive.WriteVector3(L"lastKnownFormationDirection", lastKnownFormationDirection);
}

// Takes in the AI state, the queued segments, the return place and the last formation direction,
// the same state that Save writes.
CheckSum IOrder::GetCheckSum() const
{
    CheckSum sum(m_OrderAI.GetCheckSum());
    for (OrderSegmentList::ConstIterator i = m_orderSegmentList.Begin(); i != m_orderSegmentList.End(); ++i)
    {
        sum += (*i).GetCheckSum();
    }
    return sum + CheckSum::FromEntity(preAutoActionTarget) + CheckSum::FromVector3(lastKnownFormationDirection) +
           preAutoActionOffset.GetCheckSum();
}

} // namespace Yarv
