#!/usr/bin/env python3
"""Writes the player (race) definitions of our races into DataSource/GameInfo, in the text
archive form the game writes itself."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")
FIELDS = ["Combat", "Defense", "NonCombat", "Diplomacy", "Artifact", "Fleet", "PactBonus"]


def group(label, names, depth):
    # A page or group of a race holds at most nine names; the game drops the rest.
    assert len(names) <= 9, f"{label} lists {len(names)} names"
    tabs = "\t" * depth
    lines = [f"{tabs}{label}", f"{tabs}\tcount {len(names)}"]
    lines += [f'{tabs}\tentityDefName "{name}"' for name in names]
    return lines

# The game event types, in their order (Kt/Core/GameEventType.h), read from the header so that the
# race files follow the code.
def game_event_types():
    header = open(os.path.join(HERE, "..", "..", "Kt", "Core", "GameEventType.h"), encoding="utf-8").read()
    body = header[header.index("Invalid = -1,"):header.index("Count")]
    return [line.strip().rstrip(",") for line in body.split("\n")[1:] if line.strip() and not line.strip().startswith("//")]


HUD_SKIN_BRUSHES = [
    "Bandbox",
    "FogOfWar",
    "ActionGridSlotBackdrop",
    "BottomWindowBackdrop",
    "BottomWindowOverlay",
    "TopWindowBackdrop",
    "TopWindowOverlay",
    "InfoCardAttachedToBottomBackdrop",
    "InfoCardAttachedToScreenEdgeBackdrop",
    "UnknownPlanetHUDIcon",
    "UnknownPlanetHUDSmallIcon",
    "UnknownPlanetInfoCardIcon",
    "UnknownPlanetMainViewIcon",
    "UnknownPlanetPicture",
    "AutoAttackRangeStateMixed",
    "AutoAttackRangeStateAllNone",
    "AutoAttackRangeStateAllLocalArea",
    "AutoAttackRangeStateAllGravityWell",
    "CohesionRangeStateMixed",
    "CohesionRangeStateAllNone",
    "CohesionRangeStateAllNear",
    "CohesionRangeStateAllFar",
    "GroupMoveStateNone",
    "GroupMoveStateSome",
    "GroupMoveStateAll",
    "ZoomInstantContextNear",
    "ZoomInstantContextFar",
    "GameEventCategoryPing",
    "GameEventCategoryProduction",
    "GameEventCategoryAlliance",
    "GameEventCategoryThreat",
    "HUDIconQuest",
    "HUDIconHappiness",
    "HUDIconOverlayNotEnoughCredits",
    "HUDIconOverlayNotEnoughMetal",
    "HUDIconOverlayNotEnoughCrystal",
    "HUDIconOverlayNotResearched",
    "HUDIconOverlayPlanetUpgradePathLastStageUpgraded",
    "HUDIconOverlayPlanetModuleNoAvailableResourceAsteroids",
    "HUDIconOverlayPlanetModuleNoTacticalSlotsAvailable",
    "HUDIconOverlayPlanetModuleNoCivilianSlotsAvailable",
    "HUDIconOverlayPlanetBuildShipNoFrigateFactories",
    "HUDIconOverlayPlanetBuildShipNoCapitalShipFactories",
    "HUDIconOverlayPlanetBuildShipNotEnoughShipSlots",
    "HUDIconOverlayPlanetBuildShipNotEnoughCapitalShipSlots",
    "HUDIconOverlayStarBaseUpgradeNotEnoughUpgradePoints",
    "HUDIconOverlayStarBaseUpgradePathLastStageUpgraded",
    "HUDIconOverlayInFleet",
    "AllianceHUDIconTrade",
    "AllianceHUDIconExternalVision",
    "AllianceHUDIconInternalVision",
    "AllianceHUDIconCeaseFire",
    "AllianceHUDIconPeaceTreaty",
    "AllianceHUDIconResearchPact",
    "AllianceHUDIconMetalPact",
    "AllianceHUDIconAntimatterPact",
    "AllianceHUDIconArmorPact",
    "AllianceHUDIconBeamWeaponPact",
    "AllianceHUDIconCulturePact",
    "AllianceHUDIconMetalCrystlPact",
    "AllianceHUDIconMissileWeaponPact",
    "AllianceHUDIconPhaseJumpPact",
    "AllianceHUDIconPlanetBombingPact",
    "AllianceHUDIconShieldPact",
    "AllianceHUDIconShipStructureMaxPact",
    "AllianceHUDIconShipStructureRegenPact",
    "AllianceHUDIconStrikecraftPact",
    "AllianceHUDIconSupplyPact",
    "AllianceHUDIconTacticalSlotsPact",
    "AllianceHUDIconWeaponCooldownPact",
    "AllianceHUDIconTradeIncomePact",
    "ResourceHUDIconCredits",
    "ResourceHUDIconMetal",
    "ResourceHUDIconCrystal",
    "ResourceInfoCardIconCredits",
    "ResourceInfoCardIconMetal",
    "ResourceInfoCardIconCrystal",
    "ResearchFieldButtonIconCombat",
    "ResearchFieldButtonIconDefense",
    "ResearchFieldButtonIconNonCombat",
    "ResearchFieldButtonIconDiplomacy",
    "ResearchFieldButtonIconFleet",
    "ResearchFieldButtonIconArtifact",
    "QuestStatusIconBombAnyPlanet",
    "QuestStatusIconKillShips",
    "QuestStatusIconKillCivilianStructures",
    "QuestStatusIconKillTacticalStructures",
    "OrderInfoCardIconNone",
    "OrderInfoCardIconAttack",
    "OrderInfoCardIconMove",
    "OrderInfoCardIconAbility",
    "OrderInfoCardIconRetreat",
    "InfoCardIconAutoCast",
    "InfoCardIconCombinedPlanetIncome",
    "InfoCardIconCombinedStarBaseIncome",
    "InfoCardIconFleetUpkeep",
    "InfoCardIconCapitalShip",
    "InfoCardIconFrigate",
    "InfoCardIconTradeShip",
    "InfoCardIconRefineryShip",
    "MainViewIconOverlayCapitalShipLevel0",
    "MainViewIconOverlayCapitalShipLevel1",
    "MainViewIconOverlayCapitalShipLevel2",
    "MainViewIconOverlayCapitalShipLevel3",
    "MainViewIconOverlayCapitalShipLevel4",
    "MainViewIconOverlayCapitalShipLevel5",
    "MainViewIconOverlayCapitalShipLevel6",
    "MainViewIconOverlayCapitalShipLevel7",
    "MainViewIconOverlayCapitalShipLevel8",
    "MainViewIconOverlayCapitalShipLevel9",
    "EmpireWindowFindIconOwnedColonyShips",
    "EmpireWindowFindIconOwnedScoutShips",
    "EmpireWindowFindIconOwnedCapitalShips",
    "EmpireWindowFindIconOwnedStarbases",
    "EmpireWindowFindIconOwnedEnvoys",
    "EmpireWindowFindIconOwnedPlanetsWithResourceAsteroids",
    "EmpireWindowFindIconOwnedPlanetsWithFactories",
    "EmpireWindowFindIconOwnedPlanetsWithUpgrades",
    "EmpireWindowFindIconOwnedPlanetsWithCivilianSlots",
    "EmpireWindowFindIconPlanetsWithArtifacts",
    "UserActionIconAttack",
    "UserActionIconStop",
    "UserActionIconCreateFleet",
    "UserActionIconDisbandFleet",
    "UserActionIconRetreat",
    "UserActionIconSetRallyPoint",
    "UserActionIconOpenModulePage0",
    "UserActionIconOpenModulePage1",
    "UserActionIconCloseModulePage0",
    "UserActionIconCloseModulePage1",
    "UserActionIconOpenPlanetCapitalShipManagement",
    "UserActionIconClosePlanetCapitalShipManagement",
    "UserActionIconOpenPlanetFrigateManagement0",
    "UserActionIconOpenPlanetFrigateManagement1",
    "UserActionIconClosePlanetFrigateManagement0",
    "UserActionIconClosePlanetFrigateManagement1",
    "UserActionIconOpenSquadManagement",
    "UserActionIconCloseSquadManagement",
    "UserActionIconOpenShipAbilityManagement",
    "UserActionIconCloseShipAbilityManagement",
    "UserActionIconOpenShipTacticsManagement",
    "UserActionIconCloseShipTacticsManagement",
    "UserActionIconPurchaseCapitalShipLevel",
    "UserActionIconOpenPlanetUpgradeManagement",
    "UserActionIconClosePlanetUpgradeManagement",
    "UserActionIconOpenStarBaseUpgradeManagement",
    "UserActionIconCloseStarBaseUpgradeManagement",
    "UserActionIconUpgradePlanetPopulation",
    "UserActionIconUpdatePlanetInfrastructure",
    "UserActionIconUpgradePlanetArtifactLevel",
    "UserActionIconUpgradePlanetHome",
    "UserActionIconUpgradePlanetCivilianModules",
    "UserActionIconUpgradePlanetTacticalModules",
    "UserActionIconBuildResourceAsteroidExtractor",
    "UserActionIconPing",
    "UserActionIconPingAllyAttack",
    "UserActionIconPingAllyDefend",
    "UserActionIconPingAllyStop",
    "UserActionIconToggleZoomToCursor",
    "UserActionIconToggleScuttle",
    "UserActionIconOpenRenameWindow",
    "UserActionIconChangeAutoAttackRange",
    "UserActionIconChangeCohesionRange",
    "UserActionIconOpenEscapeMenuScreen",
    "UserActionIconOpenNPCScreen",
    "UserActionIconOpenRelationshipsScreen",
    "UserActionIconOpenResearchScreen",
    "UserActionIconOpenPlayerScreen",
    "UserActionIconToggleEmpireWindowStacked",
    "UserActionIconToggleIsAutoPlaceModuleActive",
    "UserActionIconIncreaseGameSpeed",
    "UserActionIconDecreaseGameSpeed",
]
ELEVATORS = ["TaxCenter", "CultureCenter", "MetalExtractor", "CrystalExtractor", "Bunker", "GoodsFactory",
             "ProductionCenter"]
GAME_OVER_TEXTS = ["hasWonMilitaryStatusFormatStringId", "hasLostMilitaryStatusFormatStringId",
                   "hasWonDiplomaticStatusFormatStringId", "hasLostDiplomaticStatusFormatStringId",
                   "hasWonMilitaryPhraseStringId", "hasLostMilitaryPhraseStringId", "hasWonDiplomaticPhraseStringId",
                   "hasLostDiplomaticPhraseStringId"]


class Look:
    """A race's look, sounds, hyperspace and shield numbers, computer player names and taunt prefixes."""

    def __init__(self, name, speed, between, friendly, antimatter, charge, shield, ai_names, prefix, fallback,
                 debris):
        self.name, self.speed, self.between, self.friendly = name, speed, between, friendly
        self.antimatter, self.charge, self.shield, self.ai_names = antimatter, charge, shield, ai_names
        self.prefix, self.fallback, self.debris = prefix, fallback, debris


def race_data(look):
    name = look.name
    lines = []
    key = lambda k, v, depth=1: lines.append("\t" * depth + f"{k} {v}")
    lines.append("debrisData")
    for size, meshes in [("Large", look.debris[0]), ("Small", look.debris[1])]:
        key(f"numRandomMeshNames{size}", len(meshes))
        for mesh in meshes:
            key("randomMeshName", f'"{mesh}"')
    lines.append("hyperspaceData")
    for k, v in [("chargeUpEffectName", "ChargeUp"), ("chargeUpEffectNameBetweenStars", "ChargeUpFar"),
                 ("chargeUpEffectNameDestabilized", "ChargeUpUnstable")]:
        key(k, f'"Hyperspace_{name}_{v}"')
    key("chargeUpEffectSoundID", f'"Sound_{name}_HyperspaceCharge"')
    for k, v in [("travelEffectName", "Travel"), ("travelEffectNameBetweenStars", "TravelFar"),
                 ("travelEffectNameDestabilized", "TravelUnstable")]:
        key(k, f'"Hyperspace_{name}_{v}"')
    key("travelEffectSoundID", f'"Sound_{name}_HyperspaceTravel"')
    key("exitEffectName", f'"Hyperspace_{name}_Exit"')
    key("exitEffectSoundID", f'"Sound_{name}_HyperspaceExit"')
    for k, v in [("baseHyperspaceSpeed", look.speed), ("hyperspaceSpeedBetweenStarsMultiplier", look.between),
                 ("hyperspaceSpeedToFriendlyOrbitBodiesMultiplier", look.friendly),
                 ("baseHyperspaceAntiMatterCost", look.antimatter), ("baseHyperspaceChargeUpTime", look.charge)]:
        key(k, f"{v:f}")
    lines.append("shieldData")
    growth, decay, base_min, color = look.shield
    key("shieldAbsorbGrowthPerDamage", f"{growth:f}")
    key("shieldAbsorbDecayRate", f"{decay:f}")
    key("shieldAbsorbBaseMin", f"{base_min:f}")
    key("shieldColor", color)
    lines.append("gameEventData")
    for event in game_event_types():
        sounded = event.startswith("Alliance") or event in ("PlayerCapitalPlanetChanged", "BountyAllDepleted")
        key(f"GameEventSound:{event}", f'"Sound_{name}_{event}"' if sounded else '""')
    lines.append("planetElevatorData")
    for elevator in ELEVATORS:
        key(f"elevatorMeshName:{elevator}", f'"Elevator_{name}_{elevator}"')
    lines.append("musicThemeData")
    key("musicThemeCount", 2)
    key("musicTheme", f'"Music_{name}_Ambient0"')
    key("musicTheme", f'"Music_{name}_Ambient1"')
    key("scareThemeCount", 1)
    key("musicTheme", f'"Music_{name}_Battle0"')
    key("announcementCount", 1)
    key("musicTheme", f'"Music_{name}_Announce0"')
    lines.append("hudSkinData")
    key("loadScreenCharacterBrush", f'"HUD_{name}_LoadScreenCharacter"')
    key("fleetIconCount", 4)
    for i in range(4):
        key("fleetIcon", f'"HUD_{name}_FleetIcon{i}"')
    for brush in HUD_SKIN_BRUSHES:
        key(brush, f'"HUD_{name}_{brush}"')
    lines.append("researchScreenData")
    for field in FIELDS[:-1]:
        lines.append(f"\t{field}")
        key("blockCount", 1, 2)
        lines.append("\t\tblock")
        key("area", "[ 16 , 64 , 480 , 600 ]", 3)
        key("backdrop", f'"Research_{name}_{field}_Backdrop"', 3)
        key("tierIndicatorBackdrop", f'"Research_{name}_TierIndicator"', 3)
        key("title", f'"IDS_RESEARCHFIELD_{field.upper()}"', 3)
        key("picture", f'"Research_{name}_{field}_Picture"', 3)
    for i in range(9):
        key(f"capitalShipSlotLevelPicture-{i}", f'"Research_{name}_CapitalShipSlots{i}"')
    for i in range(9):
        key(f"shipSlotLevelPicture-{i}", f'"Research_{name}_ShipSlots{i}"')
    lines.append("gameOverWindowData")
    key("hasWonPicture", f'"GameOver_{name}_Won"')
    key("hasLostPicture", f'"GameOver_{name}_Lost"')
    key("themeBackdropBrush", f'"GameOver_{name}_Backdrop"')
    for text in GAME_OVER_TEXTS:
        words = "".join("_" + c if c.isupper() else c for c in text.replace("StringId", "")).upper()
        key(text, f'"IDS_GAMEOVER_{words}_{name.upper()}"')
    lines.append("aiNameData")
    key("nameCount", len(look.ai_names))
    for ai_name in look.ai_names:
        key("name", f'"{ai_name}"')
    lines.append(f'raceNameParsePrefix "{look.prefix}"')
    lines.append(f'raceNameParsePrefixFallback "{look.fallback}"')
    return lines


def race(file_name, race_id, selectable, priority, can_colonize, psi, prefix, modules, capital_ships, frigates,
         not_on_page, research, star_bases, relations, theme_group, picture_group, look):
    lines = ["\ufeffTXT", 'entityType "Player"']
    lines.append(f'raceNameStringID "{race_id}"')
    lines.append(f"canColonize {'TRUE' if can_colonize else 'FALSE'}")
    lines.append(f"isPsi {'TRUE' if psi else 'FALSE'}")
    lines.append(f"isSelectable {'TRUE' if selectable else 'FALSE'}")
    lines.append(f"selectablePriorty {priority}")
    lines.append(f'randomCapitalShipNamePrefix "{prefix}_SHIPNAME"' if prefix else 'randomCapitalShipNamePrefix ""')
    lines.append(f'randomStarBaseNamePrefix "{prefix}_BASENAME"' if prefix else 'randomStarBaseNamePrefix ""')
    lines.append("entities")
    lines.append("\tplanetModuleInfo")
    lines += group("Page:0", modules[0], 2) + group("Page:1", modules[1], 2)
    lines.append("\tcapitalShipInfo")
    lines += group("Page:0", capital_ships, 2)
    lines.append("\tfrigateInfo")
    lines += group("Page:0", frigates[0], 2) + group("Page:1", frigates[1], 2) + group("NotOnPage", not_on_page, 2)
    lines += group("researchInfo", research, 1)
    lines += group("starBaseInfo", star_bases, 1)
    lines += race_data(look)
    lines.append(f"numResearchFields {len(FIELDS)}")
    lines += [f'field "IDS_RESEARCHFIELD_{field.upper()}"' for field in FIELDS]
    lines.append(f'playerThemeGroupName "{theme_group}"')
    lines.append(f'playerPictureGroupName "{picture_group}"')
    lines.append(f"raceRelationsModCount {len(relations)}")
    for other, value in relations:
        lines += ["raceRelationsModifier", f'\traceRelationsModRace "{other}"', f"\traceRelationsMod {value:f}"]
    with open(os.path.join(OUT, file_name), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(lines) + "\n")


# Every race builds the same extractors on the resource asteroids of its planets. They take no slot
# of the planet but are civilian works, so they sit on the civilian page; the resource asteroid's
# extractor for a race is the first module of the extractor's role on its pages.
EXTRACTOR_MODULES = ["PLANETMODULE_TECHORBITALMETALEXTRACTOR", "PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR"]


def playable(name, priority, psi, relations, look):
    frigate = lambda kind: f"Frigate_{name}_{kind}"
    race(f"Player_{name}.entity", f"IDS_RACE_{name.upper()}", True, priority, True, psi, f"IDS_{name.upper()}",
         [[f"PlanetModule_{name}_{kind}" for kind in ["FrigateFactory", "CapitalFactory", "Research", "Trade",
                                                      "Refinery", "CultureCentre"]] + EXTRACTOR_MODULES,
          [f"PlanetModule_{name}_{kind}" for kind in ["GunPlatform", "HangarDefense"]]],
         [f"CapitalShip_{name}_{kind}" for kind in ["Battleship", "Carrier", "Colony"]],
         [[frigate(kind) for kind in ["Light", "Heavy", "LongRange", "Carrier", "Siege", "Support", "Raider",
                                      "MineSweeper"]],
          [frigate(kind) for kind in ["Scout", "Constructor", "Colony", "MineLayer", "Capturer", "Envoy"]]],
         [frigate("Cargo"), frigate("RefineryShip")],
         [f"Research_{name}_HullPlating", f"Research_{name}_Logistics", f"Research_{name}_StarCharts"],
         [f"StarBase_{name}"], relations, f"{name}Themes", f"{name}Pictures", look)


# Computer players' names are string ids of the string table, so that they can be translated.
def ai_names(race_id):
    return [f"IDS_AINAME_{race_id}_{i}" for i in range(6)]


def debris(name):
    return [f"Debris_{name}_Large0", f"Debris_{name}_Large1"], [f"Debris_{name}_Small0", f"Debris_{name}_Small1"]


# The Halden distrust the Sorr's psionics more than the Sorr resent the Halden.
playable("Halden", 2, False, [("IDS_RACE_SORR", -0.4)],
         Look("Halden", 2600.0, 1.6, 1.25, 40.0, 5.0, (0.25, 0.08, 0.1, "ff6fa8ff"),
              ai_names("HALDEN"), "HALDEN", "HUMANLIKE", debris("Halden")))
playable("Sorr", 1, True, [("IDS_RACE_HALDEN", -0.2)],
         Look("Sorr", 2900.0, 1.5, 1.3, 35.0, 4.5, (0.3, 0.1, 0.08, "ff9fe06a"),
              ai_names("SORR"), "SORR", "CHOIR", debris("Sorr")))
# The raiders fly salvaged hulls.
race("Player_Marauder.entity", "IDS_RACE_MARAUDER", False, 0, False, False, "", [[], []], [], [[], []], [],
     ["Research_Marauder_StarCharts"], [],
     [], "MarauderThemes", "MarauderPictures",
     Look("Marauder", 2400.0, 1.5, 1.2, 45.0, 6.0, (0.2, 0.06, 0.12, "ffd05a3c"), [], "MARAUDER", "",
          (["Debris_Halden_Large0"], ["Debris_Halden_Small0"])))
