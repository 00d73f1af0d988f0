#!/usr/bin/env python3
"""Writes the frigate definitions of our races and of the raiders into DataSource/GameInfo, in the
text archive form the game writes itself. Each kind is described once below and made for every race;
the Sorr pay a little more supply for sturdier hulls. The combat blocks come from combat_data."""

import os

from combat_data import attacker, bomb_planet, change_mesh, damage, fleet_member, shield, weapon, weapon_owner
from make_ships import SQUAD_TYPES, squad_type_lines
from motion import rigid_body_lines, ship_physics_lines
from presentation import hud_lines, render_lines, unit_sound_lines, user_interface_lines

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")

# kind: (roles, statistics class, supply, build time, credits, metal, crystal, hull, shields, armor,
# armour class, large and small debris)
KINDS = {
    "Scout": (["Scout"], "FrigateScout", 2.0, 15.0, 150, 20, 0, 300.0, 100.0, 1.0, "VeryLight", 0, 2),
    "Light": (["Light", "AntiFighter"], "FrigateLight", 4.0, 25.0, 300, 60, 0, 900.0, 300.0, 3.0, "Light", 1, 2),
    "Heavy": (["Heavy"], "FrigateHeavy", 6.0, 35.0, 450, 110, 20, 1500.0, 450.0, 5.0, "Heavy", 1, 3),
    "LongRange": (["Lrm", "AntiModule"], "FrigateLongRange", 5.0, 30.0, 400, 90, 10, 800.0, 350.0, 2.0, "Medium", 1,
                  2),
    "Carrier": (["Carrier"], "FrigateCarrier", 8.0, 40.0, 500, 120, 40, 1200.0, 500.0, 3.0, "Medium", 1, 3),
    "Siege": (["Siege"], "FrigateSiege", 10.0, 50.0, 700, 160, 60, 1300.0, 400.0, 4.0, "VeryHeavy", 2, 2),
    "Support": (["Support"], "FrigateUtility0", 5.0, 30.0, 350, 80, 30, 700.0, 400.0, 2.0, "Medium", 1, 2),
    "Constructor": (["ModuleConstructor", "StarBaseConstructor"], "FrigateConstructor", 4.0, 20.0, 250, 40, 0, 600.0, 0.0, 1.0, "Medium", 0,
                    2),
    "Colony": (["Colony"], "FrigateColony", 5.0, 30.0, 400, 70, 0, 700.0, 200.0, 1.0, "Medium", 1, 2),
    "Cargo": (["Cargo"], "FrigateTradeShip", 1.0, 10.0, 0, 0, 0, 400.0, 0.0, 1.0, "Light", 0, 1),
    "RefineryShip": (["Cargo"], "FrigateRefineryShip", 1.0, 10.0, 0, 0, 0, 450.0, 0.0, 1.0, "Light", 0, 1),
    "Raider": (["Raider"], "FrigateLight", 3.0, 20.0, 280, 50, 0, 750.0, 250.0, 2.0, "Light", 1, 2),
    "MineLayer": (["MineLayer"], "FrigateMineLayer", 5.0, 30.0, 350, 80, 20, 700.0, 300.0, 2.0, "Medium", 1, 2),
    "MineSweeper": (["AntiMine"], "FrigateUtility1", 4.0, 25.0, 300, 60, 10, 800.0, 300.0, 3.0, "Light", 1, 2),
    "Capturer": (["ResourceCapturer"], "FrigateUtility1", 4.0, 25.0, 300, 70, 0, 650.0, 250.0, 2.0, "Medium", 1,
                 2),
    "Envoy": (["Envoy"], "FrigateEnvoy", 3.0, 25.0, 350, 40, 30, 500.0, 250.0, 1.0, "Light", 0, 2),
}
# Civilian ships that structures and planets launch by themselves, in numbers that grow with the
# empire (four cargo ships a trade port, three a refinery, up to four constructors a planet), take
# little or no fleet supply, so that a grown empire still has supply left for its warships. Their
# hulls are worth what they were to the one who destroys them.
CIVILIAN_SUPPLY = {"Cargo": 0.0, "RefineryShip": 0.0, "Constructor": 1.0}
# kind: (what it carries, capacity paid to the one who destroys it). Trade ports keep the cargo
# ships, refineries the refinery ships; every other frigate carries nothing.
CARGO = {"Cargo": ("TradeCredits", 50.0), "RefineryShip": ("RefineryResources", 30.0)}
# kind: motion (see motion.py). Light hulls are quick and nimble, siege hulls and carriers slow.
MOTIONS = {
    "Scout": (60.0, 700.0, 260.0, 80.0, 350.0, 90.0, 135.0, 45.0, 25.0),
    "Light": (120.0, 560.0, 180.0, 60.0, 250.0, 60.0, 90.0, 30.0, 20.0),
    "Heavy": (240.0, 440.0, 120.0, 40.0, 170.0, 35.0, 55.0, 20.0, 15.0),
    "LongRange": (180.0, 480.0, 140.0, 45.0, 200.0, 45.0, 70.0, 25.0, 18.0),
    "Carrier": (300.0, 400.0, 100.0, 30.0, 140.0, 25.0, 40.0, 15.0, 12.0),
    "Siege": (320.0, 380.0, 90.0, 30.0, 130.0, 25.0, 40.0, 15.0, 12.0),
    "Support": (160.0, 480.0, 150.0, 50.0, 210.0, 45.0, 70.0, 25.0, 18.0),
    "Constructor": (200.0, 400.0, 110.0, 40.0, 160.0, 35.0, 55.0, 20.0, 10.0),
    "Colony": (260.0, 380.0, 90.0, 30.0, 130.0, 25.0, 40.0, 15.0, 10.0),
    "Cargo": (80.0, 520.0, 160.0, 50.0, 220.0, 50.0, 75.0, 25.0, 15.0),
    "RefineryShip": (90.0, 500.0, 150.0, 50.0, 210.0, 50.0, 75.0, 25.0, 15.0),
    "Raider": (100.0, 600.0, 200.0, 65.0, 280.0, 65.0, 100.0, 35.0, 22.0),
    "MineLayer": (200.0, 440.0, 120.0, 40.0, 170.0, 35.0, 55.0, 20.0, 15.0),
    "MineSweeper": (150.0, 500.0, 160.0, 55.0, 230.0, 50.0, 75.0, 25.0, 18.0),
    "Capturer": (200.0, 420.0, 110.0, 40.0, 160.0, 35.0, 55.0, 20.0, 12.0),
    "Envoy": (70.0, 620.0, 220.0, 70.0, 300.0, 75.0, 110.0, 40.0, 22.0),
}
# Envoys fly a scout's hull.
MESHES = {"Envoy": "Scout"}
# kind: the allegiance an envoy adds to its target planet at each visit; negative lowers it.
ALLEGIANCE_PER_ROUNDTRIP = {"Envoy": -0.04}
RACES = {"Halden": 0.0, "Sorr": 1.0}
# kind: (abilities by slot, maximum antimatter, antimatter per second); the abilities are written by
# make_abilities.py.
ABILITIES = {
    "Colony": (["Colonize"], 0.0, 0.0),
    "Support": (["RepairField"], 200.0, 2.0),
    "Heavy": (["Overdrive"], 120.0, 1.5),
    "LongRange": (["MineField"], 150.0, 1.5),
    "Constructor": (["ConstructModule", "DeployStarBase"], 0.0, 0.0),
    # The first slot wins over the planets an envoy visits; the third decides which it may visit.
    "Envoy": (["EnvoyVisit", "", "Espionage"], 0.0, 0.0),
    "MineLayer": (["MineField"], 200.0, 2.0),
}

# The guns of each kind, per race: the Halden fire physical shells and missiles, the Sorr energy.
HALDEN_WEAPONS = {
    "Light": [weapon("AUTOCANNON", "ANTILIGHT", "PHYSICAL", "Projectile", (24, 0, 16, 16), 1500.0, 2.0, True)],
    "Heavy": [weapon("GAUSS", "ANTIHEAVY", "PHYSICAL", "Projectile", (60, 0, 40, 40), 1800.0, 3.0),
              weapon("AUTOCANNON", "ANTILIGHT", "PHYSICAL", "Projectile", (0, 20, 0, 0), 1500.0, 2.0, True)],
    "LongRange": [weapon("MISSILE", "ANTIMODULE", "PHYSICAL", "Missile", (80, 0, 40, 40), 3500.0, 5.0)],
    "Carrier": [weapon("AUTOCANNON", "ANTIVERYLIGHT", "PHYSICAL", "Projectile", (12, 0, 0, 0), 1200.0, 1.5, True)],
    "Siege": [weapon("AUTOCANNON", "ANTIMODULE", "PHYSICAL", "Projectile", (30, 0, 0, 0), 1500.0, 4.0)],
    "Support": [weapon("AUTOCANNON", "ANTILIGHT", "PHYSICAL", "Projectile", (10, 0, 0, 0), 1200.0, 2.0, True)],
    "Raider": [weapon("AUTOCANNON", "ANTILIGHT", "PHYSICAL", "Projectile", (22, 0, 10, 10), 1500.0, 2.0, True)],
    "MineSweeper": [weapon("AUTOCANNON", "ANTIVERYLIGHT", "PHYSICAL", "Projectile", (16, 0, 8, 8), 1400.0, 1.5, True)],
    "Capturer": [weapon("AUTOCANNON", "ANTILIGHT", "PHYSICAL", "Projectile", (12, 0, 0, 0), 1200.0, 2.0)],
}
SORR_WEAPONS = {
    "Light": [weapon("LASERTECH", "ANTILIGHT", "ENERGY", "Beam", (22, 0, 15, 15), 1400.0, 2.0, True)],
    "Heavy": [weapon("PLASMA", "ANTIHEAVY", "ENERGY", "Projectile", (64, 0, 42, 42), 1700.0, 3.0),
              weapon("LASERTECH", "ANTILIGHT", "ENERGY", "Beam", (0, 18, 0, 0), 1400.0, 2.0, True)],
    "LongRange": [weapon("ION", "ANTIMODULE", "ENERGY", "Beam", (75, 0, 38, 38), 3300.0, 5.0)],
    "Carrier": [weapon("LASERTECH", "ANTIVERYLIGHT", "ENERGY", "Beam", (12, 0, 0, 0), 1200.0, 1.5, True)],
    "Siege": [weapon("PLASMA", "ANTIMODULE", "ENERGY", "Projectile", (32, 0, 0, 0), 1500.0, 4.0)],
    "Support": [weapon("LASERTECH", "ANTILIGHT", "ENERGY", "Beam", (10, 0, 0, 0), 1200.0, 2.0, True)],
    "Raider": [weapon("LASERTECH", "ANTILIGHT", "ENERGY", "Beam", (20, 0, 10, 10), 1400.0, 2.0, True)],
    "MineSweeper": [weapon("LASERTECH", "ANTIVERYLIGHT", "ENERGY", "Beam", (15, 0, 8, 8), 1300.0, 1.5, True)],
    "Capturer": [weapon("LASERTECH", "ANTILIGHT", "ENERGY", "Beam", (12, 0, 0, 0), 1200.0, 2.0)],
}
WEAPONS = {"Halden": HALDEN_WEAPONS, "Sorr": SORR_WEAPONS}
# Siege frigates bomb planets: damage, population killed, period and range.
BOMBING = {"Siege": (40.0, 0.5, 6.0, 2500.0)}

# The raiders' salvaged hulls: (roles, statistics class, supply, hull, shields, armor, weapons, bombing).
RAIDERS = {
    "Raider": (["Raider"], "FrigateLight", 3.0, 800.0, 200.0, 2.0,
               [weapon("AUTOCANNON", "ANTILIGHT", "PHYSICAL", "Projectile", (26, 0, 12, 12), 1500.0, 2.0, True)], None),
    "Gunship": (["Heavy"], "FrigateHeavy", 5.0, 1300.0, 350.0, 4.0,
                [weapon("MISSILE", "ANTIHEAVY", "PHYSICAL", "Missile", (55, 0, 30, 30), 2000.0, 3.5)], None),
    "Siege": (["Siege"], "FrigateSiege", 8.0, 1200.0, 300.0, 3.0,
              [weapon("AUTOCANNON", "ANTIMODULE", "PHYSICAL", "Projectile", (30, 0, 0, 0), 1500.0, 4.0)],
              (35.0, 0.4, 7.0, 2500.0)),
    "Carrier": (["Carrier"], "FrigateCarrier", 7.0, 1100.0, 400.0, 3.0,
                [weapon("AUTOCANNON", "ANTIVERYLIGHT", "PHYSICAL", "Projectile", (14, 0, 0, 0), 1200.0, 1.5, True)],
                None),
}
# kind: formation rank, 0 front to 3 back. Escorts lead, ranged and carrier hulls follow, siege
# hulls and the civilian ships keep to the back.
RANKS = {"Scout": 0, "Light": 0, "Heavy": 0, "LongRange": 1, "Carrier": 1, "Siege": 2, "Support": 1,
         "Constructor": 2, "Colony": 2, "Cargo": 3, "RefineryShip": 3, "Raider": 0, "MineLayer": 2,
         "MineSweeper": 1, "Capturer": 2, "Envoy": 3}
# The raiders' salvaged hulls move as our kinds of the same build.
RAIDER_MOTIONS = {"Raider": "Light", "Gunship": "Heavy", "Siege": "Siege", "Carrier": "Carrier"}


def frigate_block(roles, stat, supply, build_time, credits, metal, crystal, hull, shields, armor, ids,
                  worth=None):
    lines = [f"typeCount {len(roles)}"]
    lines += [f'frigateRoleType "{role}"' for role in roles]
    lines += [f'statCountType "{stat}"', 'mainViewIcon ""', 'picture ""', f'NameStringID "{ids}_NAME"',
              f'DescriptionStringID "{ids}_DESCRIPTION"', f'counterDescriptionStringID "{ids}_COUNTER"',
              "basePrice", f"\tcredits {credits:f}", f"\tmetal {metal:f}", f"\tcrystal {crystal:f}",
              f"slotCount {supply:f}", f"BuildTime {build_time:f}", "hasLevels FALSE",
              f"ExperiencePointsForDestroying {(supply if worth is None else worth) * 4.0:f}", f"MaxHullPoints {hull:f}",
              f"MaxShieldPoints {shields:f}", f"HullPointRestoreRate {hull / 300.0:f}",
              f"ShieldPointRestoreRate {shields / 100.0:f}", f"BaseArmorPoints {armor:f}", "maxMitigation 0.400000",
              "Prerequisites", "\tNumResearchPrerequisites 0"]
    return lines


def ability_block(race, kind):
    abilities, max_antimatter, antimatter_rate = ABILITIES.get(kind, ([], 0.0, 0.0))
    lines = []
    for slot in range(5):
        name = f"Ability_{race}_{abilities[slot]}" if slot < len(abilities) and abilities[slot] else ""
        lines.append(f'ability:{slot} "{name}"')
    return lines + [f"MaxAntiMatter {max_antimatter:f}", f"AntiMatterRestoreRate {antimatter_rate:f}"]

# Kinds that go about errands of their own rather than join the fleet where they are built.
SOLITARY = {"Scout", "Colony", "Constructor", "Capturer", "Envoy"} | set(CARGO)


# kind: the squads its hangars hold; the kinds not named have none.
COMMAND_POINTS = {"Carrier": 2}


def hangar_lines(race, command_points):
    """The squad types (none for a frigate without hangars) and the command points."""
    if command_points > 0:
        lines = squad_type_lines(race)
    else:
        lines = []
        for index in range(len(SQUAD_TYPES)):
            lines += [f'squadTypeEntityDef:{index} ""', f"squadAntiMatterCost:{index} 0.000000"]
    return lines + [f"maxNumCommandPoints {command_points}"]


def presentation_lines(race, kind):
    """The HUD icons and the closest camera zoom, after the damage block."""
    return hud_lines(f"HUDIcon_Frigate_{kind}") + user_interface_lines(1.5)


def effect_lines(race):
    return [f'ExhaustParticleSystemName "Exhaust_{race}"', 'ExplosionName "Explosion_Frigate"',
            f'HyperspaceChargingSoundID "Sound_{race}_HyperspaceCharge"',
            f'HyperspaceTravelSoundID "Sound_{race}_HyperspaceTravel"', f'EngineSoundID "Sound_{race}_Engine"']


def render_and_envoy_lines(kind):
    allegiance = ALLEGIANCE_PER_ROUNDTRIP.get(kind, 0.0)
    return render_lines() + [f"allegianceDecreasePerRoundtrip {allegiance:f}"]


def cargo_block(kind):
    cargo_type, capacity = CARGO.get(kind, ("Invalid", 0.0))
    return [f'cargoType "{cargo_type}"', f"maxCargoCapacity {capacity:f}"]


def write(file_name, lines):
    with open(os.path.join(OUT, file_name), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(["\ufeffTXT", 'entityType "Frigate"'] + lines) + "\n")


def frigate(race, kind, extra_supply):
    roles, stat, supply, build_time, credits, metal, crystal, hull, shields, armor, armor_class, large, small = \
        KINDS[kind]
    # Cargo ships are worth their one slot to any race; the Sorr's other hulls a little more.
    worth = supply if kind in CARGO else supply + extra_supply
    supply = CIVILIAN_SUPPLY.get(kind, worth)
    ids = f"IDS_FRIGATE_{race.upper()}_{kind.upper()}"
    lines = attacker() + fleet_member(kind not in SOLITARY) + bomb_planet(race, BOMBING.get(kind))
    lines += frigate_block(roles, stat, supply, build_time, credits, metal, crystal, hull, shields, armor, ids,
                           worth)
    lines += damage(armor_class, large, small) + presentation_lines(race, kind)
    lines += weapon_owner(race, WEAPONS[race].get(kind, []))
    mesh = f"Frigate_{race}_{MESHES.get(kind, kind)}"
    lines += ["hasWeaponLevels FALSE"] + rigid_body_lines(MOTIONS[kind]) + shield(mesh if shields > 0.0 else None)
    lines += ship_physics_lines(MOTIONS[kind]) + hangar_lines(race, COMMAND_POINTS.get(kind, 0))
    lines += unit_sound_lines(f"Sound_{race}_Frigate{kind}") + change_mesh(race, [(mesh, None)])
    lines += effect_lines(race)
    lines += ability_block(race, kind) + cargo_block(kind) + [f"formationRank {RANKS[kind]}"]
    lines += render_and_envoy_lines(kind)
    write(f"Frigate_{race}_{kind}.entity", lines)


def raider(kind):
    roles, stat, supply, hull, shields, armor, weapons, bombing = RAIDERS[kind]
    ids = f"IDS_FRIGATE_MARAUDER_{kind.upper()}"
    lines = attacker() + fleet_member() + bomb_planet("Marauder", bombing)
    lines += frigate_block(roles, stat, supply, 0.0, 0, 0, 0, hull, shields, armor, ids)
    lines += damage("Pirate", 1, 1) + presentation_lines("Marauder", kind)
    lines += weapon_owner("Marauder", weapons)
    motion = MOTIONS[RAIDER_MOTIONS[kind]]
    lines += ["hasWeaponLevels FALSE"] + rigid_body_lines(motion) + shield(f"Frigate_Marauder_{kind}")
    lines += ship_physics_lines(motion) + hangar_lines(None, 0) + unit_sound_lines(f"Sound_Marauder_Frigate{kind}")
    lines += change_mesh("Marauder", [(f"Frigate_Marauder_{kind}", None)]) + effect_lines("Marauder")
    lines += ability_block("Marauder", None)
    lines += cargo_block(None)
    lines += [f"formationRank {RANKS[RAIDER_MOTIONS[kind]]}"] + render_and_envoy_lines(None)
    write(f"Frigate_Marauder_{kind}.entity", lines)


for race_name, extra in RACES.items():
    for kind_name in KINDS:
        frigate(race_name, kind_name, extra)
for raider_kind in RAIDERS:
    raider(raider_kind)
