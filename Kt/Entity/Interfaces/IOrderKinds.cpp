// What each kind of order does when it becomes current, how a unit's actions stop, and the move
// segments an order means: for the unit itself, for its formation's heading and for the order lines.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Kt/Entity/Support/MovementConstants.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerSystem.h"

#include <limits>
#include <vector>

namespace Yarv
{

namespace
{

// A neighbour of the retreating unit's gravity well that passes one of the planet predicates.
class RetreatPlanetTest : public IOrbitBody::WellTest
{
public:
    // The base class gets the player index out of the predicate, so both look at the well for the
    // same player. The predicate itself is kept by reference and must outlive the test;
    // FindRetreatPlanet meets this by holding its predicates as locals for the whole search.
    RetreatPlanetTest(const IsPlanetValid& predicate) : WellTest(predicate.GetPlayerIndex()), m_Predicate(predicate) {}
    bool Test(const Entity& well) const override { return well.GetIPlanetPtr() != nullptr && m_Predicate(well); }

private:
    const IsPlanetValid& m_Predicate;
};

// An entity without an owning player, or whose owner has no IPlayer part, gets false, so callers
// need no null checks of their own before asking.
bool IsPlayerAllowedWormholeTravel(const Entity* pEntity)
{
    const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(pEntity);
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr && pIPlayer->GetResearchBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel);
}

} // namespace

// Turns the segment into calls on the owner's attack, bombing, move or ability part. A request
// that fails its checks breaks out quietly: nothing is started and the caller gets no result. NONE
// has no case and trips the assert in the default branch, so only a real order may be passed in.
void IOrder::StartOrder(const OrderSegment& segment)
{
    ASSERT_TEXT(!IHyperspace::IsInLockedHyperspaceState(GetOwner()),
                L"!IHyperspace::IsInLockedHyperspaceState(m_owner)");
    Entity* const pOwner = GetOwner();
    IMove* const pMove = pOwner->GetIMovePtr();
    IAttacker* const pAttacker = pOwner->GetIAttackerPtr();
    switch (segment.m_order)
    {
        case OrderType::ATTACK:
        case OrderType::ATTACKAUTO:
        {
            // The automatic form has one more condition than the player's form: auto attack must
            // be switched on in the simulation context. An ATTACK given by hand goes through with
            // auto attack off, an ATTACKAUTO does not.
            const bool isAuto = segment.m_order == OrderType::ATTACKAUTO;
            if (pAttacker == nullptr || (isAuto && !pAttacker->IsAutoAttackEnabled(UISimulationContext::Simulation)) ||
                !pAttacker->CanAttackTarget(segment.m_target))
            {
                break;
            }
            // Automatic and player targets are set through separate calls, so whoever cancels an
            // attack must clear both, as StopEntityActions does.
            if (isAuto)
            {
                pAttacker->SetAITarget(segment.m_target);
            }
            else
            {
                pAttacker->SetUserTarget(segment.m_target);
            }
            break;
        }
        case OrderType::BOMB:
        case OrderType::BOMBAUTO:
        {
            IBombPlanet* const pBomber = pOwner->GetIBombPlanetPtr();
            const bool isAuto = segment.m_order == OrderType::BOMBAUTO;
            // A hand-given BOMB works for a bomber that has no IAttacker part. BOMBAUTO needs one,
            // because the auto attack switch that permits it is kept there.
            if (pBomber == nullptr || !IBombPlanet::CanEntityBomb(pOwner) ||
                (isAuto && (pAttacker == nullptr || !pAttacker->IsAutoAttackEnabled(UISimulationContext::Simulation))))
            {
                break;
            }
            if (pBomber->CanBombPlanet(segment.m_target, true, IsCurrentOrderAuto()))
            {
                pBomber->SetBombingTarget(segment.m_target);
            }
            break;
        }
        case OrderType::EXPLORE:
        case OrderType::ENVOYESPIONAGE:
            // The order AI's routine does the work.
            break;
        case OrderType::MOVETOLERANCE:
            StartMoveToleranceOrder(segment);
            break;
        case OrderType::MOVEARBITRARY:
        case OrderType::MOVEARBITRARYAUTO:
            if (pMove != nullptr && pMove->IsValidMoveTarget(segment.m_target))
            {
                // The order's own offset and the formation slot are added exactly as in
                // MakeMoveSegment. Change both together, or the unit will head for a different
                // point than the one its move segment describes.
                pMove->GoToTargetWithOffset(segment.m_offset + GetFormationOffset(segment), segment.m_target);
                pMove->Update();
            }
            break;
        case OrderType::USETARGETABILITY:
        case OrderType::USETARGETABILITYAUTO:
            StartUseTargetAbilityOrder(segment);
            break;
        case OrderType::DOCK:
        case OrderType::AUTODOCK:
        case OrderType::LAUNCH:
            // Squads and carriers react to the order themselves. Placeholder: the HUD rebuilds its
            // action grid here, with the HUD.
            break;
        case OrderType::FORCEHYPERSPACE:
            if (pMove != nullptr)
            {
                pMove->HyperspaceToPosition(segment.m_target, nullptr, false, true);
                pMove->Update();
            }
            break;
        case OrderType::EXITGRAVITYWELL:
            if (pMove != nullptr)
            {
                pMove->ExitGravityWell(segment.m_target, segment.m_exitGravityWellTarget);
                pMove->Update();
            }
            break;
        case OrderType::Retreat:
            // Retreating into the well the unit is already in is ignored, since it would lead
            // nowhere. The reach distance comes from the move part for this target and not from
            // the segment's own tolerance.
            if (pMove != nullptr && segment.m_target != nullptr &&
                segment.m_target != IChild::GetEntityOrbitBody(pOwner) && pMove->IsValidMoveTarget(segment.m_target))
            {
                pMove->MoveToTarget(false, segment.m_target, true, pMove->GetReachDistance(segment.m_target));
                pMove->Update();
            }
            break;
        default:
            // Reached by NONE and by any order type added without a case of its own. Types that
            // need no action here still need an empty case, as EXPLORE and DOCK have.
            ASSERT_TEXT(false, L"false");
            break;
    }
}

// Moves to within m_reachTolerance of the target. A target that can move is followed by a unit
// that is not a fleet follower, and that unit also records a place beside the target to come back
// to; in other cases the unit just goes to the target.
void IOrder::StartMoveToleranceOrder(const OrderSegment& segment)
{
    Entity* const pOwner = GetOwner();
    IMove* const pMove = pOwner->GetIMovePtr();
    Entity* const pTarget = segment.m_target;
    if (pMove == nullptr || !pMove->IsValidMoveTarget(pTarget))
    {
        return;
    }
    // A fleet keeps its followers in their slots beside the leader: they never chase a target.
    const bool isFollowing = pTarget->GetIMovePtr() != nullptr && IShipPhysics::CanEntityMove(pTarget) &&
                             !IFleetMember::IsEntityFleetFollower(pOwner);
    pMove->MoveToTarget(isFollowing, pTarget, segment.m_willAcceptCloser, segment.m_reachTolerance);
    if (isFollowing)
    {
        // The unit returns to its place beside the target once it strays after an automatic action.
        const Vector3 beside = ISpatial::GetVectorBetween(pTarget, pOwner).GetNormalized() * segment.m_reachTolerance;
        // The place is stored in the target's own frame, so it turns with the target. Kept as an
        // absolute offset, it would stay on one side of space while the target turned, and the
        // unit would no longer return to the same flank.
        const Matrix33 targetOrientation = pTarget->GetIMovePtr()->GetMoveOrientation();
        const GalaxyPositionOffset absolute(GALAXY_SPACE_ABSOLUTE, beside);
        SetPreAutoActionPosition(
            pTarget, GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, absolute.GetLocalOffset(targetOrientation)));
    }
    pMove->Update();
}

namespace
{

// Lists the instant actions for which an automatic cast gets the stricter target test. An action
// type that is not listed answers false, so a new type that acts on its target has to be added
// here to be held to the same well and range.
bool IsAutoCastTargetTestedInPlace(const IAbilityDef& def)
{
    switch (def.m_buffApplyAction.buffInstantActionType)
    {
        case BuffInstantActionType::ApplyTargettedBuffToSelf:
        case BuffInstantActionType::ApplyBuffToTarget:
        case BuffInstantActionType::ApplyBuffToTargetWithEntryVehicles:
        case BuffInstantActionType::ApplyBuffToTargetWithTravel:
        case BuffInstantActionType::ApplyBuffToTargetsInRadiusOfTargetWithTravel:
        case BuffInstantActionType::ColonizePlanet:
        case BuffInstantActionType::CreateFrigateAtTarget:
            return true;
        default:
            return false;
    }
}

} // namespace

// Only abilities that need a single target have something set here. One that needs a position
// passes through untouched, and one that needs neither must come without a target, which the
// assert checks.
void IOrder::StartUseTargetAbilityOrder(const OrderSegment& segment)
{
    const IAbilityContainer* const pContainer = GetOwner()->GetIAbilityContainerPtr();
    Entity* const pAbilityEntity = pContainer != nullptr ? pContainer->GetAbility(segment.m_abilityIndex) : nullptr;
    ASSERT_TEXT(pAbilityEntity != nullptr, L"ability != NULL");
    IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
    if (pAbility == nullptr)
    {
        return;
    }
    // The target is tested again as the order starts, because it may have changed since the order
    // was queued. If the test fails, neither the target nor the mine's buff is set, and the order
    // starts without effect.
    if (pAbility->NeedsSingleTarget())
    {
        const bool isAuto = IsCurrentOrderAuto();
        // An automatic order whose ability applies buffs to its target, colonises or creates frigates
        // must still find its target in place: in the same well and within range.
        const bool isAutoCastTarget = isAuto && IsAutoCastTargetTestedInPlace(pAbility->GetDefinition());
        if (pAbility->CanTargetEntity(segment.m_target, true, false, isAutoCastTarget, isAuto))
        {
            pAbility->SetTarget(segment.m_target);
            // A mine decloaks to move.
            Entity* const pOwner = GetOwner();
            IBuffContainer* const pBuffs = pOwner->GetIBuffContainerPtr();
            if (pOwner->GetISpaceMinePtr() != nullptr && pBuffs != nullptr)
            {
                // The mine is both source and receiver of the buff, on its owner's behalf.
                // StopEntityActions looks the buff up by this same name to remove it, so the two
                // strings must stay equal or the mine would remain decloaked.
                pBuffs->ApplyBuff(EntityDefName(L"BuffDecloakMineForMovement"), pOwner,
                                  IPlayerOwned::GetEntityPlayerOwner(pOwner), pOwner, nullptr, 0, 0.0f, 0.0f);
            }
        }
    }
    else if (!pAbility->NeedsPositionTarget())
    {
        ASSERT_TEXT(segment.m_target == nullptr, L"m_target == NULL");
    }
}

// Undoes what StartOrder may have set: both attack targets, the bombing target, the movement, the
// ability's target and a mine's decloaking buff. Each part is optional, so the function serves
// ships, squads and single fighters alike, and a null entity is ignored.
void IOrder::StopEntityActions(Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return;
    }
    if (IAttacker* const pAttacker = pEntity->GetIAttackerPtr())
    {
        pAttacker->ClearUserTarget();
        pAttacker->ClearAITarget();
    }
    if (IBombPlanet* const pBomber = pEntity->GetIBombPlanetPtr())
    {
        pBomber->ClearBombingTarget();
    }
    if (IMove* const pMove = pEntity->GetIMovePtr())
    {
        pMove->Stop();
    }
    const IAbilityContainer* const pContainer = pEntity->GetIAbilityContainerPtr();
    const IOrder* const pOrder = pEntity->GetIOrderPtr();
    if (pContainer != nullptr && pOrder != nullptr)
    {
        // The ability to clear is found through the order that is current now. Stop the actions
        // before that order leaves the list; afterwards the lookup would find the next order's
        // ability, or none, and the old ability would keep its target.
        const OrderSegment* const pFront = pOrder->GetCurrentOrderSegment();
        // A negative ability index means the order uses no ability, so the container is not asked.
        Entity* const pAbilityEntity =
            pFront != nullptr && pFront->m_abilityIndex >= 0 ? pContainer->GetAbility(pFront->m_abilityIndex) : nullptr;
        IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
        if (pAbility != nullptr && pAbility->NeedsSingleTarget())
        {
            pAbility->ClearTarget();
        }
    }
    // A space mine that stops moving hides again.
    IBuffContainer* const pBuffs = pEntity->GetISpaceMinePtr() != nullptr ? pEntity->GetIBuffContainerPtr() : nullptr;
    const EntityDefName decloak(L"BuffDecloakMineForMovement");
    if (pBuffs != nullptr && pBuffs->DoesBuffExist(decloak))
    {
        pBuffs->RemoveBuffOfType(decloak);
    }
}

// A squad's fighters attack and move through their own parts, so stopping just the squad entity
// would leave them chasing their targets. Each fighter therefore goes through the same stop as the
// owner.
void IOrder::StopCurrentActions()
{
    StopEntityActions(GetOwner());
    if (const ISquad* const pSquad = GetOwner()->GetISquadPtr())
    {
        for (EntityList::ConstIterator i = pSquad->GetFighters().Begin(); i != pSquad->GetFighters().End(); ++i)
        {
            StopEntityActions(*i);
        }
    }
}

// Gives the unit's slot in its formation as an offset in world space, worked out for the given
// segment. A unit outside a formation gets a zero vector, so callers can add the result without a
// check.
Vector3 IOrder::GetFormationOffset(const OrderSegment& segment) const
{
    const IFormationMember* const pMember = GetOwner()->GetIFormationMemberPtr();
    if (pMember == nullptr || pMember->GetFormation() == nullptr)
    {
        return Vector3();
    }
    return pMember->GetSlotWorldOffset(&segment);
}

// Describes an order as one leg inside a gravity well, without moving anything. It serves the
// order lines, the chaining test and the formation heading, which all need to know where an order
// ends before it has been carried out.
IMove::MoveSegment IOrder::MakeMoveSegment(Entity* pTarget, const OrderSegment& orderSegment) const
{
    ASSERT_TEXT(pTarget != nullptr, L"target != NULL");
    IMove::MoveSegment segment;
    segment.m_owner = orderSegment.m_owner;
    segment.m_target = pTarget;
    // For an exit order the target is the well being left and m_exitGravityWellTarget the well
    // beyond it. The target therefore becomes the hyperspace source too, and the leg is not marked
    // as a plain move to a position.
    if (orderSegment.m_order == OrderType::EXITGRAVITYWELL)
    {
        segment.m_exitGravityWell = true;
        segment.m_hyperspaceTarget = orderSegment.m_exitGravityWellTarget;
        segment.m_hyperspaceSource = pTarget;
    }
    else
    {
        segment.m_goToPosition = true;
    }
    segment.m_offset = orderSegment.m_offset + GetFormationOffset(orderSegment);
    // Tolerance is the normal case: the leg ends once the unit is near enough. Orders that name an
    // exact point, the arbitrary moves and the abilities cast on a position, switch it off below,
    // though m_tolerance keeps its value.
    segment.m_useTolerance = true;
    segment.m_tolerance = orderSegment.m_reachTolerance;
    const OrderType::Enum order = orderSegment.m_order;
    if (order == OrderType::MOVEARBITRARY || order == OrderType::MOVEARBITRARYAUTO)
    {
        segment.m_useTolerance = false;
    }
    else if (order == OrderType::USETARGETABILITY || order == OrderType::USETARGETABILITYAUTO)
    {
        const IAbilityContainer* const pContainer = GetOwner()->GetIAbilityContainerPtr();
        // The type of the order is not enough to decide here: an ability on a single target keeps
        // the tolerance, while one that needs a position must reach the point itself. Without an
        // ability the tolerance stays on.
        const Entity* const pAbilityEntity = pContainer != nullptr && orderSegment.m_abilityIndex >= 0
                                                 ? pContainer->GetAbility(orderSegment.m_abilityIndex)
                                                 : nullptr;
        ASSERT_TEXT(pAbilityEntity != nullptr, L"ability != 0");
        const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
        if (pAbility != nullptr && pAbility->NeedsPositionTarget())
        {
            segment.m_useTolerance = false;
        }
    }
    return segment;
}

// Describes the leg from startPosition to the place where the unit leaves pSource for
// pHyperspaceTarget. The start matters because the move part picks the exit point from it, so a
// caller chaining legs must pass the end of the leg before.
IMove::MoveSegment IOrder::MakeExitGravityWellSegment(Entity* pSource, Entity* pHyperspaceTarget, Entity* pOwner,
                                                      const GalaxyPosition& startPosition)
{
    ASSERT_TEXT(pHyperspaceTarget != nullptr, L"target != NULL");
    IMove::MoveSegment segment;
    segment.m_owner = pOwner;
    segment.m_exitGravityWell = true;
    segment.m_target = pSource;
    segment.m_hyperspaceSource = pSource;
    segment.m_hyperspaceTarget = pHyperspaceTarget;
    const IOrbitBody* const pSourceWell = pSource != nullptr ? pSource->GetIOrbitBodyPtr() : nullptr;
    const IMove* const pMove = pOwner != nullptr ? pOwner->GetIMovePtr() : nullptr;
    // Both conditions must hold: the wormhole has to lead to exactly this target, and the owner's
    // player must have the research. Otherwise the unit flies to an ordinary exit point, even from
    // a well that has a wormhole.
    if (pSourceWell != nullptr && pSourceWell->GetWormholeDestination() == pHyperspaceTarget &&
        IsPlayerAllowedWormholeTravel(pOwner))
    {
        // Through the wormhole the unit jumps from where it is.
        segment.m_offset = Vector3();
    }
    else if (pMove != nullptr)
    {
        // The exit point is stored relative to the source well's position, not as an absolute
        // place. An owner without a move part skips this and keeps the segment's initial offset.
        segment.m_offset = GalaxyPosition::Difference(ISpatial::GetEntityPosition(pSource),
                                                      pMove->GetExitPoint(pSource, pHyperspaceTarget, startPosition));
    }
    return segment;
}

// Describes the jump that follows an exit leg. The position is where the unit enters hyperspace,
// so BuildMoveSegmentsForOrder first moves its running position to the end of the exit leg and
// then passes it in here.
IMove::MoveSegment IOrder::MakeHyperspaceSegment(Entity* pSource, Entity* pHyperspaceTarget, Entity* pOwner,
                                                 const GalaxyPosition& position)
{
    ASSERT_TEXT(pHyperspaceTarget != nullptr, L"target != NULL");
    IMove::MoveSegment segment;
    segment.m_owner = pOwner;
    segment.m_hyperspaceToPosition = true;
    segment.m_target = pHyperspaceTarget;
    segment.m_hyperspaceTarget = pHyperspaceTarget;
    segment.m_hyperspaceSource = pSource;
    segment.m_offsetFromOrbitBodyWhenHyperspaceEntered =
        GalaxyPosition::Difference(position, ISpatial::GetEntityPosition(pSource));
    return segment;
}

// Appends the legs that lead from pFrom to the order's target. Within one well this is a single
// leg; across wells it is an exit and a jump for each well on the path. The list is not cleared,
// and runningPosition is both input and output: it must hold the start on entry and is moved on
// leg by leg.
void IOrder::BuildMoveSegmentsForOrder(Entity* pFrom, const OrderSegment& orderSegment, IMove::MoveSegmentList& out,
                                       GalaxyPosition& runningPosition) const
{
    Entity* const pOwner = GetOwner();
    if (orderSegment.m_target == nullptr || pFrom == nullptr)
    {
        return;
    }
    Entity* const pStartWell = IChild::GetEntityOrbitBody(pFrom);
    // A unit walking back to its place (beside its fleet leader, or the ship it followed) goes where
    // that ship is bound, whether or not its owner shares its movements with the unit's.
    const bool isReturning = IOrder::GetCurrentOrderType(pFrom) == OrderType::MOVEARBITRARYAUTO;
    Entity* pHop = IHyperspace::GetEntityOrbitBodyForObserver(orderSegment.m_target, pFrom, isReturning);
    // When there is no well to head for, or it is the one the unit starts in, the path leads to
    // the target itself. This keeps a target in the same well from being treated as a journey.
    if (pHop == nullptr || pHop == pStartWell)
    {
        pHop = orderSegment.m_target;
    }
    std::vector<Entity*> route;
    Galaxy* const pGalaxy = pOwner->GetGalaxy();
    // Squads, planet modules and star bases get no path. Their route stays empty, so from inside a
    // well they always take the single-leg branch below, even when the target lies in another
    // well.
    const bool isFixedInWell = pOwner->GetISquadPtr() != nullptr || pOwner->GetIPlanetModulePtr() != nullptr ||
                               pOwner->GetIStarBasePtr() != nullptr;
    Entity* const pHopWell = IChild::GetEntityOrbitBody(pHop);
    const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(pOwner);
    if (!isFixedInWell && pGalaxy != nullptr && pStartWell != nullptr && pHopWell != nullptr && pPlayer != nullptr)
    {
        PathFinder& pathFinder = pGalaxy->GetPathFinder();
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), pHopWell, pPlayer, pStartWell);
        // Units that should avoid enemy planets make the search fail instead of passing one. The
        // route then stays empty, and a unit inside a well falls back to a single leg towards the
        // target.
        params.failIfEnemyPlanetFound = IMove::ShouldAvoidEnemyPlanets(pOwner);
        pathFinder.FindPath(&route, params);
    }
    const IMove* const pFromMove = pFrom->GetIMovePtr();
    // A unit in no well is under way between two of them. Its present leg is added as it stands,
    // and since no path is sought without a start well, that leg is all this call appends.
    if (pStartWell == nullptr && pFromMove != nullptr && pFromMove->GetCurrentMoveSegment() != nullptr)
    {
        const IMove::MoveSegment& current = *pFromMove->GetCurrentMoveSegment();
        out.PushBack(current);
        runningPosition = IMove::MoveSegment::GetDestinationPosition(current, true);
    }
    // The start well is checked along with the empty route: without it, a unit between wells would
    // also get a direct leg to the target on top of the leg it is flying.
    if ((route.empty() && pStartWell != nullptr) || pHop == pStartWell)
    {
        // Only the owner's own leg counts. When pFrom is another unit, its leaving the well says
        // nothing about what the owner is doing.
        const IMove::MoveSegment* const pOwnCurrent =
            pFrom == pOwner && pFromMove != nullptr ? pFromMove->GetCurrentMoveSegment() : nullptr;
        if (pOwnCurrent != nullptr && pOwnCurrent->m_exitGravityWell)
        {
            // A unit already leaving its well keeps the same two wells, but its exit is worked out
            // anew from the running position. A plain move leg here would show it turning back to
            // the target.
            out.PushBack(MakeExitGravityWellSegment(pOwnCurrent->m_hyperspaceSource, pOwnCurrent->m_hyperspaceTarget,
                                                    pOwner, runningPosition));
        }
        else
        {
            out.PushBack(MakeMoveSegment(orderSegment.m_target, orderSegment));
        }
        return;
    }
    // Each route entry is the next well to enter, so with start A and route B, C the legs are exit
    // A to B, jump A to B, exit B to C, jump B to C. The list ends with the jump into C.
    Entity* pPrevious = pStartWell;
    for (Entity* pWell : route)
    {
        const IMove::MoveSegment exit = MakeExitGravityWellSegment(pPrevious, pWell, pOwner, runningPosition);
        out.PushBack(exit);
        // The jump starts where the exit leg ends, and the next exit starts where the jump ends.
        // Leaving out either update would measure the following leg from an old position.
        runningPosition = IMove::MoveSegment::GetDestinationPosition(exit, true);
        const IMove::MoveSegment jump = MakeHyperspaceSegment(pPrevious, pWell, pOwner, runningPosition);
        out.PushBack(jump);
        runningPosition = IMove::MoveSegment::GetDestinationPosition(jump, true);
        pPrevious = pWell;
    }
}

// The jump test comes before the order type, so the leg of an attack that crosses wells is drawn
// as hyperspace, and the same ATTACK with no jump on either side is drawn as an attack. Either
// neighbouring segment may be null, as at the ends of a line.
int IOrder::GetOrderLineKind(const OrderSegment& orderSegment, const IMove::MoveSegment* pFrom,
                             const IMove::MoveSegment* pTo) const
{
    switch (orderSegment.m_order)
    {
        case OrderType::NONE:
            return ORDER_LINE_NONE;
        default:
            break;
    }
    const bool isJumpLeg =
        (pFrom != nullptr && pFrom->m_hyperspaceToPosition) || (pTo != nullptr && pTo->m_hyperspaceToPosition);
    // An owner without a hyperspace part is never given the hyperspace line; it falls through to
    // attack or move even on a jump leg.
    if (GetOwner()->GetIHyperspacePtr() != nullptr && isJumpLeg)
    {
        return ORDER_LINE_HYPERSPACE;
    }
    switch (orderSegment.m_order)
    {
        case OrderType::ATTACK:
        case OrderType::ATTACKAUTO:
        case OrderType::BOMB:
        case OrderType::BOMBAUTO:
            return ORDER_LINE_ATTACK;
        default:
            return ORDER_LINE_MOVE;
    }
}

// Looks through the neighbouring wells in three rounds: friendly planets, then neutral ones, then
// any. The first round that finds a planet decides, so a friendly planet at 900 beats a neutral
// one at 300. Null means the unit is in no well, has no player, or has no neighbour with a
// suitable planet.
Entity* IOrder::FindRetreatPlanet() const
{
    const Entity* const pOwner = GetOwner();
    const Entity* const pWell = IChild::GetEntityOrbitBody(pOwner);
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner);
    if (pWell == nullptr || playerIndex == -1)
    {
        return nullptr;
    }
    const IsPlanetFriendly friendly(playerIndex);
    const IsPlanetNeutral neutral(playerIndex);
    const IsPlanetAny any(playerIndex);
    const IsPlanetValid* const passes[] = {&friendly, &neutral, &any};
    const IHyperspace* const pHyperspace = pOwner->GetIHyperspacePtr();
    for (const IsPlanetValid* pPredicate : passes)
    {
        EntityList candidates;
        pWell->GetIOrbitBodyPtr()->CollectNeighbours(candidates, RetreatPlanetTest(*pPredicate));
        Entity* pBest = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (EntityList::ConstIterator i = candidates.Begin(); i != candidates.End(); ++i)
        {
            // Distance is measured to where the unit would come out of hyperspace, which depends
            // on the side of the well it is on now. Without a hyperspace part the planet's own
            // position stands in for the arrival point.
            const GalaxyPosition arrival =
                pHyperspace != nullptr
                    ? pHyperspace->GetArrivalPoint(pWell, *i, false, ISpatial::GetVectorBetween(pWell, pOwner))
                    : ISpatial::GetEntityPosition(*i);
            const float distance = ISpatial::GetDistanceToPosition(pOwner, arrival, false);
            // The comparison is strict, so of two equally near planets the one listed first is
            // kept.
            if (distance < bestDistance)
            {
                bestDistance = distance;
                pBest = *i;
            }
        }
        if (pBest != nullptr)
        {
            return pBest;
        }
    }
    return nullptr;
}

// Tells whether a move may run into the next one without stopping. Both orders must be
// MOVEARBITRARY given by hand; the automatic variant does not qualify on either side, nor does an
// order without a target.
bool IOrder::CanChainMoveArbitrary(const OrderSegment& front) const
{
    const OrderSegment* const pNext = GetNextOrderSegment();
    if (front.m_order != OrderType::MOVEARBITRARY || pNext == nullptr || pNext->m_order != OrderType::MOVEARBITRARY ||
        front.m_target == nullptr || pNext->m_target == nullptr)
    {
        return false;
    }
    // A squad has no engines of its own: its leading fighter's brakes and turns decide.
    const ISquad* const pSquad = GetOwner()->GetISquadPtr();
    const Entity* const pMover = pSquad != nullptr ? pSquad->GetLeadFighter() : GetOwner();
    const IShipPhysics* const pPhysics = pMover != nullptr ? pMover->GetIShipPhysicsPtr() : nullptr;
    if (pPhysics == nullptr)
    {
        return false;
    }
    const GalaxyPosition first =
        IMove::MoveSegment::GetDestinationPosition(MakeMoveSegment(front.m_target, front), false);
    const GalaxyPosition second =
        IMove::MoveSegment::GetDestinationPosition(MakeMoveSegment(pNext->m_target, *pNext), false);
    const Vector3 between = GalaxyPosition::Difference(first, second);
    const float distance = between.GetLength();
    // The second point must lie beyond both the braking distance and the turning circle. With 400
    // between the points, a stopping distance of 300 and a turn radius of 500, the answer is no,
    // because the ship could not turn onto the second leg in time.
    if (distance < pPhysics->GetCurrentStoppingDistance() || distance < pPhysics->GetTurnRadius())
    {
        return false;
    }
    // The direction tested is from the first point to the second, not from the unit to either. The
    // unit must already face roughly along the coming leg, so a sharp corner is not cut.
    return ISpatial::IsFacingDirection(GetOwner(), between, MovementConstants::CHAIN_WAYPOINT_ANGLE);
}

// Returns a copy with formationDirection filled in and leaves the given segment as it was. A
// leader or lone unit faces along its leg; a segment without a target comes back unchanged, since
// it has no end to face.
IOrder::OrderSegment IOrder::FixFormationDirection(const OrderSegment& segment, const OrderSegment* pPreviousLeg) const
{
    OrderSegment fixed = segment;
    if (fixed.m_target == nullptr)
    {
        return fixed;
    }
    const Entity* const pLeader = IFormationMember::GetEntityFormationLeader(GetOwner());
    if (pLeader != nullptr && pLeader != GetOwner())
    {
        // A follower faces where its formation faces.
        const IOrder* const pLeaderOrder = pLeader->GetIOrderPtr();
        const OrderSegment* const pLeaderLeg =
            pLeaderOrder != nullptr ? pLeaderOrder->GetLastOrderSegmentWithTarget() : nullptr;
        // The heading comes from the last of the leader's orders that has a target, which is where
        // the formation will end up. If the leader has no such order, the way it faces now is
        // used.
        fixed.formationDirection = pLeaderLeg != nullptr ? pLeaderLeg->formationDirection
                                                         : ISpatial::GetEntityBasis(pLeader).rotation.GetForward();
        return fixed;
    }
    // When orders are queued, the leg starts where the previous one ends and not where the unit is
    // now. Measured from the unit, the second of two waypoints would get a heading that cuts
    // across the first.
    const GalaxyPosition start =
        pPreviousLeg != nullptr && pPreviousLeg->m_target != nullptr
            ? IMove::MoveSegment::GetDestinationPosition(MakeMoveSegment(pPreviousLeg->m_target, *pPreviousLeg), false)
            : ISpatial::GetEntityPosition(GetOwner());
    const GalaxyPosition end =
        IMove::MoveSegment::GetDestinationPosition(MakeMoveSegment(fixed.m_target, fixed), false);
    if (fixed.m_order == OrderType::EXITGRAVITYWELL)
    {
        fixed.formationDirection =
            -GalaxyPosition::Difference(end, ISpatial::GetEntityPosition(fixed.m_exitGravityWellTarget))
                 .GetNormalized();
    }
    else
    {
        fixed.formationDirection = GalaxyPosition::Difference(start, end).GetNormalized();
    }
    // A normalised direction has a squared length of 1, so a value this small means the leg gave
    // no direction, as when it starts and ends at one point. The unit then keeps the way it faces,
    // and later code can rely on a usable heading.
    if (fixed.formationDirection.GetLengthSquared() <= 0.01f)
    {
        fixed.formationDirection = ISpatial::GetEntityBasis(GetOwner()).rotation.GetForward();
    }
    ASSERT_TEXT(fixed.formationDirection.GetLengthSquared() > 0.01f,
                L"fixedOrderSegment.formationDirection.GetLengthSquared() > 0.01f");
    return fixed;
}

// Adds one line for each queued order, then the mission, the current order's ability and the auto
// attack range where the unit has them. Earlier lines in the list are kept, and one 256-character
// buffer is refilled for each line.
void IOrder::GetDebugText(DebugTextLines& lines) const
{
    FixedString<256> line;
    for (OrderSegmentList::ConstIterator i = m_orderSegmentList.Begin(); i != m_orderSegmentList.End(); ++i)
    {
        const wchar_t* const pName = OrderType::ToString((*i).m_order);
        // Order types without a name print as an empty string, because a null pointer must not
        // reach the %s.
        String::Format(StringBuffer(line.GetText(), line.BUFFER_SIZE), L"Order: %s", pName != nullptr ? pName : L"");
        lines.PushBack(line);
    }
    if (const Entity* const pMission = IMissionRosterMember::GetMissionOf(GetOwner()))
    {
        const IMission& mission = *pMission->GetIMissionPtr();
        const Entity* const pTarget = mission.GetTarget();
        String::Format(StringBuffer(line.GetText(), line.BUFFER_SIZE), L"ID: %d Mission Type: %s Mission Target:%s",
                       pMission->GetEntityID(), MissionType::ToString(mission.GetMissionType()),
                       pTarget != nullptr ? pTarget->GetDebugName().GetText() : L"None");
        lines.PushBack(line);
    }
    const EntityDefName ability = GetCurrentOrderAbilityDefName();
    // An empty definition name means the current order uses no ability, and the line is left out.
    if (ability.GetText()[0] != L'\0')
    {
        String::Format(StringBuffer(line.GetText(), line.BUFFER_SIZE), L"Ability Type: %s", ability.GetText());
        lines.PushBack(line);
    }
    if (const IAttacker* const pAttacker = GetOwner()->GetIAttackerPtr())
    {
        const wchar_t* const pRange =
            AutoAttackRange::ToString(pAttacker->GetAutoAttackRange(UISimulationContext::Simulation));
        String::Format(StringBuffer(line.GetText(), line.BUFFER_SIZE), L"AutoAttackRange: %s",
                       pRange != nullptr ? pRange : L"");
        lines.PushBack(line);
    }
}

} // namespace Yarv
