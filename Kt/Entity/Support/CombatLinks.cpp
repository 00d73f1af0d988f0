/*
 * Forwards combat's questions and notifications to the parts of an entity that deal with buffs,
 * abilities, movement, squads and star bases. Most functions take an entity, look up one part and
 * pass the call on; where the part is missing, a query gives a neutral answer and a notification
 * does nothing. Nothing is stored here, so an answer is as current as the part that gives it. The
 * buff functions go through one shared lookup, and the ability queries through another.
 */
#include "Kt/Entity/Support/CombatLinks.h"

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Support/DamageInfo.h"
#include "Kt/Entity/Support/TargetFilter.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

namespace CombatBuffs
{

namespace
{

// Translates combat's own list of modifiers into the buff system's, so that callers of GetTotal
// need not know the latter. A value added to Float needs a case here as well.
BuffEntityModifierType::Enum ToBuffFloatModifier(Float modifier)
{
    switch (modifier)
    {
        case Float::ArmorAsDamageTarget:
            return BuffEntityModifierType::ArmorAsDamageTarget;
        case Float::ChanceToBeNotOptimallyTargetted:
            return BuffEntityModifierType::ChanceToBeNotOptimallyTargetted;
        case Float::ChanceToChangeAttackerTargetAsDamageTarget:
            return BuffEntityModifierType::ChanceToChangeAttackerTargetAsDamageTarget;
        case Float::ChanceToHitAsDamageDealer:
            return BuffEntityModifierType::ChanceToHitAsDamageDealer;
        case Float::ChanceToHitAsDamageTarget:
            return BuffEntityModifierType::ChanceToHitAsDamageTarget;
        case Float::ChanceToIgnoreShieldsAsDamageDealer:
            return BuffEntityModifierType::ChanceToIgnoreShieldsAsDamageDealer;
        case Float::ChanceToIgnoreShieldsAsDamageTarget:
            return BuffEntityModifierType::ChanceToIgnoreShieldsAsDamageTarget;
        case Float::DamageAsDamageDealer:
            return BuffEntityModifierType::DamageAsDamageDealer;
        case Float::DamageAsDamageTarget:
            return BuffEntityModifierType::DamageAsDamageTarget;
        case Float::DamageAsDamageTargetFromForward:
            return BuffEntityModifierType::DamageAsDamageTargetFromForward;
        case Float::DamageSharing:
            return BuffEntityModifierType::DamageSharing;
        case Float::EnergyDamageAsDamageDealer:
            return BuffEntityModifierType::EnergyDamageAsDamageDealer;
        case Float::EnergyDamageAsDamageTarget:
            return BuffEntityModifierType::EnergyDamageAsDamageTarget;
        case Float::EnergyWeaponCooldown:
            return BuffEntityModifierType::EnergyWeaponCooldown;
        case Float::HullPointRestoreRate:
            return BuffEntityModifierType::HullPointRestoreRate;
        case Float::MaxHullPoints:
            return BuffEntityModifierType::MaxHullPoints;
        case Float::MaxShieldPoints:
            return BuffEntityModifierType::MaxShieldPoints;
        case Float::PhysicalDamageAsDamageDealer:
            return BuffEntityModifierType::PhysicalDamageAsDamageDealer;
        case Float::PhysicalDamageAsDamageTarget:
            return BuffEntityModifierType::PhysicalDamageAsDamageTarget;
        case Float::PhysicalWeaponCooldown:
            return BuffEntityModifierType::PhysicalWeaponCooldown;
        case Float::PlanetBombingCooldown:
            return BuffEntityModifierType::PlanetBombingCooldown;
        case Float::PlanetBombingDamageAbsorption:
            return BuffEntityModifierType::PlanetBombingDamageAbsorption;
        case Float::ShieldMitigation:
            return BuffEntityModifierType::ShieldMitigation;
        case Float::ShieldPointRestoreRate:
            return BuffEntityModifierType::ShieldPointRestoreRate;
        case Float::WeaponCooldown:
            return BuffEntityModifierType::WeaponCooldown;
        case Float::WeaponRange:
            return BuffEntityModifierType::WeaponRange;
    }
    // Reached only by a value without a case. There is no default label, which lets a compiler
    // that warns about unhandled enumerators point out the gap.
    return BuffEntityModifierType::Invalid;
}

// The counterpart of ToBuffFloatModifier for switches, with the same duty to add a case for each
// new value of Bool.
BuffEntityBoolModifierType::Enum ToBuffBoolModifier(Bool modifier)
{
    switch (modifier)
    {
        case Bool::HasTauntTarget:
            return BuffEntityBoolModifierType::HasTauntTarget;
        case Bool::WeaponsDealNoDamage:
            return BuffEntityBoolModifierType::WeaponsDealNoDamage;
    }
    return BuffEntityBoolModifierType::Invalid;
}

// Takes a const entity but returns a container that can be changed, so that the queries and the
// notifications below can share it. The null test here covers both a null entity and, for the
// callers, an entity without buffs: they test only the result.
IBuffContainer* GetCombatBuffContainer(const Entity* pEntity)
{
    return pEntity != nullptr ? pEntity->GetNotedIBuffContainerPtr() : nullptr;
}

} // namespace

// The 0 given without a container is the same as the sum of no modifiers, so a caller can add the
// result to its own figure without asking whether the entity can have buffs.
float GetTotal(const Entity* pEntity, Float modifier)
{
    const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity);
    return pContainer != nullptr ? pContainer->GetFloatModifierTotal(ToBuffFloatModifier(modifier)) : 0.0f;
}

// The modifiers are summed first and converted once, so buffs add up instead of compounding: two
// buffs of 0.1 are converted as one total of 0.2.
float GetMultiplier(const Entity* pEntity, Float modifier)
{
    return ModifierToMultiplier(GetTotal(pEntity, modifier));
}

// Names the buff modifiers directly instead of going through ToBuffFloatModifier. The three must
// stay the ones that GetMultiplier would read, or the two ways of asking would disagree.
WeaponCooldownMultipliers GetWeaponCooldownMultipliers(const Entity* pEntity)
{
    WeaponCooldownMultipliers multipliers;
    // Without a container the struct keeps its initial values of 1, which leave a cooldown
    // unchanged when multiplied in.
    if (const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity))
    {
        multipliers.energy =
            ModifierToMultiplier(pContainer->GetFloatModifierTotal(BuffEntityModifierType::EnergyWeaponCooldown));
        multipliers.physical =
            ModifierToMultiplier(pContainer->GetFloatModifierTotal(BuffEntityModifierType::PhysicalWeaponCooldown));
        multipliers.general =
            ModifierToMultiplier(pContainer->GetFloatModifierTotal(BuffEntityModifierType::WeaponCooldown));
    }
    return multipliers;
}

// No container counts as the switch being off; the container is not asked in that case.
bool Get(const Entity* pEntity, Bool modifier)
{
    const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity);
    return pContainer != nullptr && pContainer->GetBoolModifier(ToBuffBoolModifier(modifier));
}

// This test and the five after it have one form: the container weighs its own modifiers and gives
// the finished answer, and an entity without a container is under no such effect. They are kept
// out of the Bool list because a single switch would not give the whole answer.
bool IsProtectedFromDamage(const Entity* pEntity)
{
    const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity);
    return pContainer != nullptr && pContainer->CannotBeDamaged();
}

bool IsPhasedOut(const Entity* pEntity)
{
    const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity);
    return pContainer != nullptr && pContainer->IsPhasedOut();
}

bool AreWeaponsDisabled(const Entity* pEntity)
{
    const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity);
    return pContainer != nullptr && pContainer->AreWeaponsDisabled();
}

bool IsRegenerationDisabled(const Entity* pEntity)
{
    const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity);
    return pContainer != nullptr && pContainer->IsRegenerationDisabled();
}

bool IsChannelling(const Entity* pEntity)
{
    const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity);
    return pContainer != nullptr && pContainer->HasChannellingBuff();
}

bool AreAbilitiesDisabled(const Entity* pEntity)
{
    const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity);
    return pContainer != nullptr && pContainer->AreAbilitiesDisabled();
}

// Follows a chain from the container to the buff entity, to its IBuff part and to the spawner. A
// missing link ends it with null, so a caller must be ready for null even when the DamageSharing
// total is not 0.
Entity* GetDamageSharingSpawner(const Entity* pEntity)
{
    const IBuffContainer* pContainer = GetCombatBuffContainer(pEntity);
    Entity* pBuff =
        pContainer != nullptr ? pContainer->GetBuffWithFloatModifier(BuffEntityModifierType::DamageSharing) : nullptr;
    const IBuff* pPart = pBuff != nullptr ? pBuff->GetIBuffPtr() : nullptr;
    return pPart != nullptr ? pPart->GetFirstSpawner() : nullptr;
}

void OnWeaponFired(Entity* pOwner, WeaponClassType::Enum weaponClass, Entity* pTarget, float delay)
{
    if (IBuffContainer* pContainer = GetCombatBuffContainer(pOwner))
    {
        // The container takes the target before the weapon class, the reverse of the order here.
        pContainer->OnWeaponFired(pTarget, weaponClass, delay);
    }
}

// The owner is the entity that was hit, and it is the owner's container that is told; the dealer's
// buffs are not notified by this call.
void OnDamageTaken(Entity* pOwner, Entity* pDealer, float hullDamage, float shieldDamage, float amount,
                   bool canDamagePropagate, const DamageInfo& damageInfo)
{
    if (IBuffContainer* pContainer = GetCombatBuffContainer(pOwner))
    {
        // The damage type is passed on its own as well as inside the damage info. The info goes as
        // the address of the caller's object, not as a copy.
        pContainer->OnDamageTaken(pDealer, hullDamage, shieldDamage, amount, canDamagePropagate,
                                  damageInfo.m_enums.m_DamageType, &damageInfo);
    }
}

// Must be called while the owner still has its buff container, since the news reaches the buffs
// through it. A null killer is passed on as it is.
void OnOwnerDied(Entity* pOwner, Entity* pKiller)
{
    if (IBuffContainer* pContainer = GetCombatBuffContainer(pOwner))
    {
        pContainer->OnOwnerDeath(pKiller);
    }
}

// Does nothing when the target has no buff container, or when the spawner is null or in no galaxy.
void ApplyImpactBuff(Entity* pTarget, const EntityDefName& buffName, Entity* pSpawner, int spawnerPlayerIndex)
{
    IBuffContainer* pContainer = GetCombatBuffContainer(pTarget);
    // The galaxy is taken from the spawner, not the target, and is required even when no player is
    // looked up.
    Galaxy* pGalaxy = pSpawner != nullptr ? pSpawner->GetGalaxy() : nullptr;
    if (pContainer == nullptr || pGalaxy == nullptr)
    {
        return;
    }
    // An index of -1 means no player, and must not reach the player table; the buff is then
    // applied with a null player.
    Entity* pPlayer = spawnerPlayerIndex != -1 ? pGalaxy->GetPlayerSystem().GetAnyPlayer(spawnerPlayerIndex) : nullptr;
    pContainer->ApplyBuff(buffName, pSpawner, pPlayer, pSpawner, nullptr, 0, 0.0f, 0.0f);
}

} // namespace CombatBuffs

namespace CombatAbilities
{

namespace
{

// Goes from the container to the ability entity in slot 0 and on to its IAbility part, giving null
// at the first missing link. The casts are there because the lookups are made on a non-const
// entity; the result is const again, so callers can only read it.
const IAbility* GetFirstAbilityPart(const Entity* pEntity)
{
    const IAbilityContainer* pContainer =
        pEntity != nullptr ? const_cast<Entity*>(pEntity)->GetIAbilityContainerPtr() : nullptr;
    const Entity* pAbility = pContainer != nullptr ? pContainer->GetAbility(0) : nullptr;
    return pAbility != nullptr ? const_cast<Entity*>(pAbility)->GetIAbilityPtr() : nullptr;
}

} // namespace

bool HasFirstAbility(const Entity* pEntity)
{
    return GetFirstAbilityPart(pEntity) != nullptr;
}

// The entity counts as the caster, and its owner is looked up afresh on each call, so a change of
// owner takes effect at once. Without a first ability no target is accepted.
bool FirstAbilityAccepts(const Entity* pEntity, const Entity* pTarget)
{
    const IAbility* pAbility = GetFirstAbilityPart(pEntity);
    if (pAbility == nullptr || pTarget == nullptr)
    {
        return false;
    }
    // The filter is called with non-const entities, hence the casts. A non-null ability part
    // implies that pEntity is not null.
    Entity* pCaster = const_cast<Entity*>(pEntity);
    return pAbility->GetTargetFilter().IsValidTarget(const_cast<Entity*>(pTarget), pCaster,
                                                     IPlayerOwned::GetEntityPlayerOwner(pCaster), nullptr, true, false,
                                                     TargetRangeInfo());
}

void LearnAbilitiesAtOnce(Entity* pEntity)
{
    if (IAbilityContainer* pContainer = pEntity != nullptr ? pEntity->GetIAbilityContainerPtr() : nullptr)
    {
        pContainer->CreateAbilities(true);
    }
}

} // namespace CombatAbilities

namespace CombatMoves
{

bool CanEntityMove(const Entity* pEntity)
{
    return IShipPhysics::CanEntityMove(pEntity);
}

// A mover without a move part accepts no target. The target is passed on untested, null included.
bool IsValidMoveTarget(const Entity* pMover, const Entity* pTarget)
{
    const IMove* pMove = pMover != nullptr ? pMover->GetIMovePtr() : nullptr;
    return pMove != nullptr && pMove->IsValidMoveTarget(pTarget);
}

// An entity without an order part returns to where it is now, so it has no way to go back.
GalaxyPosition GetPreAutoActionReturnPosition(const Entity* pEntity)
{
    if (const IOrder* pOrder = pEntity != nullptr ? pEntity->GetIOrderPtr() : nullptr)
    {
        return pOrder->GetPreAutoActionReturnPosition();
    }
    return ISpatial::GetEntityPosition(pEntity);
}

// Writes what GetPreAutoActionReturnPosition reads, so it has to run before an automatic action
// moves the unit.
void RecordPreAutoActionPosition(Entity* pEntity)
{
    if (IOrder* pOrder = pEntity != nullptr ? pEntity->GetIOrderPtr() : nullptr)
    {
        pOrder->RecordPreAutoActionPosition();
    }
}

bool IsInNormalSpace(const Entity* pEntity)
{
    return IHyperspace::IsInNormalSpace(pEntity);
}

// A zero result does not tell a missing body from one at rest.
Vector3 GetLinearVelocity(const Entity* pEntity)
{
    const IRigidBody* pBody = pEntity != nullptr ? pEntity->GetIRigidBodyPtr() : nullptr;
    return pBody != nullptr ? pBody->GetLinearVelocity() : Vector3(0.0f, 0.0f, 0.0f);
}

bool IsFleetFollower(const Entity* pEntity)
{
    return IFleetMember::IsEntityFleetFollower(pEntity);
}

float GetFleetCohesionDistance(const Entity* pEntity)
{
    const Entity* const pFleet = IFleetMember::GetEntityFleet(pEntity);
    // Only the fleet entity is tested: whatever GetEntityFleet returns must have an IFleet part.
    // The fleet stores a cohesion range setting, which IFleet turns into a distance.
    return pFleet != nullptr ? IFleet::GetCohesionDistance(pFleet->GetIFleetPtr()->GetCohesionRange()) : 0.0f;
}

int GetCurrentOrderType(const Entity* pEntity)
{
    return IOrder::GetCurrentOrderType(pEntity);
}

// Null can mean that there is no order or that the current order has no target;
// GetCurrentOrderType tells the two apart.
Entity* GetCurrentOrderTarget(const Entity* pEntity)
{
    const IOrder* pOrder = pEntity != nullptr ? pEntity->GetIOrderPtr() : nullptr;
    const IOrder::OrderSegment* pSegment = pOrder != nullptr ? pOrder->GetCurrentOrderSegment() : nullptr;
    return pSegment != nullptr ? pSegment->m_target : nullptr;
}

bool IsOnExploreMission(const Entity* pEntity)
{
    const Entity* const pMission = IMissionRosterMember::GetMissionOf(pEntity);
    // As with fleets, an entity returned by GetMissionOf must have an IMission part.
    return pMission != nullptr && pMission->GetIMissionPtr()->GetMissionType() == MissionType::Explore;
}

// The two parts are handled independently, so an entity with only one of them still gets its half.
void StartIdleWithVelocity(Entity* pEntity, const Vector3& linearVelocity)
{
    if (IShipPhysics* pPhysics = pEntity != nullptr ? pEntity->GetIShipPhysicsPtr() : nullptr)
    {
        pPhysics->SetAtRest();
    }
    // The velocity is set last, so that nothing SetAtRest does to the motion can undo it.
    if (IRigidBody* pBody = pEntity != nullptr ? pEntity->GetIRigidBodyPtr() : nullptr)
    {
        pBody->SetLinearVelocity(linearVelocity);
    }
}

// Only sets the goal. The entity is flown there by later calls of UpdateMove, and HasMoveSegments
// tells whether any of the way is left.
void MoveToTargetWithOffset(Entity* pEntity, Entity* pTarget, const Vector3& offset)
{
    if (IMove* pMove = pEntity != nullptr ? pEntity->GetIMovePtr() : nullptr)
    {
        pMove->GoToTargetWithOffset(offset, pTarget);
    }
}

void UpdateMove(Entity* pEntity)
{
    if (IMove* pMove = pEntity != nullptr ? pEntity->GetIMovePtr() : nullptr)
    {
        pMove->Update();
    }
}

// False both for a finished move and for an entity without a move part, so a loop that waits for
// the move to end does not hang on the latter.
bool HasMoveSegments(const Entity* pEntity)
{
    const IMove* pMove = pEntity != nullptr ? pEntity->GetIMovePtr() : nullptr;
    return pMove != nullptr && !pMove->IsSegmentListEmpty();
}

} // namespace CombatMoves

namespace CombatSquads
{

bool CanEntityHaveSquads(const Entity* pEntity)
{
    return ISquadOwner::CanEntityHaveSquads(pEntity);
}

// The upper bound for the index of GetFighter; a null entity or one that is no squad counts as
// empty.
int GetFighterCount(const Entity* pSquad)
{
    const ISquad* const pPart = pSquad != nullptr ? pSquad->GetISquadPtr() : nullptr;
    return pPart != nullptr ? pPart->GetFighters().Size() : 0;
}

Entity* GetFighter(const Entity* pSquad, int index)
{
    const ISquad* const pPart = pSquad != nullptr ? pSquad->GetISquadPtr() : nullptr;
    // The index is tested against the present size on each call. In a squad of 3 the indices 0 to
    // 2 are valid, and -1 or 3 gives null, as does an index that was valid before the squad
    // shrank.
    if (pPart == nullptr || index < 0 || index >= pPart->GetFighters().Size())
    {
        return nullptr;
    }
    return *pPart->GetFighters().GetConstIterator(index);
}

// The squad is taken by reference and so cannot be null, but it may still lack an ISquad part.
const Entity* GetFighterReference(const Entity& squad)
{
    const ISquad* const pPart = squad.GetISquadPtr();
    return pPart != nullptr ? pPart->GetFighterReference() : nullptr;
}

Entity* GetSquadOfFighter(const Entity* pFighter)
{
    const IFighter* const pPart = pFighter != nullptr ? pFighter->GetIFighterPtr() : nullptr;
    return pPart != nullptr ? pPart->GetSquad() : nullptr;
}

// Accepts null, so the result of GetSquadOfFighter can be passed straight in to get from a fighter
// to its carrier.
Entity* GetCarrier(const Entity* pSquad)
{
    const ISquad* const pPart = pSquad != nullptr ? pSquad->GetISquadPtr() : nullptr;
    return pPart != nullptr ? pPart->GetOwner() : nullptr;
}

} // namespace CombatSquads

namespace CombatStarBases
{

// The level is a float because upgrade properties are all read through one call that returns a
// float.
float GetWeaponUpgradeLevel(const Entity* pStarBase)
{
    return IStarBase::GetEntityUpgradePropertyValue(pStarBase, StarBaseUpgradePropertyType::WeaponUpgradeLevel);
}

float GetWeaponDamageUpgrade(const Entity* pStarBase)
{
    return IStarBase::GetEntityUpgradePropertyValue(pStarBase, StarBaseUpgradePropertyType::WeaponDamage);
}

} // namespace CombatStarBases

} // namespace Yarv
