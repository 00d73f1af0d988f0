/*
 * Gives numbers to what a player can be told, the list it goes in, what its button opens and how
 * an attacking force is described. Each namespace wraps a plain enum, so values are written as
 * GameEventType::Ping and convert to int without a cast. The four share one shape: Invalid is -1,
 * the usable values run from 0 without gaps, and Count comes last, so a loop from 0 up to but not
 * including Count visits each usable value once. Nothing here holds state; the name functions are
 * only declared.
 */
#pragma once

#include <cstdint>

namespace Yarv
{

// The kinds of notice the game gives a player. Data and save files name them; what each kind does
// (its list, picture, throttles and conditions) is data too, one definition per kind.
namespace GameEventType
{
// The numbers follow from position alone: AllianceCeaseFireBroken is 0 and MissionDiscovered, the
// last kind, is 166. A kind put in the middle moves up every one after it, so one added just
// before Ping, now 47, would make Ping 48. Any table laid out by these numbers has to change in
// the same step.
enum Enum : int32_t
{
    // Being -1, this is not what zeroed memory holds: a value set to 0 means
    // AllianceCeaseFireBroken, so a variable with no kind yet has to be given Invalid explicitly.
    Invalid = -1,
    AllianceCeaseFireBroken,
    AllianceCeaseFireFormed,
    AllianceCeaseFireOffered,
    AllianceOtherBroken,
    AllianceOtherFormed,
    AllianceOtherOffered,
    AllyBackUpArrived,
    AllyBackUpEnRoute,
    AllyCapitalShipLost,
    AllyFleetArrived,
    AllyPlanetLost,
    AllyPlanetUnderAttack,
    AllyRequestAttackPlanet,
    AllyRequestDefendPlanet,
    AllyUnitUnderAttack,
    BountyAllDepleted,
    BountyIncreasedOther,
    BountyIncreasedPlayer,
    BuyNoCommand,
    BuyNoCredits,
    BuyNoMetal,
    BuyNoCrystal,
    BuyNoFrigateFactory,
    BuyNoCapitalShipFactory,
    BuyNoAvailableShipSlots,
    BuyNoAvailableCapitalShipSlots,
    CannonShellDetected,
    CannonUnderConstruction,
    ColonizePlanetAlreadyOwned,
    ColonizePlanetNotColonizable,
    ColonizePlanetAlreadyBeingColonized,
    ColonizeNeedPrerequisiteResearch,
    ColonizePlanetHasTakeoverCulture,
    ColonizePlanetHasDebuff,
    ColonizePlanetBlockedByEnemyStarBase,
    PirateFleetArrived,
    PirateRaidImminent,
    PirateRaidLaunched,
    HostileFleetArrived,
    HostileFleetEnRoute,
    HostilePlanetDestroyed,
    ModuleComplete,
    MoveCannotTravelBetweenPlanets,
    NoValidPath,
    NoValidPathObserved,
    NoValidPathBetweenStars,
    NoValidPathDueToBuff,
    Ping,
    PlanetUpgradeAlreadyMaxLevel,
    PlanetUpgradeComplete,
    PlanetUpgradeMaxLevelQueued,
    NewPlanetDiscovered,
    ArtifactDiscovered,
    ArtifactDiscoveredOther,
    BonusDiscovered,
    NothingDiscovered,
    LaunchSquadsDisabledByDebuff,
    PlayerBackUpArrived,
    PlayerCapitalShipCreated,
    PlayerCapitalShipLost,
    PlayerStarbaseLost,
    PlayerFleetArrived,
    PlayerFleetArrivedToFleetBeacon,
    PlayerFleetDeparted,
    PlayerFrigateCreated,
    PlayerPlanetColonized,
    PlayerCapitalPlanetChanged,
    PlayerPlanetLost,
    PlayerPlanetLostToCulture,
    PlayerPlanetSoonLostToCulture,
    PlayerPlanetUnderAttack,
    PlayerReceivedResourcesFromAlly,
    PlayerUnitUnderAttack,
    PlayerCapitalShipShieldsDown,
    PlayerCapitalShipHullSeverelyDamaged,
    AchievementCompleted,
    QuestAdded,
    QuestCompleted,
    QuestFailed,
    PlayerQuestAdded,
    PlayerQuestCompleted,
    PlayerQuestFailed,
    ResearchComplete,
    ResearchAlreadyMaxLevel,
    ResearchMaxLevelQueued,
    ResearchNotEnoughPointsInTier,
    ResearchNeedMoreLabModules,
    ResearchNeedPrerequisite,
    MoreModuleSlotsNeeded,
    SpaceMineLimitReached,
    StarBaseUpgradeNotEnoughUpgradePoints,
    StarBaseUpgradeAlreadyMaxLevel,
    StarBaseUpgradeMaxLevelQueued,
    InvalidModulePlacementPosition,
    AbilityUpgradeAlreadyMaxLevel,
    AbilityUpgradeRequiresHigherLevel,
    AbilityUpgradeNoUnspentPoints,
    ShipUpgradeAlreadyMaxLevel,
    ShipUpgradeAlreadyQueuedMaxLevel,
    UseAbilityCooldownNotExpired,
    UseAbilityDisabledByDebuff,
    UseAbilityNoAntimatter,
    UseAbilityNoUndockedSquadMembers,
    UseAbilityNotEnoughRoomForStarBase,
    UseAbilityCannotUseAbitraryLocationOnEntity,
    UseAbilityTooManyStarBases,
    UseAbilityMineIsNotActivated,
    UseAbilityTargetNotInRange,
    UseAbilityNoValidObjectType,
    UseAbilityPhaseSpaceTarget,
    UseAbilityNormalSpaceTarget,
    UseAbilityUnmetConstraintCanBeCaptured,
    UseAbilityUnmetConstraintCanHaveFighters,
    UseAbilityUnmetConstraintCanHaveShields,
    UseAbilityUnmetConstraintCanSpreadWeaponDamage,
    UseAbilityUnmetConstraintCanPhaseDodge,
    UseAbilityUnmetConstraintHasAbilityWithCooldown,
    UseAbilityUnmetConstraintHasAntimatter,
    UseAbilityUnmetConstraintHasPhaseMissiles,
    UseAbilityUnmetConstraintHasPopulation,
    UseAbilityUnmetConstraintHasEnergyWeapons,
    UseAbilityUnmetConstraintHasHullDamage,
    UseAbilityUnmetConstraintHasShieldDamage,
    UseAbilityUnmetConstraintHasAntiMatterShortage,
    UseAbilityUnmetConstraintHasWeapons,
    UseAbilityUnmetConstraintIsCargoShip,
    UseAbilityUnmetConstraintIsExplored,
    UseAbilityUnmetConstraintIsResourceExtractor,
    UseAbilityUnmetConstraintIsMovingToLocalOrbitBody,
    UseAbilityUnmetConstraintIsPsi,
    UseAbilityUnmetConstraintLinkedCargoShip,
    UseAbilityUnmetConstraintLinkedSquad,
    UseAbilityUnmetConstraintNotSelf,
    UseAbilityUnmetConstraintWithinSolarSystem,
    UseAbilityUnmetConstraintModuleUnderConstruction,
    UseAbilityUnmetConstraintModuleIsActivelyBeingConstructed,
    UseAbilityUnmetConstraintModuleNotActivelyBeingConstructed,
    UseAbilityUnmetConstraintIsNotHomeworld,
    UseAbilityUnmetConstraintNotInvulnerable,
    UseAbilityUnmetOwnerLinked,
    UseAbilityUnmetOwnerPlayer,
    UseAbilityUnmetOwnerFriendly,
    UseAbilityUnmetOwnerHostile,
    UseAbilityUnmetOwnerNoOwner,
    UseAbilityUnmetOwnerAlliedOrEnemy,
    GameStart,
    CapitalShipLevelUp,
    AttackTargetInvalidWithNoReason,
    AttackTargetInvalidAsNotDamagableDueToBuffs,
    AttackTargetInvalidAsNotEnemy,
    AttackTargetInvalidAsCantFireAtFighters,
    AttackTargetInvalidAsCantMoveAndTargetNotInRange,
    AttackTargetInvalidAsCantMoveToTarget,
    AttackTargetInvalidAsCanOnlyAttackStructures,
    AttackTargetInvalidAsMustBeInSameOrbitWell,
    AttackTargetInvalidAsNoWeaponsToBombPlanet,
    AttackTargetInvalidAsPlanetCantBeBombed,
    ScuttleShipStarted,
    ScuttleShipStopped,
    ScuttlePlanetStarted,
    ScuttlePlanetStopped,
    MarketBoom,
    MarketCrash,
    PlayerCultureFlippedEnemyPlanet,
    EnvoyTargetPlanetIsNowInvalid,
    OffensiveMissionDiscovered,
    MissionDiscovered,
    Count
};
// Stops the build when a kind is added or removed without this number being changed too, a prompt
// to bring along whatever is kept per kind. It checks the total only: two kinds that swap places,
// or one removed while another is added, still give 167.
static_assert(Count == 167);

// "Invalid" for -1; null (asserted) outside the range.
const wchar_t* ToString(Enum value);
} // namespace GameEventType

// The five lists of events a player sees, one button each on the HUD. A kind without a category
// still sounds but is never listed.
namespace GameEventCategory
{
// Usable values are 0 (Default) to 4 (Threat), which makes Count 5. Ping here is 1 and has nothing
// to do with GameEventType::Ping, which is 47. Both convert to int, so an index taken from the
// wrong enum still compiles.
enum Enum : int32_t
{
    // Stands for having no category. It must be tested for before a category is used as an index,
    // since -1 lies in front of the first list.
    Invalid = -1,
    Default,
    Ping,
    Production,
    Alliance,
    Threat,
    Count
};
// Each namespace has its own ToString, and the type of the argument finds the right one even when
// the call is not qualified. A plain int does not convert to the enum, so a number read from
// elsewhere needs a cast first.
const wchar_t* ToString(Enum value);
// The string id of the category's title.
const wchar_t* GetStringID(Enum value);
} // namespace GameEventCategory

// What an event's focus button opens.
namespace GameEventFocusActionType
{
// Usable values are 0 (OpenResearchWindow) to 4 (OpenRelationshipWindow), which makes Count 5.
enum Enum : int32_t
{
    // No action at all; 0 cannot serve for that, as it already means OpenResearchWindow.
    Invalid = -1,
    OpenResearchWindow,
    OpenPlayerWindow,
    OpenPirateWindow,
    OpenMarketWindow,
    OpenRelationshipWindow,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace GameEventFocusActionType

// How an attack notice describes the ships of the attacker.
namespace GameEventFleetType
{
// Usable values are 0 (Scout) to 7 (Huge), which makes Count 8. The order mixes kinds of ship with
// sizes of force, so a greater number does not by itself mean a stronger attacker. Unlike the
// three enums above, this one declares no ToString.
enum Enum : int32_t
{
    Invalid = -1,
    Scout,
    Ship,
    ScoutingParty,
    CapitalShip,
    Defense,
    Small,
    Large,
    Huge,
    Count
};
} // namespace GameEventFleetType

} // namespace Yarv
