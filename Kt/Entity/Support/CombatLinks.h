#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Support/WeaponClassType.h"

namespace Yarv
{

class DamageInfo;
class Entity;
class EntityDefName;
class GalaxyPosition;
class Vector3;

// What combat asks of the parts that other subsystems build: buffs, movement and orders, squads.
// Combat reaches them only through these calls, so that each question is asked in one place and
// answered by its subsystem.

// The buff container's sums and switches that combat reads, and what it tells the container.
namespace CombatBuffs
{

// The float modifiers combat reads, summed over an entity's buffs.
enum class Float
{
    ArmorAsDamageTarget,
    ChanceToBeNotOptimallyTargetted,
    ChanceToChangeAttackerTargetAsDamageTarget,
    ChanceToHitAsDamageDealer,
    ChanceToHitAsDamageTarget,
    ChanceToIgnoreShieldsAsDamageDealer,
    ChanceToIgnoreShieldsAsDamageTarget,
    DamageAsDamageDealer,
    DamageAsDamageTarget,
    DamageAsDamageTargetFromForward,
    DamageSharing,
    EnergyDamageAsDamageDealer,
    EnergyDamageAsDamageTarget,
    EnergyWeaponCooldown,
    HullPointRestoreRate,
    MaxHullPoints,
    MaxShieldPoints,
    PhysicalDamageAsDamageDealer,
    PhysicalDamageAsDamageTarget,
    PhysicalWeaponCooldown,
    PlanetBombingCooldown,
    PlanetBombingDamageAbsorption,
    ShieldMitigation,
    ShieldPointRestoreRate,
    WeaponCooldown,
    WeaponRange,
};

// The bool modifiers combat reads as they stand; the disabling ones are read through the tests
// below, which weigh them against their cancelling and immunising modifiers.
enum class Bool
{
    HasTauntTarget,
    WeaponsDealNoDamage,
};

// 0 for an entity without a buff container (or null).
float GetTotal(const Entity* pEntity, Float modifier);
// GetTotal of ChanceToBeNotOptimallyTargetted with the kind known here. Inline: target search asks
// it of every candidate within reach.
inline float GetChanceToBeNotOptimallyTargetted(const Entity* pEntity)
{
    const IBuffContainer* pContainer = pEntity != nullptr ? pEntity->GetNotedIBuffContainerPtr() : nullptr;
    return pContainer != nullptr
               ? pContainer->GetFloatModifierTotal(BuffEntityModifierType::ChanceToBeNotOptimallyTargetted)
               : 0.0f;
}
// ModifierToMultiplier of the total: 1 without a buff container.
float GetMultiplier(const Entity* pEntity, Float modifier);
// The GetMultiplier of EnergyWeaponCooldown, PhysicalWeaponCooldown and WeaponCooldown together:
// every weapon figure asks for all three, and the container is found once for them.
struct WeaponCooldownMultipliers
{
    float energy = 1.0f;
    float physical = 1.0f;
    float general = 1.0f;
};
WeaponCooldownMultipliers GetWeaponCooldownMultipliers(const Entity* pEntity);
// Off for an entity without a buff container (or null).
bool Get(const Entity* pEntity, Bool modifier);

// CannotBeDamaged on and CancelCannotBeDamaged off.
bool IsProtectedFromDamage(const Entity* pEntity);
// PhaseOut on and CancelPhaseOut off.
bool IsPhasedOut(const Entity* pEntity);
// The container reports the entity's weapons disabled (DisableWeapons or DisableWeaponsUltimate).
bool AreWeaponsDisabled(const Entity* pEntity);
// The container reports the entity's regeneration disabled (DisableRegeneration without
// ImmuneToNonUltimateDisable, or phased out).
bool IsRegenerationDisabled(const Entity* pEntity);
// One of the entity's active buffs is channelling.
bool IsChannelling(const Entity* pEntity);
// The container reports the entity's abilities disabled.
bool AreAbilitiesDisabled(const Entity* pEntity);

// The first spawner of the first buff of the entity whose definition carries the DamageSharing
// modifier, started or not; null when there is none.
Entity* GetDamageSharingSpawner(const Entity* pEntity);

// Notifications: a weapon of the class fired at the target (its first hit lands after the
// delay); damage was taken; the owner died (at the killer's hand, or null).
void OnWeaponFired(Entity* pOwner, WeaponClassType::Enum weaponClass, Entity* pTarget, float delay);
void OnDamageTaken(Entity* pOwner, Entity* pDealer, float hullDamage, float shieldDamage, float amount,
                   bool canDamagePropagate, const DamageInfo& damageInfo);
void OnOwnerDied(Entity* pOwner, Entity* pKiller);
// The buff applied to the target as a cannon shell's impact: the shell is first and last
// spawner, the shell's player the first spawner's player, no target, level 0, no delay.
void ApplyImpactBuff(Entity* pTarget, const EntityDefName& buffName, Entity* pSpawner, int spawnerPlayerIndex);

} // namespace CombatBuffs

// What the order queue, moves, physics, hyperspace and fleets tell combat.
namespace CombatMoves
{

// The entity can move at all (ship physics).
bool CanEntityMove(const Entity* pEntity);
// The mover's move part accepts the target as a move target, without messages.
bool IsValidMoveTarget(const Entity* pMover, const Entity* pTarget);
// The place its player left the unit, where automatic actions return to.
GalaxyPosition GetPreAutoActionReturnPosition(const Entity* pEntity);
void RecordPreAutoActionPosition(Entity* pEntity);
// In normal space: no hyperspace part, or its state is None or Charging.
bool IsInNormalSpace(const Entity* pEntity);
// The rigid body's linear velocity; zero without one.
Vector3 GetLinearVelocity(const Entity* pEntity);
// Fleet followers hunt within their fleet's cohesion distance instead of their own range.
bool IsFleetFollower(const Entity* pEntity);
float GetFleetCohesionDistance(const Entity* pEntity);
// The order the unit carries out now, -1 for none, and that order's target.
int GetCurrentOrderType(const Entity* pEntity);
Entity* GetCurrentOrderTarget(const Entity* pEntity);
// The unit is on the roster of a computer player's explore mission.
bool IsOnExploreMission(const Entity* pEntity);
// A craft launched with the launcher's velocity: its physics idle, its rigid body moving as the
// launcher's does.
void StartIdleWithVelocity(Entity* pEntity, const Vector3& linearVelocity);
// Sends the entity's move to the target's position moved by the offset (in galaxy axes); its move's
// update; whether it still has segments to fly.
void MoveToTargetWithOffset(Entity* pEntity, Entity* pTarget, const Vector3& offset);
void UpdateMove(Entity* pEntity);
bool HasMoveSegments(const Entity* pEntity);

} // namespace CombatMoves

// What abilities tell combat: mines hunt with the target filter of their first ability.
namespace CombatAbilities
{

// The entity's ability container has an ability in slot 0.
bool HasFirstAbility(const Entity* pEntity);
// The apply action of the entity's first ability accepts the target for the entity and its player,
// without messages and without a range test.
bool FirstAbilityAccepts(const Entity* pEntity, const Entity* pTarget);
// The entity's abilities are created, learnt at once.
void LearnAbilitiesAtOnce(Entity* pEntity);

} // namespace CombatAbilities

// What squads, fighters and carriers tell combat.
namespace CombatSquads
{

bool CanEntityHaveSquads(const Entity* pEntity);
int GetFighterCount(const Entity* pSquad);
Entity* GetFighter(const Entity* pSquad, int index);
// The reference fighter of the squad's fighter definition, for the squad's owner; null for none.
const Entity* GetFighterReference(const Entity& squad);
// The squad a fighter flies in; null for none.
Entity* GetSquadOfFighter(const Entity* pFighter);
// The entity that carries the squad.
Entity* GetCarrier(const Entity* pSquad);

} // namespace CombatSquads

// What star bases' upgrades tell combat.
namespace CombatStarBases
{

// The "WeaponUpgradeLevel" and "WeaponDamage" values over the star base's upgrades; 0 without.
float GetWeaponUpgradeLevel(const Entity* pStarBase);
float GetWeaponDamageUpgrade(const Entity* pStarBase);

} // namespace CombatStarBases

} // namespace Yarv
