#!/usr/bin/env python3
"""Writes the planet module definitions of our races, and the race-less extractors that stand on
resource asteroids, into DataSource/GameInfo in the text archive form the game writes itself. Each
kind is described once per race below; every module builds over time, and the trade ports and
refineries keep cargo ships of their race."""

import os

from ArchiveText import ArchiveText
from combat_data import attacker, damage, weapon, weapon_owner
from make_ships import SQUAD_TYPES

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")

# Per race: slot count, credits, metal, crystal, hull, hull restore, armour, shields, shield restore,
# shield mitigation, experience for destroying, culture spread, placement radius, near and far
# placement offsets.
KINDS = {
    "CapitalFactory": ("PlanetModuleShipFactory", "Civilian", "CAPITALSHIPFACTORY", "ModuleCapitalShipFactory", {"Halden": (2.0, 900.0, 264.0, 81.0, 5520.0, 2.0, 3.0, 1190.0, 3.0, 0.25, 110.0, 0.0, 95.0, 700.0, 2200.0), "Sorr": (2.0, 900.0, 216.0, 103.0, 4320.0, 2.0, 1.0, 1680.0, 3.0, 0.25, 110.0, 0.0, 76.0, 700.0, 2200.0)}),
    "CultureCentre": ("PlanetModuleStandard", "Civilian", "CULTURE", "ModuleCultureCenter", {"Halden": (1.0, 500.0, 140.0, 60.0, 2000.0, 2.0, 3.0, 425.0, 3.0, 0.25, 40.0, 0.2, 45.0, 600.0, 2400.0), "Sorr": (1.0, 520.0, 120.0, 80.0, 1800.0, 2.0, 1.0, 600.0, 3.0, 0.25, 40.0, 0.24, 36.0, 600.0, 2400.0)}),
    "FrigateFactory": ("PlanetModuleShipFactory", "Civilian", "FRIGATEFACTORY", "ModuleFrigateFactory", {"Halden": (1.0, 500.0, 132.0, 0.0, 3680.0, 2.0, 3.0, 765.0, 3.0, 0.25, 60.0, 0.0, 70.0, 600.0, 2400.0), "Sorr": (1.0, 500.0, 108.0, 0.0, 2880.0, 2.0, 1.0, 1080.0, 3.0, 0.25, 60.0, 0.0, 56.0, 600.0, 2400.0)}),
    "GunPlatform": ("PlanetModuleWeaponDefense", "Tactical", "WEAPONDEFENSE", "ModulePointDefense", {"Halden": (0.5, 350.0, 99.0, 0.0, 2990.0, 2.0, 6.0, 595.0, 3.0, 0.25, 45.0, 0.0, 45.0, 300.0, 1800.0), "Sorr": (0.5, 350.0, 81.0, 0.0, 2340.0, 2.0, 4.0, 840.0, 3.0, 0.25, 45.0, 0.0, 36.0, 300.0, 1800.0)}),
    "HangarDefense": ("PlanetModuleHangarDefense", "Tactical", "HANGARDEFENSE", "ModuleHangarDefense", {"Halden": (1.0, 480.0, 110.0, 54.0, 3220.0, 2.0, 6.0, 680.0, 3.0, 0.25, 55.0, 0.0, 55.0, 350.0, 1800.0), "Sorr": (1.0, 480.0, 90.0, 69.0, 2520.0, 2.0, 4.0, 960.0, 3.0, 0.25, 55.0, 0.0, 44.0, 350.0, 1800.0)}),
    "Refinery": ("PlanetModuleRefinery", "Civilian", "REFINERY", "ModuleRefinery", {"Halden": (1.0, 550.0, 66.0, 36.0, 2530.0, 2.0, 3.0, 425.0, 3.0, 0.25, 40.0, 0.0, 55.0, 600.0, 2400.0), "Sorr": (1.0, 550.0, 54.0, 46.0, 1980.0, 2.0, 1.0, 600.0, 3.0, 0.25, 40.0, 0.0, 44.0, 600.0, 2400.0)}),
    "Research": ("PlanetModuleStandard", "Civilian", "RESEARCHNONCOMBAT", "ModuleNonCombatLab", {"Halden": (1.0, 450.0, 110.0, 36.0, 2300.0, 2.0, 3.0, 425.0, 3.0, 0.25, 40.0, 0.0, 45.0, 600.0, 2400.0), "Sorr": (1.0, 450.0, 90.0, 46.0, 1800.0, 2.0, 1.0, 600.0, 3.0, 0.25, 40.0, 0.0, 36.0, 600.0, 2400.0)}),
    "Trade": ("PlanetModuleTradePort", "Civilian", "TRADEPORT", "ModuleTradePort", {"Halden": (1.5, 700.0, 165.0, 90.0, 2760.0, 2.0, 3.0, 510.0, 3.0, 0.25, 50.0, 0.0, 65.0, 650.0, 2300.0), "Sorr": (1.5, 700.0, 135.0, 115.0, 2160.0, 2.0, 1.0, 720.0, 3.0, 0.25, 50.0, 0.0, 52.0, 650.0, 2300.0)}),
}

# Seconds of a whole build before research, pace and place; the Sorr build a little faster.
BUILD_TIMES = {"CapitalFactory": 90.0, "CultureCentre": 60.0, "FrigateFactory": 60.0, "GunPlatform": 40.0,
               "HangarDefense": 50.0, "Refinery": 60.0, "Research": 50.0, "Trade": 70.0}
RACE_BUILD_TIME_SCALE = {"Halden": 1.0, "Sorr": 0.9}
# Research labs whose price falls with the similar-module research.
SIMILAR_COST_KINDS = {"Research"}
# The cargo fleets: ships kept, seconds between two launches; a trade port's credits per second.
TRADE_PORT_CARGO = (4, 20.0)
TRADE_INCOME_RATE = {"Halden": 1.5, "Sorr": 1.4}
REFINERY_CARGO = (3, 20.0)

# Price, hull and shields of each extractor.
EXTRACTORS = {
    "METAL": ("METALEXTRACTOR", "ModuleMetalExtractor", (300.0, 0.0, 40.0), "Metal", 1200.0, 300.0),
    "CRYSTAL": ("CRYSTALEXTRACTOR", "ModuleCrystalExtractor", (350.0, 80.0, 0.0), "Crystal", 1100.0, 350.0),
}
EXTRACTOR_BUILD_TIME = 30.0
# The large and small pieces of debris a destroyed module leaves.
MODULE_DEBRIS = (1, 2)
# The extractors belong to no race (neutral planets hold them too), and a module's mesh can follow
# research or star base upgrades but not its owner's race: every extractor wears the Halden one.
EXTRACTOR_MESH = "PlanetModule_Halden_Extractor"


def module(path, entity_type, slot_type, slot_count, price, ids, role, stat, hull, armor, shields, mitigation,
           experience, extraction, culture, similar, radius, near, far, build_time, extra=None, mesh=None):
    archive = ArchiveText()
    archive.string("entityType", entity_type)
    # No module of ours carries abilities, nor the antimatter they would spend.
    for slot in range(5):
        archive.string(f"ability:{slot}", "")
    archive.float("MaxAntiMatter", 0.0)
    archive.float("AntiMatterRestoreRate", 0.0)
    # Structures take damage as modules and break into a few pieces.
    archive.lines += damage("Module", MODULE_DEBRIS[0], MODULE_DEBRIS[1])
    archive.string("planetUpgradeSlotType", slot_type)
    archive.float("planetUpgradeSlotCount", slot_count)
    with archive.block("basePrice"):
        archive.float("credits", price[0])
        archive.float("metal", price[1])
        archive.float("crystal", price[2])
    archive.string("NameStringID", ids + "_NAME")
    archive.string("DescriptionStringID", ids + "_DESC")
    archive.string("planetModuleRoleType", role)
    archive.string("statCountType", stat)
    with archive.block("Prerequisites"):
        archive.int("NumResearchPrerequisites", 0)
    archive.float("MaxHullPoints", hull[0])
    archive.float("HullPointRestoreRate", hull[1])
    archive.float("BaseArmorPoints", armor)
    archive.float("MaxShieldPoints", shields[0])
    archive.float("ShieldPointRestoreRate", shields[1])
    archive.float("maxShieldMitigation", mitigation)
    archive.float("ExperiencePointsForDestroying", experience)
    archive.string("resourceExtractionType", extraction)
    archive.float("cultureSpreadRate", culture)
    archive.bool("isAffectedBySimilarModuleCostResearch", similar)
    archive.float("placementRadius", radius)
    archive.float("nearPlacementDistOffset", near)
    archive.float("farPlacementDistOffset", far)
    archive.int("spawnCount", 1)
    archive.string("swapMineType", "")
    # The mesh is what is drawn, and gives the module its size and collision bounds and the points
    # its kind reads: hangar and gun points of the defences, build points of the factories.
    if mesh is None:
        archive.int("MeshNameInfoCount", 0)
    else:
        archive.int("MeshNameInfoCount", 1)
        with archive.block("MeshNameInfo"):
            archive.string("meshName", mesh)
            archive.string("criteriaType", "None")
    archive.string("meshNameIncreasedEffectName", "")
    archive.string("meshNameDecreasedEffectName", "")
    # The group in Explosions.ExplosionData (Tools/DataGen/ExplosionData.py).
    archive.string("ExplosionName", "Explosion_Structure")
    archive.float("baseBuildTime", build_time)
    archive.string("buildEffectName", "")
    if extra is not None:
        extra(archive)
    archive.save(path)


# A hangar defence keeps two squads of its race's carrier squads, and has no guns of its own: its
# fighters do its fighting.
HANGAR_COMMAND_POINTS = 2


def hangar(archive, race):
    for index, (kind, cost) in enumerate(SQUAD_TYPES):
        archive.string(f"squadTypeEntityDef:{index}", f"Squad_{race}_{kind}" if kind else "")
        archive.float(f"squadAntiMatterCost:{index}", cost)
    archive.int("NumWeapons", 0)
    archive.int("m_weaponIndexForRange", 0)
    archive.string("firingAlignmentType", "Default")
    for bank in ["FRONT", "BACK", "LEFT", "RIGHT"]:
        archive.int(f"TargetCountPerBank:{bank}", 1)
    archive.bool("canOnlyTargetStructures", False)
    archive.int("baseCommandPoints", HANGAR_COMMAND_POINTS)
    archive.string("defaultAutoAttackRange", "GravityWell")
    archive.bool("defaultAutoAttackOn", True)
    archive.bool("prefersToFocusFire", False)
    archive.bool("usesFighterAttack", True)


# A gun platform's one gun covers every side from the points of its mesh: the Halden fire heavy
# shells, the Sorr beams.
GUN_PLATFORM_WEAPONS = {
    "Halden": weapon("GAUSS", "ANTIHEAVY", "PHYSICAL", "Projectile", (60, 60, 60, 60), 2500.0, 3.0),
    "Sorr": weapon("LASERTECH", "ANTIHEAVY", "ENERGY", "Beam", (55, 55, 55, 55), 2400.0, 3.0),
}


def gun_platform(archive, race):
    archive.lines += attacker(focus=False)
    archive.lines += weapon_owner(race, [GUN_PLATFORM_WEAPONS[race]])


def cargo_controller(archive, ship, count, respawn):
    archive.string("cargoShipType", ship)
    archive.int("maxCargoShipCount", count)
    archive.float("cargoShipRespawnTime", respawn)


for kind, (entity_type, slot_type, role, stat, races) in KINDS.items():
    for race, values in races.items():
        (slots, credits, metal, crystal, hull, hull_restore, armor, shields, shield_restore, mitigation,
         experience, culture, radius, near, far) = values
        extra = None
        if kind == "Trade":
            def extra(archive, race=race):
                cargo_controller(archive, f"Frigate_{race}_Cargo", *TRADE_PORT_CARGO)
                archive.float("baseTradeIncomeRate", TRADE_INCOME_RATE[race])
        elif kind == "Refinery":
            def extra(archive, race=race):
                cargo_controller(archive, f"Frigate_{race}_RefineryShip", *REFINERY_CARGO)
        elif kind == "HangarDefense":
            def extra(archive, race=race):
                hangar(archive, race)
        elif kind == "GunPlatform":
            def extra(archive, race=race):
                gun_platform(archive, race)
        module(os.path.join(OUT, f"PlanetModule_{race}_{kind}.entity"), entity_type, slot_type, slots,
               (credits, metal, crystal), f"IDS_PLANETMODULE_{race.upper()}_{kind.upper()}", role, stat,
               (hull, hull_restore), armor, (shields, shield_restore), mitigation, experience, "Invalid", culture,
               kind in SIMILAR_COST_KINDS, radius, near, far, BUILD_TIMES[kind] * RACE_BUILD_TIME_SCALE[race], extra,
               f"PlanetModule_{race}_{kind}")

for resource, (role, stat, price, extraction, hull, shields) in EXTRACTORS.items():
    name = f"PLANETMODULE_TECHORBITAL{resource}EXTRACTOR"
    module(os.path.join(OUT, name + ".entity"), "PlanetModuleStandard", "Civilian", 0.0, price, "IDS_" + name, role,
           stat, (hull, 1.0), 0.0, (shields, 2.0), 0.2, 25.0, extraction, 0.0, False, 20.0, 0.0, 0.0,
           EXTRACTOR_BUILD_TIME, mesh=EXTRACTOR_MESH)
