/*
 * Holds the names of the two families of buff modifiers, the scaled statistics and the on/off
 * properties, and picks the statistic that fits a damage type. The three FromDamageType functions
 * share one helper and differ only in the energy and physical pair they hand to it. Names are
 * found by enum value, so each table has to keep the order of its enum.
 */
#include "Kt/Entity/Support/BuffEntityModifierType.h"

#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

namespace
{

// Sized by Count, so an extra entry fails to compile, but a forgotten one leaves a null at the end
// and shifts the names after the gap. Add a new modifier at the same position here and in the
// enum. The order is not strictly alphabetical: AngularThrust sits just before LinearMaxSpeed.
const wchar_t* const FLOAT_MODIFIER_NAMES[BuffEntityModifierType::Count] = {
    L"AbilityCooldownRate",
    L"AntimatterCostOfNonUltimates",
    L"ArmorAsDamageDealer",
    L"ArmorAsDamageTarget",
    L"BonusMaxSquads",
    L"ChanceToChangeAttackerTargetAsDamageTarget",
    L"ChanceToHitAsDamageDealer",
    L"ChanceToHitAsDamageTarget",
    L"ChanceToIgnoreShieldsAsDamageDealer",
    L"ChanceToIgnoreShieldsAsDamageTarget",
    L"ChanceToBeNotOptimallyTargetted",
    L"CultureSpread",
    L"CultureSpreadRateForOwner",
    L"DamageAsDamageDealer",
    L"DamageAsDamageTarget",
    L"DamageAsDamageTargetFromForward",
    L"DamageSharing",
    L"EnergyDamageAsDamageDealer",
    L"EnergyDamageAsDamageTarget",
    L"EnergyWeaponCooldown",
    L"FightersPerSquadron",
    L"GravityWellRangeForHyperspace",
    L"HullPointRestoreRate",
    L"HyperspaceChargeUpRate",
    L"HyperspaceSpeed",
    L"AngularThrust",
    L"LinearMaxSpeed",
    L"LinearThrust",
    L"MaxHullPoints",
    L"MaxShieldPoints",
    L"PhysicalDamageAsDamageDealer",
    L"PhysicalDamageAsDamageTarget",
    L"PhysicalWeaponCooldown",
    L"PlanetBombingCooldown",
    L"PlanetBombingDamageAbsorption",
    L"PlanetMaxPopulation",
    L"PlanetModuleBuildTime",
    L"PlanetPopulationGrowthRate",
    L"PlanetProductionStolen",
    L"PlanetResourceOutput",
    L"PlanetUpgradeCost",
    L"PropagateWeaponDamagePerc",
    L"ResourceExtractionRate",
    L"ShieldMitigation",
    L"ShieldPointRestoreRate",
    L"ShipBuildTime",
    L"TradeIncome",
    L"UnderConstructionRate",
    L"WeaponCooldown",
    L"WeaponRange",
};

// Follows BuffEntityBoolModifierType in the same way. The cancelling entries are separate
// properties with names of their own, so a definition can set either one independently.
const wchar_t* const BOOL_MODIFIER_NAMES[BuffEntityBoolModifierType::Count] = {
    L"ActivelyBeingConstructed",
    L"CanBeCaptured",
    L"CannotBeColonized",
    L"CannotBeDamaged",
    L"CancelCannotBeDamaged",
    L"CannotBeScuttled",
    L"DetectIncomingHyperspacingEntities",
    L"DisableAbilities",
    L"DisableAbilitiesUltimate",
    L"DisableConstruction",
    L"DisableFighterLaunch",
    L"DisableModuleFunctionality",
    L"DisablePhaseJump",
    L"DisableLinearEngines",
    L"DisableAngularEngines",
    L"DisableRegeneration",
    L"DisableWeapons",
    L"DisableWeaponsUltimate",
    L"ForceIsDamagedOverlayInHyperspace",
    L"HasDestabilizedHyperspaceEffect",
    L"HasShieldMeshEffect",
    L"HasTauntTarget",
    L"ImmuneToNonUltimateDisable",
    L"IsIllusionShip",
    L"IsResourceFocusActive",
    L"InstantBuildFighters",
    L"IsPhaseGateEndPoint",
    L"JumpBlockerImmune",
    L"PhaseDodge",
    L"PhaseOut",
    L"CancelPhaseOut",
    L"ProxySensor",
    L"ApplyProxySensor",
    L"WeaponsDealNoDamage",
};

// Chooses between the caller's two candidates. Both have the same type, so swapping the arguments
// compiles without complaint and exchanges energy with physical; energy comes first.
BuffEntityModifierType::Enum ByDamageType(DamageType::Enum damageType, BuffEntityModifierType::Enum energy,
                                          BuffEntityModifierType::Enum physical)
{
    switch (damageType)
    {
        case DamageType::ENERGY:
            return energy;
        case DamageType::PHYSICAL:
            return physical;
        // A damage type added later lands here until it gets a case, and callers must be ready for
        // Invalid, which is -1 and no usable index.
        default:
            ASSERT(false);
            return BuffEntityModifierType::Invalid;
    }
}

} // namespace

const wchar_t* BuffEntityModifierType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, FLOAT_MODIFIER_NAMES);
}

// For the side that deals the hit: ENERGY gives EnergyDamageAsDamageDealer. The general
// DamageAsDamageDealer is a separate modifier and is never returned here.
BuffEntityModifierType::Enum BuffEntityModifierType::FromDamageTypeAsDamageDealer(DamageType::Enum damageType)
{
    return ByDamageType(damageType, EnergyDamageAsDamageDealer, PhysicalDamageAsDamageDealer);
}

// For the side that takes the hit, so one hit can involve a different modifier on each of the two
// entities.
BuffEntityModifierType::Enum BuffEntityModifierType::FromDamageTypeAsDamageTarget(DamageType::Enum damageType)
{
    return ByDamageType(damageType, EnergyDamageAsDamageTarget, PhysicalDamageAsDamageTarget);
}

// Keyed by the weapon's damage type; the general WeaponCooldown is likewise a separate modifier.
BuffEntityModifierType::Enum BuffEntityModifierType::FromDamageTypeAsWeaponCooldown(DamageType::Enum damageType)
{
    return ByDamageType(damageType, EnergyWeaponCooldown, PhysicalWeaponCooldown);
}

const wchar_t* BuffEntityBoolModifierType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, BOOL_MODIFIER_NAMES);
}

} // namespace Yarv
