/*
 * Gives event kinds, notice categories and focus actions the texts they are known by. Each enum
 * has a constant name table sized by its Count, and categories have a second one with string ids.
 * The ToString methods hand the value and the table to ArchiveEnum::NameOf, while GetStringID
 * indexes its table directly. Only position ties an entry to its enumerator, so adding, removing
 * or moving an enumerator needs the same change at the same place here. Nothing is stored between
 * calls, so the methods have no required order.
 */
#include "Kt/Core/GameEventType.h"

#include "Engine/Archive/ArchiveEnum.h"

namespace Yarv
{

namespace
{

// Spelled as saves and data files have always spelled them, "Abitrary" and "Damagable" included.
constexpr const wchar_t* EVENT_TYPE_NAMES[GameEventType::Count] = {
    L"AllianceCeaseFireBroken",
    L"AllianceCeaseFireFormed",
    L"AllianceCeaseFireOffered",
    L"AllianceOtherBroken",
    L"AllianceOtherFormed",
    L"AllianceOtherOffered",
    L"AllyBackUpArrived",
    L"AllyBackUpEnRoute",
    L"AllyCapitalShipLost",
    L"AllyFleetArrived",
    L"AllyPlanetLost",
    L"AllyPlanetUnderAttack",
    L"AllyRequestAttackPlanet",
    L"AllyRequestDefendPlanet",
    L"AllyUnitUnderAttack",
    L"BountyAllDepleted",
    L"BountyIncreasedOther",
    L"BountyIncreasedPlayer",
    L"BuyNoCommand",
    L"BuyNoCredits",
    L"BuyNoMetal",
    L"BuyNoCrystal",
    L"BuyNoFrigateFactory",
    L"BuyNoCapitalShipFactory",
    L"BuyNoAvailableShipSlots",
    L"BuyNoAvailableCapitalShipSlots",
    L"CannonShellDetected",
    L"CannonUnderConstruction",
    L"ColonizePlanetAlreadyOwned",
    L"ColonizePlanetNotColonizable",
    L"ColonizePlanetAlreadyBeingColonized",
    L"ColonizeNeedPrerequisiteResearch",
    L"ColonizePlanetHasTakeoverCulture",
    L"ColonizePlanetHasDebuff",
    L"ColonizePlanetBlockedByEnemyStarBase",
    L"PirateFleetArrived",
    L"PirateRaidImminent",
    L"PirateRaidLaunched",
    L"HostileFleetArrived",
    L"HostileFleetEnRoute",
    L"HostilePlanetDestroyed",
    L"ModuleComplete",
    L"MoveCannotTravelBetweenPlanets",
    L"NoValidPath",
    L"NoValidPathObserved",
    L"NoValidPathBetweenStars",
    L"NoValidPathDueToBuff",
    L"Ping",
    L"PlanetUpgradeAlreadyMaxLevel",
    L"PlanetUpgradeComplete",
    L"PlanetUpgradeMaxLevelQueued",
    L"NewPlanetDiscovered",
    L"ArtifactDiscovered",
    L"ArtifactDiscoveredOther",
    L"BonusDiscovered",
    L"NothingDiscovered",
    L"LaunchSquadsDisabledByDebuff",
    L"PlayerBackUpArrived",
    L"PlayerCapitalShipCreated",
    L"PlayerCapitalShipLost",
    L"PlayerStarbaseLost",
    L"PlayerFleetArrived",
    L"PlayerFleetArrivedToFleetBeacon",
    L"PlayerFleetDeparted",
    L"PlayerFrigateCreated",
    L"PlayerPlanetColonized",
    L"PlayerCapitalPlanetChanged",
    L"PlayerPlanetLost",
    L"PlayerPlanetLostToCulture",
    L"PlayerPlanetSoonLostToCulture",
    L"PlayerPlanetUnderAttack",
    L"PlayerReceivedResourcesFromAlly",
    L"PlayerUnitUnderAttack",
    L"PlayerCapitalShipShieldsDown",
    L"PlayerCapitalShipHullSeverelyDamaged",
    L"AchievementCompleted",
    L"QuestAdded",
    L"QuestCompleted",
    L"QuestFailed",
    L"PlayerQuestAdded",
    L"PlayerQuestCompleted",
    L"PlayerQuestFailed",
    L"ResearchComplete",
    L"ResearchAlreadyMaxLevel",
    L"ResearchMaxLevelQueued",
    L"ResearchNotEnoughPointsInTier",
    L"ResearchNeedMoreLabModules",
    L"ResearchNeedPrerequisite",
    L"MoreModuleSlotsNeeded",
    L"SpaceMineLimitReached",
    L"StarBaseUpgradeNotEnoughUpgradePoints",
    L"StarBaseUpgradeAlreadyMaxLevel",
    L"StarBaseUpgradeMaxLevelQueued",
    L"InvalidModulePlacementPosition",
    L"AbilityUpgradeAlreadyMaxLevel",
    L"AbilityUpgradeRequiresHigherLevel",
    L"AbilityUpgradeNoUnspentPoints",
    L"ShipUpgradeAlreadyMaxLevel",
    L"ShipUpgradeAlreadyQueuedMaxLevel",
    L"UseAbilityCooldownNotExpired",
    L"UseAbilityDisabledByDebuff",
    L"UseAbilityNoAntimatter",
    L"UseAbilityNoUndockedSquadMembers",
    L"UseAbilityNotEnoughRoomForStarBase",
    L"UseAbilityCannotUseAbitraryLocationOnEntity",
    L"UseAbilityTooManyStarBases",
    L"UseAbilityMineIsNotActivated",
    L"UseAbilityTargetNotInRange",
    L"UseAbilityNoValidObjectType",
    L"UseAbilityPhaseSpaceTarget",
    L"UseAbilityNormalSpaceTarget",
    L"UseAbilityUnmetConstraintCanBeCaptured",
    L"UseAbilityUnmetConstraintCanHaveFighters",
    L"UseAbilityUnmetConstraintCanHaveShields",
    L"UseAbilityUnmetConstraintCanSpreadWeaponDamage",
    L"UseAbilityUnmetConstraintCanPhaseDodge",
    L"UseAbilityUnmetConstraintHasAbilityWithCooldown",
    L"UseAbilityUnmetConstraintHasAntimatter",
    L"UseAbilityUnmetConstraintHasPhaseMissiles",
    L"UseAbilityUnmetConstraintHasPopulation",
    L"UseAbilityUnmetConstraintHasEnergyWeapons",
    L"UseAbilityUnmetConstraintHasHullDamage",
    L"UseAbilityUnmetConstraintHasShieldDamage",
    L"UseAbilityUnmetConstraintHasAntiMatterShortage",
    L"UseAbilityUnmetConstraintHasWeapons",
    L"UseAbilityUnmetConstraintIsCargoShip",
    L"UseAbilityUnmetConstraintIsExplored",
    L"UseAbilityUnmetConstraintIsResourceExtractor",
    L"UseAbilityUnmetConstraintIsMovingToLocalOrbitBody",
    L"UseAbilityUnmetConstraintIsPsi",
    L"UseAbilityUnmetConstraintLinkedCargoShip",
    L"UseAbilityUnmetConstraintLinkedSquad",
    L"UseAbilityUnmetConstraintNotSelf",
    L"UseAbilityUnmetConstraintWithinSolarSystem",
    L"UseAbilityUnmetConstraintModuleUnderConstruction",
    L"UseAbilityUnmetConstraintModuleIsActivelyBeingConstructed",
    L"UseAbilityUnmetConstraintModuleNotActivelyBeingConstructed",
    L"UseAbilityUnmetConstraintIsNotHomeworld",
    L"UseAbilityUnmetConstraintNotInvulnerable",
    L"UseAbilityUnmetOwnerLinked",
    L"UseAbilityUnmetOwnerPlayer",
    L"UseAbilityUnmetOwnerFriendly",
    L"UseAbilityUnmetOwnerHostile",
    L"UseAbilityUnmetOwnerNoOwner",
    L"UseAbilityUnmetOwnerAlliedOrEnemy",
    L"GameStart",
    L"CapitalShipLevelUp",
    L"AttackTargetInvalidWithNoReason",
    L"AttackTargetInvalidAsNotDamagableDueToBuffs",
    L"AttackTargetInvalidAsNotEnemy",
    L"AttackTargetInvalidAsCantFireAtFighters",
    L"AttackTargetInvalidAsCantMoveAndTargetNotInRange",
    L"AttackTargetInvalidAsCantMoveToTarget",
    L"AttackTargetInvalidAsCanOnlyAttackStructures",
    L"AttackTargetInvalidAsMustBeInSameOrbitWell",
    L"AttackTargetInvalidAsNoWeaponsToBombPlanet",
    L"AttackTargetInvalidAsPlanetCantBeBombed",
    L"ScuttleShipStarted",
    L"ScuttleShipStopped",
    L"ScuttlePlanetStarted",
    L"ScuttlePlanetStopped",
    L"MarketBoom",
    L"MarketCrash",
    L"PlayerCultureFlippedEnemyPlanet",
    L"EnvoyTargetPlanetIsNowInvalid",
    L"OffensiveMissionDiscovered",
    L"MissionDiscovered",
};

// A list longer than Count does not compile, but a shorter one does, and the entries left over are
// null. A category added to the enum without a name here therefore still builds, and its slot
// holds a null pointer instead of a text. The same holds for the other tables.
constexpr const wchar_t* CATEGORY_NAMES[GameEventCategory::Count] = {L"Default", L"Ping", L"Production", L"Alliance",
                                                                     L"Threat"};

// Runs parallel to CATEGORY_NAMES and has to keep the same order: index 3 is Alliance there and
// IDS_GAMEEVENTCATEGORY_ALLIANCE here. If only one of the two is reordered, a category is named
// one way and labelled another, with no error from the compiler.
constexpr const wchar_t* CATEGORY_STRING_IDS[GameEventCategory::Count] = {
    L"IDS_GAMEEVENTCATEGORY_DEFAULT",  L"IDS_GAMEEVENTCATEGORY_PING",   L"IDS_GAMEEVENTCATEGORY_PRODUCTION",
    L"IDS_GAMEEVENTCATEGORY_ALLIANCE", L"IDS_GAMEEVENTCATEGORY_THREAT",
};

// An enumerator inserted at 2 in the enum alone shows how a mismatch spreads: the new value takes
// the name OpenPirateWindow, the action that moved from 2 to 3 becomes OpenMarketWindow, and the
// last value, now 5, finds a null entry.
constexpr const wchar_t* FOCUS_ACTION_NAMES[GameEventFocusActionType::Count] = {
    L"OpenResearchWindow", L"OpenPlayerWindow", L"OpenPirateWindow", L"OpenMarketWindow", L"OpenRelationshipWindow",
};

} // namespace

// There is no range check here; what a value outside the enum gives is up to NameOf. The names are
// fixed identifiers, not localised text, so they do not change with the language of the machine.
const wchar_t* GameEventType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, EVENT_TYPE_NAMES);
}

// Gives the plain name, such as Production for value 2. For a label the player reads, GetStringID
// leads to the localised text of the same category.
const wchar_t* GameEventCategory::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, CATEGORY_NAMES);
}

// The result is an id that still has to be looked up before it is shown. A value outside the table
// gives null, which GameEventText::Lookup turns into an empty string, so such a category shows as
// blank there.
const wchar_t* GameEventCategory::GetStringID(Enum value)
{
    // Both bounds are tested before the array is read, because the read itself is unchecked and a
    // cast can put a number into the enum that is none of its enumerators. The upper test is
    // strict since Count is itself a valid Enum value but has no entry: Count - 1 reads the last
    // slot, Count gives null.
    return value >= 0 && value < Count ? CATEGORY_STRING_IDS[value] : nullptr;
}

// Only names the action, for example OpenMarketWindow for value 3; no window is opened from here.
// As with event kinds, values out of range are left to NameOf.
const wchar_t* GameEventFocusActionType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, FOCUS_ACTION_NAMES);
}

} // namespace Yarv
