#!/usr/bin/env python3
"""Generates DataSource/GameInfo/Gameplay.constants, every tuning number of the simulation outside
the entity definitions. The repeating tables (damage bonuses, pace tables, relationship thresholds)
come from a few rules here, so balancing changes one line rather than seventy-two.

Run from anywhere: python3 Tools/DataGen/GameplayConstants.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "GameInfo", "Gameplay.constants")

PACES = ["Slow", "Normal", "Fast", "Faster"]
FLEET_SUPPLIES = ["Small", "Normal", "Large"]
ATTACK_TYPES = ["ANTIVERYLIGHT", "ANTILIGHT", "ANTIMEDIUM", "ANTIHEAVY", "ANTIVERYHEAVY", "ANTIMODULE", "COMPOSITE",
                "CAPITALSHIP", "CAPITALABILITY"]
ARMOR_TYPES = ["CapitalShip", "VeryLight", "Light", "Medium", "Heavy", "VeryHeavy", "Module", "Pirate"]
TARGET_TYPES = ["CAPITALSHIP", "INTERCEPTOR", "BOMBER"]
ALLIANCE_TYPES = ["Trade", "ExternalVision", "InternalVision", "CeaseFire", "PeaceTreaty", "ResearchPact",
                  "MetalPact", "AntimatterPact", "ArmorPact", "BeamWeaponPact", "CulturePact", "MetalCrystalPact",
                  "MissileWeaponPact", "PhaseJumpPact", "PlanetBombingPact", "ShieldPact", "ShipStructureMaxPact",
                  "ShipStructureRegenPact", "StrikecraftPact", "SupplyPact", "TacticalSlotsPact",
                  "WeaponCooldownPact", "TradeIncomePact"]
RELATIONSHIP_LEVELS = ["Hateful", "Abysmal", "Warming", "Neutral", "Friendly", "Peaceful", "Cooperative",
                       "Beneficial", "Symbiotic", "Devoted"]
AI_STYLES = ["Aggressive", "Defensive", "Research", "Economic"]
AI_SPENDING = ["BuildShip", "BuildModuleTactical", "BuildModuleCivilian", "BuildModuleResearch", "UpgradeResearch",
               "UpgradePlanetArtifactLevel", "UpgradePlanetPopulation", "UpgradePlanetInfastructure",
               "MaxBountyBidCount", "UpgradeStarBase"]

# A weapon made against one weight class of hull hits it hardest, its neighbours well, and the far
# end of the scale poorly. Index: distance between the weapon's class and the hull's class.
FALLOFF = [0.5, 0.15, -0.1, -0.25, -0.4]
HULL_TIER = {"VeryLight": 0, "Light": 1, "Medium": 2, "Heavy": 3, "VeryHeavy": 4}
# Capital ships and structures sit outside the five weight classes.
AGAINST_CAPITAL = [-0.5, -0.35, -0.15, 0.25, 0.35]
AGAINST_MODULE = [-0.5, -0.4, -0.25, -0.1, 0.0]


def damage_bonus(attack, armor):
    if attack.startswith("ANTI") and attack != "ANTIMODULE":
        tier = ["ANTIVERYLIGHT", "ANTILIGHT", "ANTIMEDIUM", "ANTIHEAVY", "ANTIVERYHEAVY"].index(attack)
        if armor == "CapitalShip":
            return AGAINST_CAPITAL[tier]
        if armor == "Module":
            return AGAINST_MODULE[tier]
        if armor == "Pirate":
            # Pirate hulls are patched medium hulls: the medium row, softened.
            return round(FALLOFF[abs(tier - 2)] * 0.8, 2)
        return FALLOFF[abs(tier - HULL_TIER[armor])]
    if attack == "ANTIMODULE":
        return {"Module": 0.75, "CapitalShip": -0.25, "Pirate": -0.2}.get(armor, -0.35)
    if attack == "COMPOSITE":
        return {"Module": -0.15, "Pirate": 0.1}.get(armor, 0.0)
    if attack == "CAPITALSHIP":
        return {"CapitalShip": 0.1, "Module": -0.1}.get(armor, 0.0)
    # Abilities hit what they target; structures shrug off a share.
    return {"Module": -0.5}.get(armor, 0.0)


# Chance to hit a capital ship, an interceptor and a bomber: small craft dodge heavy guns.
CHANCE_TO_HIT = {
    "ANTIVERYLIGHT": [1.0, 0.85, 0.85],
    "ANTILIGHT": [1.0, 0.6, 0.65],
    "ANTIMEDIUM": [1.0, 0.35, 0.4],
    "ANTIHEAVY": [1.0, 0.2, 0.25],
    "ANTIVERYHEAVY": [1.0, 0.1, 0.15],
    "ANTIMODULE": [1.0, 0.05, 0.05],
    "COMPOSITE": [1.0, 0.5, 0.5],
    "CAPITALSHIP": [1.0, 0.4, 0.45],
    "CAPITALABILITY": [1.0, 1.0, 1.0],
}

# Pace scalars from "Slow" to "Faster".
PACE_SCALARS = [0.6, 1.0, 1.5, 2.25]
# The build, research and income rates of a pace enter their formulas as modifiers (a multiplier m
# is the modifier m - 1 above 1, and 1 - 1/m below): Normal changes nothing.
PACE_MODIFIERS = [1.0 - 1.0 / s if s < 1.0 else s - 1.0 for s in PACE_SCALARS]


def spawn_ships(a, min_points, max_points, required, randoms):
    a.float("minFleetPoints", min_points)
    a.float("maxFleetPoints", max_points)
    a.int("requiredShipCount", len(required))
    for ship_type, min_count, max_count in required:
        with a.block("requiredShip"):
            a.string("type", ship_type)
            a.int("minCount", min_count)
            a.int("maxCount", max_count)
    a.int("randomShipCount", len(randoms))
    for ship_type, weight in randoms:
        with a.block("randomShip"):
            a.string("type", ship_type)
            a.int("weight", weight)


def economy(a):
    a.float("DefaultSalvageRefundPercent", 0.4)
    a.float("bountyPerExperiencePointMin", 1.5)
    a.float("bountyPerExperiencePointMax", 3.0)
    a.float("bountyThresholdMin", 150.0)
    a.float("bountyThresholdMax", 600.0)
    a.float("percOfBuildTimeForScuttleTime", 0.5)
    a.int("buildCountSmallPerButtonPress", 1)
    a.int("buildCountLargePerButtonPress", 5)
    a.float("minTimeBetweenResourcePickUps", 2.0)


def planet(a):
    a.float("allegiancePassiveGainRate", 0.004)
    # The loss rates are added to allegiance as they stand: they are negative.
    a.float("allegiancePassiveLossRate", -0.006)
    a.float("allegianceFriendlyMaxGainRate", 0.02)
    a.float("allegianceEnemyMaxLossRate", -0.025)
    a.float("allegianceGainFromCultureMax", 0.15)
    a.float("startingPopulationPercOfMax", 0.25)
    a.float("healthOnColonize", 0.3)
    a.float("healthRegenRatePercWhenBombed", 0.25)
    a.float("considerBeingBombedTimeForHealthRegen", 12.0)
    a.float("considerBeingBombedTimeForPopulationGrowth", 20.0)
    a.float("populationGrowthPercWhenBombed", 0.2)
    a.float("moduleConstructorRespawnTime", 45.0)
    a.float("moduleConstructorRespawnTimeWithEnemies", 90.0)
    a.float("baseTaxRatePerPopulation", 0.08)
    # Base allegiance falls by five points per lane away from the capital.
    allegiance = [1.0 - 0.05 * distance for distance in range(11)]
    a.int("planetBaseAllegianceAtDistanceCount", len(allegiance))
    for value in allegiance:
        a.float("allegiance", round(value, 2))
    a.float("planetCultureTakeOverPercWarning", 0.75)
    a.float("experienceGainedForDestroying", 60.0)
    a.float("scuttleTime", 40.0)


def capital_ship(a):
    for level in range(10):
        with a.block("ExperienceLevelData:%d" % level):
            last = level == 9
            a.float("ExperienceNeededForNextLevel", 0.0 if last else 100.0 + 120.0 * level + 20.0 * level * level)
            a.float("ExperienceGainedForDestroying", 40.0 + 15.0 * level)
            a.float("UpgradePriceForNextLevel", 0.0 if last else 300.0 + 125.0 * level)
    a.string("LevelUpEffectName", "Effect_CapitalShipLevelUp")
    a.string("LevelUpEffectSoundID", "Sound_CapitalShipLevelUp")
    a.float("PurchaseNextLevelTime", 20.0)


def culture(a):
    a.float("minPropagatedCultureRate", 0.002)
    a.float("culturePropagationPerc", 0.5)
    a.float("cultureDecayRate", 0.003)
    a.float("neutralOrbitBodyCultureRepelRateMultiplier", 0.5)
    a.float("enemyOrbitBodyCultureRepelRateMultiplier", 1.0)


def damage(a):
    for attack in ATTACK_TYPES:
        with a.block("ChanceToHitTargetType:%s" % attack):
            for target, chance in zip(TARGET_TYPES, CHANCE_TO_HIT[attack]):
                a.float(target, chance)
    for attack in ATTACK_TYPES:
        for armor in ARMOR_TYPES:
            # Stored as the factor a hit is multiplied by: the bonus on top of the whole hit.
            a.float("DamagePercentBonus:%s:%s" % (attack, armor), round(1.0 + damage_bonus(attack, armor), 4))
    a.float("HullPointPercentageIncreasePerArmorPoint", 0.05)
    effects = ["Effect_CriticalHitSparks", "Effect_CriticalHitBurst"]
    a.int("NumCriticalHitEffectNames", len(effects))
    for name in effects:
        a.string("EffectName", name)
    sounds = ["Sound_CriticalHitA", "Sound_CriticalHitB"]
    a.int("NumCriticalHitEffectSoundIDs", len(sounds))
    for name in sounds:
        a.string("SoundID", name)
    persistent = [("Effect_HullSmoke", 2, 0.3), ("Effect_HullFire", 2, 0.55), ("Effect_HullSparks", 3, 0.8)]
    a.int("NumPersistentHullDamageEffects", len(persistent))
    for name, count, threshold in persistent:
        with a.block("Definition"):
            a.string("effectName", name)
            a.int("maxNumEffects", count)
            a.float("minHullDamagePercentage", threshold)
    a.float("InCombatHullRegenerationPenalty", 0.5)
    a.float("InCombatFighterBuildRatePenalty", 0.5)
    a.float("considerBeingDamagedTime", 8.0)
    a.float("enemyDPSInOrbitBodyISquadOwnerBuildRateScalar", 0.02)


def research(a):
    for tier, labs in enumerate([0, 1, 2, 3, 4, 5, 6, 8]):
        a.int("tierLabCount-%d" % tier, labs)
    # Rebellions grow with the tier of research that provokes them.
    rebellions = [
        (300.0, 480.0, 20.0, 6.0, 10.0, [("FrigateRebelRaider", 3), ("FrigateRebelGunship", 1)]),
        (240.0, 420.0, 20.0, 12.0, 18.0, [("FrigateRebelRaider", 2), ("FrigateRebelGunship", 2)]),
        (180.0, 360.0, 15.0, 20.0, 30.0, [("FrigateRebelGunship", 3), ("FrigateRebelSiege", 1)]),
    ]
    a.int("rebellionInfoCount", len(rebellions))
    for min_time, max_time, delay, min_points, max_points, randoms in rebellions:
        with a.block("rebellionInfo"):
            a.float("minTimeBetweenAttacks", min_time)
            a.float("maxTimeBetweenAttacks", max_time)
            a.float("arrivalDelayTime", delay)
            with a.block("spawnShips"):
                spawn_ships(a, min_points, max_points, [], randoms)


def visibility(a):
    # A mesh is drawn while the camera is within its radius times these (the entry vehicle's is
    # the distance itself): a started game frames the home planet from 25 of its radii, and ships
    # and modules stay meshes across the planet's neighbourhood.
    a.float("capitalShipRadiusMultiplier", 120.0)
    a.float("entryVehicleRadiusMultiplier", 20000.0)
    a.float("frigateRadiusMultiplier", 150.0)
    a.float("planetRadiusMultiplier", 60.0)
    a.float("asteroidRadiusMultiplier", 40.0)
    a.float("resourceAsteroidRadiusMultiplier", 80.0)
    a.float("debrisRadiusMultiplier", 80.0)
    a.float("cannonShellRadiusMultiplier", 400.0)
    a.float("starRadiusMultiplier", 60.0)
    a.float("planetModuleRadiusMultiplier", 150.0)
    a.float("starBaseRadiusMultiplier", 120.0)
    a.float("spaceMineRadiusMultiplier", 300.0)
    a.float("fighterRadiusMultiplier", 300.0)
    a.float("maxFighterMeshDistanceToCamera", 15000.0)
    # Beyond these radii of a well its pip clouds stand for its children: as far as the well's own
    # mesh distance (no farther, the load checks), well past its ships' mesh distances, so that a
    # ship shows its icon between its mesh and its well's clouds.
    a.float("mainViewIconChildrenPlanetRadiusMultiplier", 60.0)
    a.float("mainViewIconChildrenAsteroidRadiusMultiplier", 40.0)
    a.float("mainViewIconChildrenStarRadiusMultiplier", 60.0)
    a.float("veryDistantIconFadeNearThresholdDistance", 400000.0)
    a.float("veryDistantIconFadeFarThresholdDistance", 600000.0)


def pirates(a):
    a.float("arrivalDelayTime", 25.0)
    a.float("minSupply", 40.0)
    a.float("maxSupply", 400.0)
    # A raid's strength sums these per player in play and reaches full strength at 1: about 40
    # planets, 100 cargo ships or 5000 credits of bounty per player each fill it alone.
    a.float("strengthPerOwnedPlanet", 0.025)
    a.float("strengthPerCargoShip", 0.01)
    a.float("strengthPerBounty", 0.0002)
    a.float("firstWarningTime", 900.0)
    a.float("normalWarningTime", 600.0)
    a.float("minSendRaidTime", 90.0)
    a.float("maxSendRaidTime", 150.0)
    a.float("pirateQuestCooldownTime", 300.0)
    a.float("minQuestCredits", 400.0)
    a.float("maxQuestCredits", 2500.0)
    a.int("maxNumUpgradesPerRaid", 2)
    a.int("juicyPlanetModuleThreshold", 2)
    for level, threshold in enumerate([0.0, 0.15, 0.35, 0.6, 1.0]):
        a.float("raidStrengthThreshold:%d" % level, threshold)
    compositions = [
        ([], [("Frigate_Marauder_Raider", 3), ("Frigate_Marauder_Gunship", 1)]),
        ([], [("Frigate_Marauder_Raider", 2), ("Frigate_Marauder_Gunship", 2)]),
        ([], [("Frigate_Marauder_Raider", 2), ("Frigate_Marauder_Gunship", 3), ("Frigate_Marauder_Siege", 1)]),
        ([], [("Frigate_Marauder_Gunship", 3), ("Frigate_Marauder_Siege", 2), ("Frigate_Marauder_Carrier", 1)]),
        ([("Frigate_Marauder_Carrier", 1, 2)],
         [("Frigate_Marauder_Gunship", 3), ("Frigate_Marauder_Siege", 3), ("Frigate_Marauder_Carrier", 1)]),
    ]
    for level, (required, randoms) in enumerate(compositions):
        with a.block("pirateRaidComposition:%d" % level):
            a.int("requiredShipCount", len(required))
            for ship_type, min_count, max_count in required:
                with a.block("requiredShip"):
                    a.string("type", ship_type)
                    a.int("minCount", min_count)
                    a.int("maxCount", max_count)
            a.int("randomShipCount", len(randoms))
            for ship_type, weight in randoms:
                with a.block("randomShip"):
                    a.string("type", ship_type)
                    a.int("weight", weight)
    for name, threshold in zip(["Weak", "Moderate", "Strong", "Massive", "Overwhelming"],
                               [0.0, 60.0, 140.0, 260.0, 400.0]):
        a.float("fleetStrengthLevel:%s" % name, threshold)


def pace_tables(a):
    for pace, scalar in zip(PACES, PACE_MODIFIERS):
        with a.block("buildSpeedData-%s" % pace):
            a.float("shipBuildRateGameSpeedScalar", scalar)
            a.float("moduleBuildRateGameSpeedScalar", scalar)
    for pace, scalar in zip(PACES, PACE_SCALARS):
        with a.block("cultureSpeedData-%s" % pace):
            # Faster culture reaches further along a lane of the same length.
            a.float("cultureConnectionReferenceLength", 20000.0 * scalar)
            a.float("allegianceShiftRateScalar", scalar)
    for pace, scalar in zip(PACES, PACE_MODIFIERS):
        with a.block("researchSpeedData-%s" % pace):
            a.float("researchRateGameSpeedScalar", scalar)
    for pace, scalar in zip(PACES, PACE_MODIFIERS):
        with a.block("incomeSpeedData-%s" % pace):
            a.float("incomeRateGameSpeedScalar", scalar)
    for supply, scalar in zip(FLEET_SUPPLIES, [0.75, 1.0, 1.5]):
        with a.block("fleetSupplyData-%s" % supply):
            a.float("fleetSupplyScalar", scalar)
    # Ship physics takes these as summed modifiers (1 + x above 0, 1 / (1 - x) below): the game's
    # paces fly at 0.75, 1, 1.25 and 1.5 times the ships' own speeds.
    for pace, scalar in zip(PACES, [-1.0 / 3.0, 0.0, 0.25, 0.5]):
        with a.block("shipPhysicsSpeedData-%s" % pace):
            a.float("shipLinearMaxSpeedGameSpeedScalar", scalar)
            a.float("shipLinearAccelerationGameSpeedScalar", scalar)
            a.float("shipLinearDecelerationGameSpeedScalar", scalar)
    for pace, scalar in zip(PACES, PACE_SCALARS):
        with a.block("diplomaticPointsSpeedData-%s" % pace):
            a.float("diplomaticPointsRateSpeedScalar", scalar)


def market(a):
    a.float("sellPrice", 0.8)
    a.float("buyPrice", 2.0)
    a.float("priceIncreaseAtMaxShift", 3.0)
    a.float("minTimeForMarketChange", 60.0)
    a.float("maxTimeForMarketChange", 180.0)
    a.float("minTimeToCrashOrBoom", 20.0)
    a.float("maxTimeToCrashOrBoom", 40.0)
    a.float("minLengthOfCrashOrBoom", 90.0)
    a.float("maxLengthOfCrashOrBoom", 180.0)
    a.float("normalMarketMinShift", 0.3)
    a.float("normalMarketMaxShift", 0.7)
    a.float("boomThresholdPerPlayer", 1500.0)
    # Negative: a crash comes from selling, when the net change falls below it.
    a.float("crashThresholdPerPlayer", -1500.0)
    a.float("boomMinShift", 0.8)
    a.float("crashMaxShift", 0.2)
    a.float("netChangeForCrash", -0.5)
    a.float("netChangeForBoom", 0.5)


def ai_shared(a):
    weights = {
        "Aggressive": [40, 15, 10, 5, 10, 3, 5, 5, 2, 5],
        "Defensive": [20, 30, 10, 5, 12, 3, 6, 6, 1, 7],
        "Research": [18, 10, 10, 20, 25, 4, 4, 5, 1, 3],
        "Economic": [18, 8, 25, 8, 12, 4, 10, 12, 1, 2],
    }
    for style in AI_STYLES:
        with a.block("table-%s" % style):
            for kind, weight in zip(AI_SPENDING, weights[style]):
                a.int(kind, weight)


def diplomacy(a):
    # Deeper pacts need warmer relations; the first five are the basic treaties.
    offer = [10.0, 15.0, 25.0, 5.0, 20.0] + [30.0] * 18
    for alliance, value in zip(ALLIANCE_TYPES, offer):
        a.float("offerOrAcceptTreatyHappinessThreshold:%s" % alliance, value)
    for alliance, value in zip(ALLIANCE_TYPES, offer):
        a.float("breakTreatyHappinessThreshold:%s" % alliance, value - 20.0)
    for alliance, value in zip(ALLIANCE_TYPES, offer):
        a.float("relationshipRequirement:%s" % alliance, value * 0.5)
    a.float("timeBetweenTreatyOffers", 300.0)
    a.float("timeBetweenQuests", 420.0)
    a.float("maxRelationship", 50.0)
    a.float("fleetStrengthMin", -10.0)
    a.float("missionHappinessModifier", 1.0)
    a.float("rejectMissionHappinessModifier", 0.5)
    a.float("militaryActionModifier", 1.0)
    a.float("negativeMilitaryActionCap", -25.0)
    a.float("diplomaticActionModifier", 1.0)
    a.float("adjacentTerritoryModifier", -2.0)
    a.float("aggressivenessModifierMax", 5.0)
    a.float("aggressivenessModifierMin", -5.0)
    a.float("happinessToRelationshipRatio", 1.0)
    a.float("creditsGivenRelationshipRatio", 0.01)
    a.float("metalGivenRelationshipRatio", 0.02)
    a.float("crystalGivenRelationshipRatio", 0.025)
    a.float("resourceGivenMax", 15.0)
    a.float("resourceGivenChangeRate", -0.02)
    a.float("planetaryEnvoyBonusDecayRate", -0.01)
    # An envoy's visits lift a planet's regard by at most 1: a partner fostered on eight planets
    # stands 8 higher, past what vision sharing asks but not past what a war's kills take away.
    a.float("planetaryEnvoyBonusMax", 1.0)
    a.float("planetaryEnvoyBonusTimeout", 600.0)
    a.float("questTimeoutRatio", 0.25)
    a.float("breakCeasefirePenalty", -10.0)
    a.float("breakPeaceTreatyPenalty", -20.0)
    # A kill away from home weighs on the victim and on every seat without a cease fire towards it:
    # a lost capital ship 1.5, a frigate 0.1. A partner who keeps fighting the others' wars comes
    # to be trusted less, and the pacts its envoys carried end within the hour.
    a.float("killEnemiesRatio", 2.0)
    for level, value in enumerate(RELATIONSHIP_LEVELS):
        a.float("flavorTextLevel:%s" % value, -50.0 + 10.0 * level)
    # Diplomatic points a second per point of support (the sum of the others' regard) and the
    # points per seat that win. A win takes standing, not indifference: a human whom every other
    # seat regards as well as a trade pact asks (10) wins in about 74 minutes of a normal-pace game,
    # and in 2.5 hours when they only think as well of him as a cease fire asks (5); a computer
    # player takes longer by its difficulty's factor (Hard 1 / 0.7). Others who barely care (a
    # support of 2 among ten seats) would take some 80 hours.
    a.float("diplomaticVictoryMultiplier", 2.0)
    a.float("positiveDiplomaticPointsPerPoint", 0.00005)
    a.float("negativeDiplomaticPointsPerPoint", 0.000025)
    a.float("aiBonusMax", 10.0)
    a.float("aiBonusRate", 0.005)


def main():
    a = ArchiveText()
    with a.block("GameplayConstants"):
        a.float("pingTime", 6.0)
        a.float("zoomDistanceLevel0ScalarForPlanets", 4.0)
        a.float("zoomDistanceLevel0ScalarForNonPlanets", 12.0)
        a.float("zoomDistanceLevel0", 2000.0)
        a.float("zoomDistanceLevel1", 12000.0)
        a.float("zoomDistanceLevel2", 60000.0)
        a.float("nearFarThreshold", 25000.0)
        a.float("baseHyperspaceRange", 60000.0)
        a.float("jumpAngle", 35.0)
        a.float("timeForPeaceTreatyCooldown", 300.0)
        with a.block("EconomyData"):
            economy(a)
        with a.block("PlanetData"):
            planet(a)
        with a.block("CapitalShipData"):
            capital_ship(a)
        with a.block("cultureData"):
            culture(a)
        with a.block("effectData"):
            a.string("pingEffect", "Effect_Ping")
            a.string("rallyPointEffect", "Effect_RallyPoint")
        with a.block("OrbitBodyData"):
            a.float("MinStarToPlanetGravityDistance", 8000.0)
            a.float("MinInterPlanetGravityDistance", 6000.0)
            a.float("MaxInterPlanetGravityDistance", 30000.0)
        with a.block("StarBaseData"):
            a.float("friendlyOrbitBodyBuildTimeScalar", 1.0)
            a.float("neutralOrbitBodyBuildTimeScalar", 1.5)
            a.float("enemyOrbitBodyBuildTimeScalar", 2.5)
        with a.block("DamageData"):
            damage(a)
        with a.block("ResearchData"):
            research(a)
        with a.block("VisibilityDistanceData"):
            visibility(a)
        with a.block("PhysicsData"):
            # Summed modifiers: a ship safe in its own well flies half as fast again.
            a.float("shipLinearMaxSpeedWhileSafeScalar", 0.5)
            a.float("shipLinearAccelerationWhileSafeScalar", 0.5)
            a.float("shipLinearDecelerationWhileSafeScalar", 0.5)
        with a.block("pirateRaidDef"):
            pirates(a)
        pace_tables(a)
        with a.block("marketDef"):
            market(a)
        with a.block("playerAISharedDef"):
            ai_shared(a)
        with a.block("playerDiplomacyAIDef"):
            diplomacy(a)
        with a.block("playerTradeNetworkDef"):
            a.float("incomeRateBonusPerLongestNodeDistanceNode", 0.04)
        with a.block("targetTypeCounterData"):
            pass
        with a.block("aiData"):
            a.float("aiRetreatThreshold", 0.3)
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    a.save(OUTPUT)


if __name__ == "__main__":
    main()
