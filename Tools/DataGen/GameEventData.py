#!/usr/bin/env python3
"""Generates DataSource/GameInfo/GameEventData.gameeventdata: how each kind of game event behaves
(its list on the HUD, its button picture, its throttles and conditions), the display times of the
event window and the cull lists. Kinds are sorted into lists by a few rules below; the exceptions
are named.

Run from anywhere: python3 Tools/DataGen/GameEventData.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "GameInfo", "GameEventData.gameeventdata")

# The kinds of game event, in value order.
KINDS = [
    "AllianceCeaseFireBroken", "AllianceCeaseFireFormed", "AllianceCeaseFireOffered", "AllianceOtherBroken",
    "AllianceOtherFormed", "AllianceOtherOffered", "AllyBackUpArrived", "AllyBackUpEnRoute", "AllyCapitalShipLost",
    "AllyFleetArrived", "AllyPlanetLost", "AllyPlanetUnderAttack", "AllyRequestAttackPlanet", "AllyRequestDefendPlanet",
    "AllyUnitUnderAttack", "BountyAllDepleted", "BountyIncreasedOther", "BountyIncreasedPlayer", "BuyNoCommand",
    "BuyNoCredits", "BuyNoMetal", "BuyNoCrystal", "BuyNoFrigateFactory", "BuyNoCapitalShipFactory", "BuyNoAvailableShipSlots",
    "BuyNoAvailableCapitalShipSlots", "CannonShellDetected", "CannonUnderConstruction", "ColonizePlanetAlreadyOwned",
    "ColonizePlanetNotColonizable", "ColonizePlanetAlreadyBeingColonized", "ColonizeNeedPrerequisiteResearch",
    "ColonizePlanetHasTakeoverCulture", "ColonizePlanetHasDebuff", "ColonizePlanetBlockedByEnemyStarBase",
    "PirateFleetArrived", "PirateRaidImminent", "PirateRaidLaunched", "HostileFleetArrived", "HostileFleetEnRoute",
    "HostilePlanetDestroyed", "ModuleComplete", "MoveCannotTravelBetweenPlanets", "NoValidPath", "NoValidPathObserved",
    "NoValidPathBetweenStars", "NoValidPathDueToBuff", "Ping", "PlanetUpgradeAlreadyMaxLevel", "PlanetUpgradeComplete",
    "PlanetUpgradeMaxLevelQueued", "NewPlanetDiscovered", "ArtifactDiscovered", "ArtifactDiscoveredOther",
    "BonusDiscovered", "NothingDiscovered", "LaunchSquadsDisabledByDebuff", "PlayerBackUpArrived", "PlayerCapitalShipCreated",
    "PlayerCapitalShipLost", "PlayerStarbaseLost", "PlayerFleetArrived", "PlayerFleetArrivedToFleetBeacon",
    "PlayerFleetDeparted", "PlayerFrigateCreated", "PlayerPlanetColonized", "PlayerCapitalPlanetChanged",
    "PlayerPlanetLost", "PlayerPlanetLostToCulture", "PlayerPlanetSoonLostToCulture", "PlayerPlanetUnderAttack",
    "PlayerReceivedResourcesFromAlly", "PlayerUnitUnderAttack", "PlayerCapitalShipShieldsDown", "PlayerCapitalShipHullSeverelyDamaged",
    "AchievementCompleted", "QuestAdded", "QuestCompleted", "QuestFailed", "PlayerQuestAdded", "PlayerQuestCompleted",
    "PlayerQuestFailed", "ResearchComplete", "ResearchAlreadyMaxLevel", "ResearchMaxLevelQueued", "ResearchNotEnoughPointsInTier",
    "ResearchNeedMoreLabModules", "ResearchNeedPrerequisite", "MoreModuleSlotsNeeded", "SpaceMineLimitReached",
    "StarBaseUpgradeNotEnoughUpgradePoints", "StarBaseUpgradeAlreadyMaxLevel", "StarBaseUpgradeMaxLevelQueued",
    "InvalidModulePlacementPosition", "AbilityUpgradeAlreadyMaxLevel", "AbilityUpgradeRequiresHigherLevel",
    "AbilityUpgradeNoUnspentPoints", "ShipUpgradeAlreadyMaxLevel", "ShipUpgradeAlreadyQueuedMaxLevel", "UseAbilityCooldownNotExpired",
    "UseAbilityDisabledByDebuff", "UseAbilityNoAntimatter", "UseAbilityNoUndockedSquadMembers", "UseAbilityNotEnoughRoomForStarBase",
    "UseAbilityCannotUseAbitraryLocationOnEntity", "UseAbilityTooManyStarBases", "UseAbilityMineIsNotActivated",
    "UseAbilityTargetNotInRange", "UseAbilityNoValidObjectType", "UseAbilityPhaseSpaceTarget", "UseAbilityNormalSpaceTarget",
    "UseAbilityUnmetConstraintCanBeCaptured", "UseAbilityUnmetConstraintCanHaveFighters", "UseAbilityUnmetConstraintCanHaveShields",
    "UseAbilityUnmetConstraintCanSpreadWeaponDamage", "UseAbilityUnmetConstraintCanPhaseDodge", "UseAbilityUnmetConstraintHasAbilityWithCooldown",
    "UseAbilityUnmetConstraintHasAntimatter", "UseAbilityUnmetConstraintHasPhaseMissiles", "UseAbilityUnmetConstraintHasPopulation",
    "UseAbilityUnmetConstraintHasEnergyWeapons", "UseAbilityUnmetConstraintHasHullDamage", "UseAbilityUnmetConstraintHasShieldDamage",
    "UseAbilityUnmetConstraintHasAntiMatterShortage", "UseAbilityUnmetConstraintHasWeapons", "UseAbilityUnmetConstraintIsCargoShip",
    "UseAbilityUnmetConstraintIsExplored", "UseAbilityUnmetConstraintIsResourceExtractor", "UseAbilityUnmetConstraintIsMovingToLocalOrbitBody",
    "UseAbilityUnmetConstraintIsPsi", "UseAbilityUnmetConstraintLinkedCargoShip", "UseAbilityUnmetConstraintLinkedSquad",
    "UseAbilityUnmetConstraintNotSelf", "UseAbilityUnmetConstraintWithinSolarSystem", "UseAbilityUnmetConstraintModuleUnderConstruction",
    "UseAbilityUnmetConstraintModuleIsActivelyBeingConstructed", "UseAbilityUnmetConstraintModuleNotActivelyBeingConstructed",
    "UseAbilityUnmetConstraintIsNotHomeworld", "UseAbilityUnmetConstraintNotInvulnerable", "UseAbilityUnmetOwnerLinked",
    "UseAbilityUnmetOwnerPlayer", "UseAbilityUnmetOwnerFriendly", "UseAbilityUnmetOwnerHostile", "UseAbilityUnmetOwnerNoOwner",
    "UseAbilityUnmetOwnerAlliedOrEnemy", "GameStart", "CapitalShipLevelUp", "AttackTargetInvalidWithNoReason",
    "AttackTargetInvalidAsNotDamagableDueToBuffs", "AttackTargetInvalidAsNotEnemy", "AttackTargetInvalidAsCantFireAtFighters",
    "AttackTargetInvalidAsCantMoveAndTargetNotInRange", "AttackTargetInvalidAsCantMoveToTarget", "AttackTargetInvalidAsCanOnlyAttackStructures",
    "AttackTargetInvalidAsMustBeInSameOrbitWell", "AttackTargetInvalidAsNoWeaponsToBombPlanet", "AttackTargetInvalidAsPlanetCantBeBombed",
    "ScuttleShipStarted", "ScuttleShipStopped", "ScuttlePlanetStarted", "ScuttlePlanetStopped", "MarketBoom",
    "MarketCrash", "PlayerCultureFlippedEnemyPlanet", "EnvoyTargetPlanetIsNowInvalid", "OffensiveMissionDiscovered",
    "MissionDiscovered",
]

assert len(KINDS) == 167

THREATS = {
    "CannonShellDetected", "PirateFleetArrived", "PirateRaidImminent", "PirateRaidLaunched", "HostileFleetArrived",
    "HostileFleetEnRoute", "PlayerCapitalShipLost", "PlayerStarbaseLost", "PlayerPlanetLost",
    "PlayerPlanetLostToCulture", "PlayerPlanetSoonLostToCulture", "PlayerPlanetUnderAttack", "PlayerUnitUnderAttack",
    "PlayerCapitalShipShieldsDown", "PlayerCapitalShipHullSeverelyDamaged", "BountyIncreasedPlayer",
}
PRODUCTION = {
    "CannonUnderConstruction", "ModuleComplete", "PlanetUpgradeComplete", "NewPlanetDiscovered", "ArtifactDiscovered",
    "BonusDiscovered", "NothingDiscovered", "PlayerCapitalShipCreated", "PlayerFrigateCreated",
    "PlayerPlanetColonized", "PlayerCapitalPlanetChanged", "ResearchComplete", "CapitalShipLevelUp",
    "PlayerFleetArrived", "PlayerFleetArrivedToFleetBeacon", "PlayerFleetDeparted", "PlayerBackUpArrived",
    "HostilePlanetDestroyed", "PlayerCultureFlippedEnemyPlanet", "ScuttleShipStarted", "ScuttleShipStopped",
    "ScuttlePlanetStarted", "ScuttlePlanetStopped",
}
ALLIANCE_EXTRA = {
    "BountyIncreasedOther", "BountyAllDepleted", "PlayerReceivedResourcesFromAlly", "QuestAdded", "QuestCompleted",
    "QuestFailed", "PlayerQuestAdded", "PlayerQuestCompleted", "PlayerQuestFailed", "ArtifactDiscoveredOther",
    "OffensiveMissionDiscovered", "MissionDiscovered",
}
DEFAULT = {"GameStart", "AchievementCompleted", "MarketBoom", "MarketCrash", "Ping"}
# Answers to orders the player cannot give: heard at once, and only the latest few kept.
REFUSAL_PREFIXES = ("Buy", "Colonize", "Move", "NoValidPath", "UseAbility", "AttackTarget", "AbilityUpgrade",
                    "ShipUpgrade", "Research", "StarBaseUpgrade", "PlanetUpgradeAlready", "PlanetUpgradeMax")
REFUSAL_EXTRA = {"MoreModuleSlotsNeeded", "SpaceMineLimitReached", "InvalidModulePlacementPosition",
                 "LaunchSquadsDisabledByDebuff", "EnvoyTargetPlanetIsNowInvalid"}


def is_refusal(kind):
    if kind == "ResearchComplete":
        return False
    return kind.startswith(REFUSAL_PREFIXES) or kind in REFUSAL_EXTRA


def category(kind):
    if kind == "Ping":
        return "Ping"
    if kind in THREATS:
        return "Threat"
    if kind in PRODUCTION:
        return "Production"
    if kind.startswith(("Alliance", "Ally")) or kind in ALLIANCE_EXTRA:
        return "Alliance"
    return "Default"


ATTACK_NOTICES = {"PlayerPlanetUnderAttack", "PlayerUnitUnderAttack", "AllyPlanetUnderAttack", "AllyUnitUnderAttack"}
# Seconds between two accepted events of a kind at one orbit body.
ENTITY_THROTTLE = {
    "PlayerPlanetUnderAttack": 30.0, "PlayerUnitUnderAttack": 30.0, "AllyPlanetUnderAttack": 45.0,
    "AllyUnitUnderAttack": 45.0, "PlayerCapitalShipShieldsDown": 20.0, "PlayerCapitalShipHullSeverelyDamaged": 20.0,
    "PlayerPlanetSoonLostToCulture": 60.0, "HostileFleetEnRoute": 20.0, "HostileFleetArrived": 15.0,
    "PirateFleetArrived": 15.0, "CannonShellDetected": 10.0, "PlayerFleetArrived": 5.0,
}
# One notice about a planet under attack covers its ships there as well.
SHARED_THROTTLE = {"PlayerPlanetUnderAttack": "PlayerUnitUnderAttack", "AllyPlanetUnderAttack": "AllyUnitUnderAttack"}
NOT_IF_FOCUSED = {"PlayerPlanetUnderAttack", "PlayerUnitUnderAttack", "PlayerCapitalShipShieldsDown"}
NOT_IF_IN_VIEW = {"PlayerFleetArrived", "PlayerFleetArrivedToFleetBeacon", "ModuleComplete"}
REPLACES_SIMILAR = {"PlayerPlanetUnderAttack", "PlayerUnitUnderAttack", "AllyPlanetUnderAttack",
                    "AllyUnitUnderAttack", "PlayerPlanetSoonLostToCulture", "HostileFleetEnRoute",
                    "PirateRaidImminent", "PlayerCapitalShipShieldsDown", "PlayerCapitalShipHullSeverelyDamaged"}


def sound_throttle(kind):
    if kind in ATTACK_NOTICES:
        return 10.0
    if is_refusal(kind):
        return 1.0
    if kind in ("PlayerFrigateCreated", "PlayerFleetArrived", "PlayerFleetDeparted", "NothingDiscovered"):
        return 3.0
    return 0.0


CULL_LISTS = [
    (3, sorted(kind for kind in KINDS if is_refusal(kind))),
    (4, ["PlayerPlanetUnderAttack", "AllyPlanetUnderAttack", "PlayerUnitUnderAttack", "AllyUnitUnderAttack"]),
    (3, ["NewPlanetDiscovered", "ArtifactDiscovered", "BonusDiscovered", "NothingDiscovered"]),
    (3, ["PlayerFleetArrived", "PlayerFleetArrivedToFleetBeacon", "PlayerFleetDeparted"]),
    (1, ["PirateRaidImminent"]),
    (2, ["PlayerFrigateCreated"]),
]


def main():
    a = ArchiveText()
    a.float("resetSelectedGameEventTime", 8.0)
    a.float("showNewGameEventTime", 6.0)
    a.float("fadeGameEventTime", 1.5)
    a.float("removeExpiredGameEventTime", 300.0)
    for kind in KINDS:
        with a.block("GameEventDef:%s" % kind):
            a.string("categoryId", category(kind))
            a.string("hudButtonBrush", "GameEvent_%s" % kind)
            a.float("entityThrottleTime", ENTITY_THROTTLE.get(kind, 0.0))
            a.float("globalSoundThrottleTime", sound_throttle(kind))
            a.string("thottleSharedGameEventId", SHARED_THROTTLE.get(kind, "Invalid"))
            a.bool("onlyAddIfNotFocused", kind in NOT_IF_FOCUSED)
            a.bool("onlyAddIfSelected", False)
            a.bool("onlyAddIfNotInView", kind in NOT_IF_IN_VIEW)
            a.bool("shouldRemoveAllSimilarEvents", kind in REPLACES_SIMILAR)
    a.int("cullLists", len(CULL_LISTS))
    for max_count, kinds in CULL_LISTS:
        assert all(kind in KINDS for kind in kinds)
        with a.block("cullList"):
            a.int("maxCount", max_count)
            a.int("eventTypeCount", len(kinds))
            for kind in kinds:
                a.string("event", kind)
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    a.save(OUTPUT)


if __name__ == "__main__":
    main()
