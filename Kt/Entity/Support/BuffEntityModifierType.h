#pragma once

#include "Kt/Entity/Support/DamageType.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

// The statistics a running buff scales on its owner. Each buff adds a signed amount per level;
// the owner's buff container sums them and the statistic asks for the multiplier of the sum.
// Written by name in definition files; -1 is none.
namespace BuffEntityModifierType
{

enum Enum
{
    Invalid = -1,
    AbilityCooldownRate,
    AntimatterCostOfNonUltimates,
    ArmorAsDamageDealer,
    ArmorAsDamageTarget,
    BonusMaxSquads,
    ChanceToChangeAttackerTargetAsDamageTarget,
    ChanceToHitAsDamageDealer,
    ChanceToHitAsDamageTarget,
    ChanceToIgnoreShieldsAsDamageDealer,
    ChanceToIgnoreShieldsAsDamageTarget,
    ChanceToBeNotOptimallyTargetted,
    CultureSpread,
    CultureSpreadRateForOwner,
    DamageAsDamageDealer,
    DamageAsDamageTarget,
    DamageAsDamageTargetFromForward,
    DamageSharing,
    EnergyDamageAsDamageDealer,
    EnergyDamageAsDamageTarget,
    EnergyWeaponCooldown,
    FightersPerSquadron,
    GravityWellRangeForHyperspace,
    HullPointRestoreRate,
    HyperspaceChargeUpRate,
    HyperspaceSpeed,
    AngularThrust,
    LinearMaxSpeed,
    LinearThrust,
    MaxHullPoints,
    MaxShieldPoints,
    PhysicalDamageAsDamageDealer,
    PhysicalDamageAsDamageTarget,
    PhysicalWeaponCooldown,
    PlanetBombingCooldown,
    PlanetBombingDamageAbsorption,
    PlanetMaxPopulation,
    PlanetModuleBuildTime,
    PlanetPopulationGrowthRate,
    PlanetProductionStolen,
    PlanetResourceOutput,
    PlanetUpgradeCost,
    PropagateWeaponDamagePerc,
    ResourceExtractionRate,
    ShieldMitigation,
    ShieldPointRestoreRate,
    ShipBuildTime,
    TradeIncome,
    UnderConstructionRate,
    WeaponCooldown,
    WeaponRange,
    Count
};

const wchar_t* ToString(Enum value);

// The kinds that depend on the damage type of a hit or a weapon; -1, reported, for any other type.
Enum FromDamageTypeAsDamageDealer(DamageType::Enum damageType);
Enum FromDamageTypeAsDamageTarget(DamageType::Enum damageType);
Enum FromDamageTypeAsWeaponCooldown(DamageType::Enum damageType);

} // namespace BuffEntityModifierType

// The properties a running buff switches on for its owner. Where two cancel each other
// (CannotBeDamaged and CancelCannotBeDamaged, PhaseOut and CancelPhaseOut) the property holds only
// while the first is set and the second is not.
namespace BuffEntityBoolModifierType
{

enum Enum
{
    Invalid = -1,
    ActivelyBeingConstructed,
    CanBeCaptured,
    CannotBeColonized,
    CannotBeDamaged,
    CancelCannotBeDamaged,
    CannotBeScuttled,
    DetectIncomingHyperspacingEntities,
    DisableAbilities,
    DisableAbilitiesUltimate,
    DisableConstruction,
    DisableFighterLaunch,
    DisableModuleFunctionality,
    DisablePhaseJump,
    DisableLinearEngines,
    DisableAngularEngines,
    DisableRegeneration,
    DisableWeapons,
    DisableWeaponsUltimate,
    ForceIsDamagedOverlayInHyperspace,
    HasDestabilizedHyperspaceEffect,
    HasShieldMeshEffect,
    HasTauntTarget,
    ImmuneToNonUltimateDisable,
    IsIllusionShip,
    IsResourceFocusActive,
    InstantBuildFighters,
    IsPhaseGateEndPoint,
    JumpBlockerImmune,
    PhaseDodge,
    PhaseOut,
    CancelPhaseOut,
    ProxySensor,
    ApplyProxySensor,
    WeaponsDealNoDamage,
    Count
};

const wchar_t* ToString(Enum value);

} // namespace BuffEntityBoolModifierType

} // namespace Yarv
