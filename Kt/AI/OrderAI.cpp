/*
 * Drives one unit along its current order and lets it give itself automatic ones. FastUpdate moves
 * the unit, fires its weapons and advances the routine that GetRoutine picks for the current order
 * type, while SlowUpdate decides whether to cast, attack, bomb, escort, walk back or turn. The two
 * passes meet in the unit's IOrder: a decision does not call a routine, it pushes an order whose
 * routine a later FastUpdate finds by type. CanAct gates both passes. A squad's own fighters hold
 * further routines, which are started and finished together with the unit's.
 */
#include "Kt/AI/OrderAI.h"

#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IAutoRotate.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpaceMine.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Galaxy/GalaxyBasis.h"

#include <limits>

namespace Yarv
{

namespace
{

// How far an idle unit may drift from where it was left, in its own radii, before it walks back.
constexpr float IDLE_LEASH_RADII = 4.0f;

// A squad's order is carried out by its fighters, each through its own routines.
template <typename Visit>
void ForEachOrderAISquadFighter(const Entity* pUnit, Visit visit)
{
    // A null unit or one that is not a squad visits nothing, so callers pass m_pUnit without
    // testing it first.
    const ISquad* const pSquad = pUnit != nullptr ? pUnit->GetISquadPtr() : nullptr;
    if (pSquad == nullptr)
    {
        return;
    }
    // The loop walks a local list, so a visit that changes the squad's own list does not disturb
    // the iteration. The fighters themselves must outlive the loop.
    const EntityList fighters = pSquad->GetFighters();
    for (EntityList::ConstIterator i = fighters.Begin(); i != fighters.End(); ++i)
    {
        if (IFighter* const pFighter = (*i)->GetIFighterPtr())
        {
            visit(pFighter->GetRoutineSet());
        }
    }
}

} // namespace

// Every routine gets the same unit pointer, and none is started here. Some methods tolerate a null
// unit, but FastUpdate and SlowUpdate use it untested, so it has to be set before either runs.
OrderAI::OrderAI(Entity* pUnit)
    : m_pUnit(pUnit), m_AttackRoutine(pUnit), m_BombRoutine(pUnit), m_ExploreRoutine(pUnit), m_MoveRoutine(pUnit),
      m_AbilityRoutine(pUnit), m_FighterAttackRoutine(pUnit), m_EspionageRoutine(pUnit)
{
}

// Several order types share one routine object, so a change from MOVETOLERANCE to Retreat stays on
// m_MoveRoutine, and whatever the earlier order left in it is still there unless it is finished
// and started again. The pointer leads to a member and must not be deleted or kept beyond this
// object.
Routine* OrderAI::GetRoutine(OrderType::Enum orderType)
{
    switch (orderType)
    {
        // With no routine, FastUpdate stops before its IsDone test, so these orders are not
        // completed from here.
        case OrderType::NONE:
        case OrderType::DOCK:
        case OrderType::AUTODOCK:
        case OrderType::LAUNCH:
            return nullptr;
        case OrderType::ATTACK:
        case OrderType::ATTACKAUTO:
        {
            const IAttacker* const pAttacker = m_pUnit != nullptr ? m_pUnit->GetIAttackerPtr() : nullptr;
            const IAttackerDefinition* const pDefinition =
                pAttacker != nullptr ? pAttacker->GetAttackerDefinition() : nullptr;
            // The definition alone chooses between the two attack routines. A unit without an
            // attacker or a definition falls through to the ordinary one.
            if (pDefinition != nullptr && pDefinition->usesFighterAttack)
            {
                return &m_FighterAttackRoutine;
            }
            return &m_AttackRoutine;
        }
        case OrderType::BOMB:
        case OrderType::BOMBAUTO:
            return &m_BombRoutine;
        case OrderType::EXPLORE:
            return &m_ExploreRoutine;
        case OrderType::MOVETOLERANCE:
        case OrderType::MOVEARBITRARY:
        case OrderType::MOVEARBITRARYAUTO:
        case OrderType::FORCEHYPERSPACE:
        case OrderType::EXITGRAVITYWELL:
        case OrderType::Retreat:
            return &m_MoveRoutine;
        case OrderType::USETARGETABILITY:
        case OrderType::USETARGETABILITYAUTO:
            return &m_AbilityRoutine;
        case OrderType::ENVOYESPIONAGE:
            return &m_EspionageRoutine;
        // A new order type needs its own case. Otherwise it asserts and then counts as an order
        // without a routine, which FastUpdate neither advances nor completes.
        default:
            ASSERT_TEXT(false, L"false");
            return nullptr;
    }
}

// Channelling and a locked hyperspace state refuse both modes, and so does any inactive reason
// other than DISABLED. The modes differ just for DISABLED: the loose one says yes, the strict one
// only while the current order uses a target ability.
bool OrderAI::CanAct(bool isStrict) const
{
    const IBuffContainer* pBuffs = m_pUnit != nullptr ? m_pUnit->GetIBuffContainerPtr() : nullptr;
    if (pBuffs != nullptr && pBuffs->HasChannellingBuff())
    {
        return false;
    }
    if (IHyperspace::IsInLockedHyperspaceState(m_pUnit))
    {
        return false;
    }
    // A structure acts once built; one its buffs switch off still acts, but strictly only to use
    // an ability.
    const IBuildOverTime* const pBuild = m_pUnit != nullptr ? m_pUnit->GetIBuildOverTimePtr() : nullptr;
    // A unit without a build component counts as active, so ships pass here with the loose and the
    // strict test alike.
    const IBuildOverTime::InactiveReason reason =
        pBuild != nullptr ? pBuild->GetInactiveReason() : IBuildOverTime::ACTIVE;
    if (reason == IBuildOverTime::ACTIVE)
    {
        return true;
    }
    if (reason != IBuildOverTime::DISABLED)
    {
        return false;
    }
    if (!isStrict)
    {
        return true;
    }
    // m_pUnit needs no null test here, because a reason other than ACTIVE can only have come from
    // its build component.
    const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    const OrderType::Enum current = pOrder != nullptr ? pOrder->GetCurrentOrderType() : OrderType::NONE;
    return current == OrderType::USETARGETABILITY || current == OrderType::USETARGETABILITYAUTO;
}

// FastUpdate and UpdateDecisions both ask this, with opposite sense, so that a unit's attacker is
// updated in one of the two passes and not in both. A change to the test moves target picking from
// one pass to the other.
bool OrderAI::IsFastTargetPicker(const Entity* pUnit)
{
    const IAttacker* const pAttacker = pUnit != nullptr ? pUnit->GetIAttackerPtr() : nullptr;
    if (pAttacker == nullptr || !pAttacker->CanFireAtFighters())
    {
        return false;
    }
    return CombatRules::IsFrigateOfRole(pUnit, FrigateRoleType::AntiFighter) ||
           IPlanetModule::IsEntityOfRoleType(pUnit, PlanetModuleRoleType::HANGARDEFENSE);
}

// The order of steps matters: movement first, then target picking and firing, then the order's
// routine. A unit without orders still moves and fires.
void OrderAI::FastUpdate(float dt)
{
    // Movement comes before the CanAct test, so a unit that is channelling or switched off still
    // has its motion updated.
    if (IMove* const pMove = m_pUnit->GetIMovePtr())
    {
        pMove->Update();
    }
    if (!CanAct(true))
    {
        return;
    }
    if (IAttacker* const pAttacker = m_pUnit->GetIAttackerPtr())
    {
        // The weapon facts that the update's own firing leaves standing serve this firing: nothing
        // runs between the two.
        std::optional<IWeapon::OwnerFacts> weaponFacts;
        // For other units the facts stay empty when they reach FireAtBankTargets, since their
        // targets are picked in UpdateDecisions.
        if (IsFastTargetPicker(m_pUnit))
        {
            pAttacker->Update(weaponFacts);
        }
        pAttacker->FireAtBankTargets(weaponFacts);
    }
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    if (pOrder == nullptr)
    {
        return;
    }
    Routine* const pRoutine = GetRoutine(pOrder->GetCurrentOrderType());
    if (pRoutine == nullptr)
    {
        return;
    }
    // The test precedes Update, so a routine that finishes during one fast update has its order
    // completed in the next. The return is needed because pRoutine belongs to the order just
    // completed; the following order's routine gets its first Update one pass later.
    if (pRoutine->IsDone())
    {
        pOrder->CompleteCurrentOrder();
        return;
    }
    pRoutine->Update(dt);
}

void OrderAI::SlowUpdate()
{
    // A unit without an orbit body takes no decisions at all, while FastUpdate still runs its
    // order.
    if (IChild::GetEntityOrbitBody(m_pUnit) == nullptr)
    {
        return;
    }
    if (CanAct(true))
    {
        UpdateDecisions();
        return;
    }
    // If the strict test failed and the loose one passes, the unit is DISABLED and not on a target
    // ability order. Such a unit may only cast: with order NONE it auto-casts here, and once
    // USETARGETABILITYAUTO is current the strict test passes and UpdateDecisions runs instead.
    const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    // A unit busy with a duty (a cargo ship) casts nothing of its own.
    if (CanAct(false) && !ICargoShip::IsEntityCargoShip(m_pUnit) &&
        (pOrder == nullptr || pOrder->GetCurrentOrderType() != OrderType::AUTODOCK))
    {
        UpdateAutoCast();
        UpdatePassiveAutoCast();
    }
}

// Reads the current order to find the routine, so the new order must already be in place when this
// is called.
void OrderAI::StartCurrentRoutine()
{
    const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    Routine* const pRoutine = pOrder != nullptr ? GetRoutine(pOrder->GetCurrentOrderType()) : nullptr;
    if (pRoutine != nullptr)
    {
        pRoutine->Start();
    }
    // Stands outside the test above, so the fighters start even for orders such as DOCK or LAUNCH,
    // for which the squad itself has no routine.
    ForEachOrderAISquadFighter(m_pUnit, [](FighterRoutineSet& routines) { routines.Start(); });
}

// Finishes every routine without looking at the order, so it works even if the current order has
// already changed. Each Finish must therefore cope with a routine that was not running.
void OrderAI::FinishAllRoutines()
{
    m_AttackRoutine.Finish();
    m_BombRoutine.Finish();
    m_ExploreRoutine.Finish();
    m_MoveRoutine.Finish();
    m_AbilityRoutine.Finish();
    m_FighterAttackRoutine.Finish();
    m_EspionageRoutine.Finish();
    // CanAct refuses while a channelling buff is present, so one left in place would hold up the
    // routine of the next order.
    if (IBuffContainer* pBuffs = m_pUnit != nullptr ? m_pUnit->GetIBuffContainerPtr() : nullptr)
    {
        pBuffs->InterruptChannelling();
    }
    ForEachOrderAISquadFighter(m_pUnit, [](FighterRoutineSet& routines) { routines.FinishAll(); });
}

// The routines must be read in exactly the sequence in which Save writes them. The fighters'
// routine sets are not part of this data.
void OrderAI::Load(Archive& archive)
{
    m_AttackRoutine.Load(archive);
    m_BombRoutine.Load(archive);
    m_ExploreRoutine.Load(archive);
    m_MoveRoutine.Load(archive);
    m_AbilityRoutine.Load(archive);
    m_FighterAttackRoutine.Load(archive);
    m_EspionageRoutine.Load(archive);
}

// A new routine member has to be added here, at the same place in Load, and also in GetCheckSum
// and FinishAllRoutines.
void OrderAI::Save(Archive& archive) const
{
    m_AttackRoutine.Save(archive);
    m_BombRoutine.Save(archive);
    m_ExploreRoutine.Save(archive);
    m_MoveRoutine.Save(archive);
    m_AbilityRoutine.Save(archive);
    m_FighterAttackRoutine.Save(archive);
    m_EspionageRoutine.Save(archive);
}

// Adds up the routines' checksums through CheckSum and returns the raw bits, so a difference in
// the sum shows that some routine differs but not which one.
uint32_t OrderAI::GetCheckSum() const
{
    return (CheckSum(m_AttackRoutine.GetCheckSum()) + CheckSum(m_BombRoutine.GetCheckSum()) +
            CheckSum(m_ExploreRoutine.GetCheckSum()) + CheckSum(m_MoveRoutine.GetCheckSum()) +
            CheckSum(m_AbilityRoutine.GetCheckSum()) + CheckSum(m_FighterAttackRoutine.GetCheckSum()) +
            CheckSum(m_EspionageRoutine.GetCheckSum()))
        .GetBits();
}

// Targets are picked before UpdateAutoAttack and UpdateEscort read them, and casting comes before
// attacking, so that an ability order that has become current limits UpdateAutoAttack to
// retargeting.
void OrderAI::UpdateDecisions()
{
    const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    // A cargo ship is busy with its duty and runs only the idle facing.
    const bool isBusy = ICargoShip::IsEntityCargoShip(m_pUnit);
    const bool isAutoDocking = pOrder != nullptr && pOrder->GetCurrentOrderType() == OrderType::AUTODOCK;
    // Squads are looked after even while the unit is auto-docking; only the steps of the next
    // block are held back then.
    if (!isBusy)
    {
        UpdateSquads();
    }
    if (!isBusy && !isAutoDocking)
    {
        UpdateAbilityLevels();
        IAttacker* const pAttacker = m_pUnit->GetIAttackerPtr();
        // Fast target pickers have had their attacker updated in FastUpdate already.
        if (pAttacker != nullptr && !IsFastTargetPicker(m_pUnit))
        {
            pAttacker->Update();
        }
        UpdateAutoCast();
        UpdatePassiveAutoCast();
        UpdateAutoAttack();
        UpdateEscort();
        UpdateLeash();
        UpdateMine();
    }
    UpdateIdleFacing();
}

// Handles the unit in two roles: first as a carrier that sends its squads out again, then as a
// squad whose carrier is gone. A unit that is neither passes through unchanged.
void OrderAI::UpdateSquads()
{
    ISquadOwner* const pCarrier = m_pUnit->GetISquadOwnerPtr();
    // RecallSquadsBeforeJump is the last operand, so it is called only for a unit that can have
    // squads, can move and has a hyperspace component. When it returns true, the relaunch below is
    // skipped.
    if (ISquadOwner::CanEntityHaveSquads(m_pUnit) && pCarrier != nullptr && IShipPhysics::CanEntityMove(m_pUnit) &&
        m_pUnit->GetIHyperspacePtr() != nullptr && !pCarrier->RecallSquadsBeforeJump())
    {
        // Squads docked for a jump go out again once the carrier fights where it stands.
        const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
        const Entity* const pTarget = pOrder != nullptr ? pOrder->GetLastOrderTarget() : nullptr;
        // No target, or one around the same orbit body, means the carrier stays where it is. With
        // a target elsewhere the squads remain docked.
        if (pTarget == nullptr || IChild::GetEntityOrbitBody(pTarget) == IChild::GetEntityOrbitBody(m_pUnit))
        {
            const EntityList& squads = pCarrier->GetAllSquads();
            for (EntityList::ConstIterator i = squads.Begin(); i != squads.End(); ++i)
            {
                IOrder* const pSquadOrder = (*i)->GetIOrderPtr();
                // Only squads on AUTODOCK go out again. One that was given DOCK stays in, as that
                // order is not the automatic one.
                if (pSquadOrder != nullptr && pSquadOrder->GetCurrentOrderType() == OrderType::AUTODOCK)
                {
                    pSquadOrder->PushLaunchOrder(IOrder::Clear);
                }
            }
        }
    }
    // A squad told to dock at a carrier that is no more would wait in its hangar forever.
    const ISquad* const pSquad = m_pUnit->GetISquadPtr();
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    if (pSquad != nullptr && pOrder != nullptr && pOrder->GetCurrentOrderType() == OrderType::DOCK &&
        (pSquad->GetOwner() == nullptr || IDamage::IsEntityDead(pSquad->GetOwner())))
    {
        pOrder->PushLaunchOrder(IOrder::Clear);
    }
}

// Does nothing for a unit that is not a capital ship or has no owning player.
void OrderAI::UpdateAbilityLevels()
{
    ICapitalShip* const pShip = m_pUnit->GetICapitalShipPtr();
    const Entity* const pPlayerEntity = IPlayerOwned::GetEntityPlayerOwner(m_pUnit);
    const IPlayer* const pPlayer = pPlayerEntity != nullptr ? pPlayerEntity->GetIPlayerPtr() : nullptr;
    if (pShip == nullptr || pPlayer == nullptr)
    {
        return;
    }
    const bool isAIControlled = PlayerAI::IsUnitAIControlActiveFor(m_pUnit);
    // AI control spends points whatever the ship's own setting says. The argument is true only
    // when the setting alone is the reason: with AI control and the setting both on, false is
    // passed.
    if (isAIControlled || pShip->IsAutoSpendAbilityPointsEnabled())
    {
        pShip->SpendAbilityPointAutomatically(!isAIControlled);
    }
}

// The entity must have an ability component and a definition, since both are used untested. The
// two auto-cast methods test the component before they call this.
void OrderAI::PushAutoCastOrder(IOrder& orders, const Entity& abilityEntity, Entity* pTarget, const Vector3& position)
{
    // The search names the owner as the target of a self-cast; the order of an ability that takes
    // neither a target nor a position carries none.
    const IAbility& ability = *abilityEntity.GetIAbilityPtr();
    Entity* const pOrderTarget = ability.NeedsSingleTarget() || ability.NeedsPositionTarget() ? pTarget : nullptr;
    orders.PushUseTargetAbilityAutoOrder(position, abilityEntity.GetEntityDef()->GetName(), pOrderTarget,
                                         IOrder::ClearAndLeaveFormation);
}

void OrderAI::UpdateAutoCast()
{
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    const IAbilityContainer* const pAbilities = m_pUnit->GetIAbilityContainerPtr();
    // A current order that names an ability blocks a new cast, so neither a cast the unit chose
    // nor one it was told to make is replaced halfway. A unit without an owner (-1) casts nothing.
    if (pAbilities == nullptr || pOrder == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(m_pUnit) == -1 ||
        pOrder->GetCurrentOrderAbilityDefName().GetText()[0] != L'\0')
    {
        return;
    }
    // Has one place per ability slot, so count cannot run past the end even when every slot is
    // castable.
    Entity* castable[IAbilityContainer::GetNumAbilities()] = {};
    int count = 0;
    for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
    {
        Entity* const pAbilityEntity = pAbilities->GetAbility(slot);
        const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
        if (pAbility != nullptr && pAbility->IsAutoCastEnabled(UISimulationContext::Simulation) &&
            pAbility->CanUseAbility(false, false, UISimulationContext::Simulation))
        {
            castable[count++] = pAbilityEntity;
        }
    }
    if (count == 0)
    {
        return;
    }
    // Picks one castable ability evenly: with three of them, a draw of 0.5 gives 1.5 and so index
    // 1. The next line keeps a draw of 1.0, which would give 3, at the last index 2. The number
    // comes from the simulation's stream, so drawing more or fewer times would shift every later
    // result taken from it.
    int drawn = static_cast<int>(CombatRules::GetSimulationStream().GetUnitFloat() * static_cast<float>(count));
    drawn = drawn < count - 1 ? drawn : count - 1;
    Entity* const pAbilityEntity = castable[drawn];
    Entity* pTarget = nullptr;
    const float far = std::numeric_limits<float>::max();
    Vector3 position(far, far, far);
    // Only the drawn ability is searched for a target. If it finds none, the others are not tried
    // until the next call makes a new draw.
    const int status = pAbilityEntity->GetIAbilityPtr()->GetAutoCastTarget(pTarget, position, false);
    if (IAbility::IsAutoCastSuccess(status))
    {
        PushAutoCastOrder(*pOrder, *pAbilityEntity, pTarget, position);
    }
}

void OrderAI::UpdatePassiveAutoCast()
{
    // A passive ability offers its buff by itself at every ability update; while the buff holds and
    // the search finds nothing better to do with it, the unit uses it once more through its queue.
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    const IAbilityContainer* const pAbilities = m_pUnit->GetIAbilityContainerPtr();
    if (pAbilities == nullptr || pOrder == nullptr)
    {
        return;
    }
    // Unlike UpdateAutoCast there is no draw and no stop after the first: each slot is looked at,
    // and more than one may push an order in a single call.
    for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
    {
        Entity* const pAbilityEntity = pAbilities->GetAbility(slot);
        const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
        if (pAbility == nullptr || !pAbility->IsAutoCastEnabled(UISimulationContext::Simulation) ||
            !pAbility->IsPassiveBuffActive())
        {
            continue;
        }
        Entity* pTarget = nullptr;
        const float far = std::numeric_limits<float>::max();
        Vector3 position(far, far, far);
        const int status = pAbility->GetAutoCastTarget(pTarget, position, true);
        const EntityDefName& name = pAbilityEntity->GetEntityDef()->GetName();
        // The name test keeps an ability from being pushed again while its own order is current.
        // The target and position passed on are what the unsuccessful search left in them, which
        // is null and the far position if it wrote neither.
        if (!IAbility::IsAutoCastSuccess(status) && pOrder->GetCurrentOrderAbilityDefName() != name)
        {
            PushAutoCastOrder(*pOrder, *pAbilityEntity, pTarget, position);
        }
    }
}

// Decides between bombing and fighting by kind of unit. A capital ship bombs unless it has a
// combat target other than a scout, so a lone scout does not keep it from the planet. A frigate
// bombs only in the Siege role, whatever its target.
bool OrderAI::ShouldAutoBomb() const
{
    const IBombPlanet* const pBomber = m_pUnit->GetIBombPlanetPtr();
    if (pBomber == nullptr || !IBombPlanet::CanEntityBomb(m_pUnit))
    {
        return false;
    }
    if (m_pUnit->GetICapitalShipPtr() != nullptr)
    {
        const IAttacker* const pAttacker = m_pUnit->GetIAttackerPtr();
        const Entity* const pTarget = pAttacker != nullptr ? pAttacker->GetCurrentTarget() : nullptr;
        if (pTarget != nullptr && IAttacker::IsCombatTarget(pTarget) &&
            !CombatRules::IsFrigateOfRole(pTarget, FrigateRoleType::Scout))
        {
            return false;
        }
    }
    else if (m_pUnit->GetIFrigatePtr() != nullptr)
    {
        if (!CombatRules::IsFrigateOfRole(m_pUnit, FrigateRoleType::Siege))
        {
            return false;
        }
    }
    else
    {
        // A bomber is expected to be a capital ship or a frigate; another kind needs a branch of
        // its own above.
        ASSERT_TEXT(false, L"false");
        return false;
    }
    // The planet asked about is the body the unit orbits now, the same one UpdateAutoAttack then
    // names in the bomb order.
    return pBomber->CanBombPlanet(IChild::GetEntityOrbitBody(m_pUnit), true, false);
}

void OrderAI::UpdateAutoAttack()
{
    IAttacker* const pAttacker = m_pUnit->GetIAttackerPtr();
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    if (pAttacker == nullptr || pOrder == nullptr || !pAttacker->IsAutoAttackEnabled(UISimulationContext::Simulation))
    {
        return;
    }
    const OrderType::Enum current = pOrder->GetCurrentOrderType();
    // True for an order that is not automatic and for an automatic ability use; neither may be
    // replaced by bombing or a fresh attack. With no order, or another automatic one, the unit is
    // free to choose.
    const bool isOnlyRetargeting =
        current != OrderType::NONE && (!OrderType::IsAutomatic(current) || current == OrderType::USETARGETABILITYAUTO);
    if (!isOnlyRetargeting)
    {
        // Bombing goes before attacking. The return also covers a unit already on BOMBAUTO, which
        // would otherwise be switched to attacking its current target.
        if (ShouldAutoBomb())
        {
            if (current != OrderType::BOMBAUTO)
            {
                pOrder->PushBombAutoOrder(IChild::GetEntityOrbitBody(m_pUnit), IOrder::Clear, false);
            }
            return;
        }
        Entity* const pTarget = pAttacker->GetCurrentTarget();
        if (current != OrderType::ATTACKAUTO && pTarget != nullptr)
        {
            pOrder->PushAttackAutoOrder(pTarget, IOrder::Clear, false);
            return;
        }
    }
    const IOrder::OrderSegment* const pSegment = pOrder->GetCurrentOrderSegment();
    Entity* const pTarget = pAttacker->GetCurrentTarget();
    // Follows the attacker when it has changed its mind: ordered onto one target while it now
    // picks another, the unit gets a new order for the second. The count must be 1 because the
    // push clears the queue and would lose the orders waiting behind. The type test comes first,
    // so pSegment is not read for a unit without orders.
    if (pOrder->GetCurrentOrderType() == OrderType::ATTACKAUTO && pOrder->GetOrderCount() == 1 &&
        pSegment->m_target != nullptr && pTarget != nullptr && pTarget != pSegment->m_target)
    {
        pOrder->PushAttackAutoOrder(pTarget, IOrder::Clear, false);
    }
}

// Lets an armed unit that follows another join its fight. It applies only to a MOVETOLERANCE order
// whose move segment follows a target; that target is the leader.
void OrderAI::UpdateEscort()
{
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    const IMove* const pMove = m_pUnit->GetIMovePtr();
    const IWeaponOwner* const pWeapons = m_pUnit->GetIWeaponOwnerPtr();
    const IAttacker* const pAttacker = m_pUnit->GetIAttackerPtr();
    if (pOrder == nullptr || pMove == nullptr || pWeapons == nullptr || pWeapons->GetNumWeapons() == 0 ||
        pAttacker == nullptr || pOrder->GetCurrentOrderType() != OrderType::MOVETOLERANCE)
    {
        return;
    }
    const IMove::MoveSegment* const pSegment = pMove->GetCurrentMoveSegment();
    Entity* const pLeader = pSegment != nullptr && pSegment->m_follow ? pSegment->m_target : nullptr;
    // The follower must be nearer than the local area range; at exactly that distance it keeps
    // following.
    if (pLeader == nullptr ||
        ISpatial::GetDistance(m_pUnit, pLeader) >= AutoAttackRange::GetDistance(AutoAttackRange::LocalArea))
    {
        return;
    }
    const IAttacker* const pLeaderAttacker = pLeader->GetIAttackerPtr();
    const IDamage* const pLeaderDamage = pLeader->GetIDamagePtr();
    // Recent damage is enough, so a leader that is shot at without being in combat itself also
    // calls its escort.
    const bool isLeaderFighting = (pLeaderAttacker != nullptr && pLeaderAttacker->IsInCombat()) ||
                                  (pLeaderDamage != nullptr && pLeaderDamage->WasDamagedRecently());
    if (!isLeaderFighting)
    {
        return;
    }
    const IBombPlanet* const pLeaderBomber = pLeader->GetIBombPlanetPtr();
    // A bombing leader is joined in bombing only if this unit can bomb too. Otherwise the code
    // goes on to look for something to attack.
    if (pLeaderBomber != nullptr && IBombPlanet::CanEntityBomb(pLeader) && pLeaderBomber->IsBombing() &&
        IBombPlanet::CanEntityBomb(m_pUnit))
    {
        pOrder->PushBombAutoOrder(pLeaderBomber->GetBombTarget(), IOrder::ClearAndLeaveFormation, true);
        return;
    }
    if (pLeaderAttacker == nullptr)
    {
        return;
    }
    // The leader's target is preferred so that the escort fires at the same enemy; the unit's own
    // target serves only when the leader has none.
    Entity* pTarget = pLeaderAttacker->GetCurrentTarget();
    if (pTarget == nullptr)
    {
        pTarget = pAttacker->GetCurrentTarget();
    }
    if (pTarget != nullptr)
    {
        pOrder->PushAttackAutoOrder(pTarget, IOrder::ClearAndLeaveFormation, true);
    }
}

// The leash is at least the distance at which the unit counts as arrived. With an auto-attack
// distance of 0 and an arrival distance of 50 the result is 50; with 0, a unit that had stopped 30
// short would count as straying again and be sent back over and over.
float OrderAI::GetLeashDistance() const
{
    const IAttacker* const pAttacker = m_pUnit->GetIAttackerPtr();
    const float leash = pAttacker != nullptr ? pAttacker->GetAutoAttackDistance() : 0.0f;
    // A squad has no body of its own: its fighters fly, so its first fighter measures arrival.
    const ISquad* const pSquad = m_pUnit->GetISquadPtr();
    const Entity* const pMeasured = pSquad != nullptr ? pSquad->GetLeadFighter() : m_pUnit;
    const IShipPhysics* const pPhysics = pMeasured != nullptr ? pMeasured->GetIShipPhysicsPtr() : nullptr;
    const float tolerance = pPhysics != nullptr ? pPhysics->GetDestinationReachedDistance() : 0.0f;
    return leash > tolerance ? leash : tolerance;
}

void OrderAI::UpdateLeash()
{
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    // Mines are left out: UpdateMine ends their pursuit by its own follow range, and its switch
    // expects no move order.
    if (pOrder == nullptr || m_pUnit->GetIMovePtr() == nullptr || m_pUnit->GetISpaceMinePtr() != nullptr)
    {
        return;
    }
    const OrderType::Enum current = pOrder->GetCurrentOrderType();
    const GalaxyPosition leftAt = pOrder->GetPreAutoActionPosition();
    const float distance = ISpatial::GetDistanceToPosition(m_pUnit, leftAt, false);
    bool isStraying = false;
    // Only a single automatic order can be broken off for straying. A unit with further orders
    // queued, or with one that is not automatic, is left to carry on.
    if (OrderType::IsAutomatic(current) && pOrder->GetOrderCount() == 1)
    {
        const IAttacker* const pAttacker = m_pUnit->GetIAttackerPtr();
        if (pAttacker != nullptr && pAttacker->CanMoveToAttack())
        {
            isStraying = distance > GetLeashDistance();
        }
        else
        {
            isStraying = IsLeaderInAnotherWell();
        }
    }
    else if (current == OrderType::NONE)
    {
        // A unit without a size (no mesh) has no leash to measure by; a squad's fighters finish
        // their fight before it walks back.
        const float radius = ISpatial::GetEntityRadius(m_pUnit);
        // The comparison is strict: a unit of radius 50 may drift 200 and is called back only
        // beyond that.
        isStraying = IsSquadFreeToWalkBack() && radius > 0.0f && distance > IDLE_LEASH_RADII * radius;
    }
    if (!isStraying)
    {
        return;
    }
    // The target is dropped before the way back is ordered, and even when no anchor is left to
    // return to.
    if (IAttacker* const pAttacker = m_pUnit->GetIAttackerPtr())
    {
        pAttacker->ClearAITarget();
    }
    Entity* const pAnchor = pOrder->GetPreAutoActionTarget();
    if (pAnchor == nullptr)
    {
        return;
    }
    // The goal is handed over as an offset from the anchor, so the vector and the anchor belong
    // together and must come from the same order data.
    pOrder->PushMoveArbitraryAutoOrder(ISpatial::GetVectorToPosition(pAnchor, leftAt), pAnchor, IOrder::Clear);
}

// Only a fleet follower with a leader can get true; a leader or a unit outside any fleet gets
// false.
bool OrderAI::IsLeaderInAnotherWell() const
{
    const IFleetMember* const pMember = m_pUnit->GetIFleetMemberPtr();
    const Entity* const pLeader =
        pMember != nullptr && pMember->IsFleetFollower() ? pMember->GetFleetLeader() : nullptr;
    if (pLeader == nullptr)
    {
        return false;
    }
    // The leader counts as where its order takes it.
    const IOrder::OrderSegment* const pSegment =
        pLeader->GetIOrderPtr() != nullptr ? pLeader->GetIOrderPtr()->GetCurrentOrderSegment() : nullptr;
    // A leader still in well A with an order onto a planet in well B counts as being in B, so a
    // follower in A is called away before the leader has left. Without an order target, the
    // leader's own place counts.
    const Entity* const pCounted = pSegment != nullptr && pSegment->m_target != nullptr ? pSegment->m_target : pLeader;
    return IHyperspace::GetEntityOrbitBodyForObserver(pCounted, nullptr, true) != IChild::GetEntityOrbitBody(m_pUnit);
}

// The first undocked fighter answers for the whole squad. If all are docked the result is false,
// so a squad inside its carrier gets no order to walk back.
bool OrderAI::IsSquadFreeToWalkBack() const
{
    const ISquad* const pSquad = m_pUnit->GetISquadPtr();
    if (pSquad == nullptr)
    {
        return true;
    }
    Entity* const pFighter = pSquad->GetFirstUndockedFighter();
    return pFighter != nullptr && !pFighter->GetIFighterPtr()->GetRoutineSet().IsAttacking();
}

void OrderAI::UpdateMine()
{
    const ISpaceMine* const pMine = m_pUnit->GetISpaceMinePtr();
    IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    // A mine that is not yet activated or cannot move takes no decisions here, whatever its order.
    if (pMine == nullptr || pOrder == nullptr || !pMine->IsActivated() || !IShipPhysics::CanEntityMove(m_pUnit))
    {
        return;
    }
    switch (pOrder->GetCurrentOrderType())
    {
        case OrderType::NONE:
        {
            Entity* const pTarget = pMine->FindTarget();
            const IAbilityContainer* const pAbilities = m_pUnit->GetIAbilityContainerPtr();
            // The mine uses the ability in slot 0; abilities in other slots play no part here.
            Entity* const pAbility = pAbilities != nullptr ? pAbilities->GetAbility(0) : nullptr;
            if (pTarget != nullptr && pAbility != nullptr &&
                pAbility->GetIAbilityPtr()->IsAutoCastEnabled(UISimulationContext::Simulation))
            {
                const float far = std::numeric_limits<float>::max();
                pOrder->PushUseTargetAbilityAutoOrder(Vector3(far, far, far), pAbility->GetEntityDef()->GetName(),
                                                      pTarget, IOrder::ClearAndLeaveFormation);
            }
            break;
        }
        case OrderType::USETARGETABILITY:
        case OrderType::USETARGETABILITYAUTO:
        {
            const IOrder::OrderSegment* const pSegment = pOrder->GetCurrentOrderSegment();
            const Entity* const pTarget = pSegment != nullptr ? pSegment->m_target : nullptr;
            // Gives up a pursuit only while the target is still valid and either too far off or
            // out of use because the mine's abilities are disabled. An order whose target is no
            // longer valid is not cleared here.
            if (pMine->IsValidTarget(pTarget) &&
                (pMine->IsBeyondMaxFollowRange(pTarget) || CombatBuffs::AreAbilitiesDisabled(m_pUnit)))
            {
                pOrder->ClearOrders();
            }
            break;
        }
        default:
            ASSERT_TEXT(false, L"false");
            break;
    }
}

void OrderAI::UpdateIdleFacing()
{
    const IOrder* const pOrder = m_pUnit->GetIOrderPtr();
    IMove* const pMove = m_pUnit->GetIMovePtr();
    // Facing is adjusted only without an order, so a move or attack keeps control of the heading.
    // A unit that has no order component counts as idle.
    if (pMove == nullptr || (pOrder != nullptr && pOrder->GetCurrentOrderType() != OrderType::NONE))
    {
        return;
    }
    // A structure that faces its gravity well keeps turning by its own auto-rotation.
    const IAutoRotate* const pAutoRotate = m_pUnit->GetIAutoRotatePtr();
    if (pAutoRotate != nullptr && pAutoRotate->GetAutoRotateDef().rotateFacingType != RotateFacingType::None)
    {
        return;
    }
    const Vector3 forward = ISpatial::GetEntityBasis(m_pUnit).rotation.GetForward();
    Vector3 heading = pOrder != nullptr ? pOrder->GetLastKnownFormationDirection() : forward;
    // The limit is on the squared length, so a direction shorter than about 0.32 is taken as unset
    // and the unit keeps its present heading.
    if (heading.GetLengthSquared() <= 0.1f)
    {
        heading = forward;
    }
    const Entity* const pWell = IChild::GetEntityOrbitBody(m_pUnit);
    if (pWell != nullptr && pWell != m_pUnit)
    {
        const Vector3& up = ISpatial::GetEntityBasis(pWell).rotation.GetUp();
        // Removes the part of the heading along the well's up axis, so the unit levels out in the
        // well's plane. With up (0, 1, 0), a heading of (0.6, 0.8, 0) becomes (0.6, 0, 0); it is
        // passed on without being normalised, and up must have unit length for this to hold.
        heading -= up * Vector3::GetDot(heading, up);
    }
    pMove->FaceDirection(heading);
}

} // namespace Yarv
