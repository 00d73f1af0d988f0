#!/usr/bin/env python3
"""Writes the capital ship definitions of our races into DataSource/GameInfo, in the text archive
form the game writes itself: the ability list, the attacker, bombing, capital ship, damage, weapon, rigid body, shield and
ship physics blocks, the presentation blocks and the ship's own keys. Values grow with the ship's experience level (a start value and an increase per
level); the combat blocks come from combat_data."""

import os

from combat_data import attacker, bomb_planet, change_mesh, damage, f, fleet_member, shield, weapon, weapon_owner
from make_ships import squad_type_lines
from motion import rigid_body_lines, ship_physics_lines
from presentation import hud_lines, render_lines, unit_sound_lines, user_interface_lines

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")

# The supply a capital ship takes counts against the fleet supply its owner's logistics research
# allows (50 to 60 at the start), beside the frigates' 2 to 10.
# kind: (statistics class, role, supply, build time, credits, metal, crystal, hull, shields, armour,
# mitigation, antimatter, bombing, command points)
KINDS = {
    "Battleship": ("CapitalShipBattleship", "Invalid", 16.0, 90.0, 2400, 600, 200, (4000.0, 400.0), (1500.0, 150.0),
                   (6.0, 1.0), (0.30, 0.02), (300.0, 30.0), (60.0, 1.0, 8.0, 3000.0), (0.0, 0.0)),
    "Carrier": ("CapitalShipCarrier", "Invalid", 16.0, 90.0, 2200, 550, 250, (3400.0, 340.0), (1600.0, 160.0),
                (5.0, 1.0), (0.30, 0.02), (350.0, 35.0), None, (2.0, 0.34)),
    "Colony": ("CapitalShipUtility0", "COLONY", 14.0, 80.0, 2000, 500, 150, (2800.0, 280.0), (1300.0, 130.0),
               (4.0, 0.8), (0.25, 0.02), (400.0, 40.0), (30.0, 0.5, 10.0, 2500.0), (1.0, 0.2)),
}
# kind: the abilities by slot, made for each race.
ABILITIES = {
    "Battleship": ["Overdrive", "RepairField"],
    "Carrier": ["RepairField", "MineField"],
    "Colony": ["Colonize", "RepairField"],
}
# kind: motion (see motion.py). Capital ships are heavy and turn slowly.
MOTIONS = {
    "Battleship": (2000.0, 320.0, 60.0, 20.0, 90.0, 10.0, 15.0, 8.0, 12.0),
    "Carrier": (2400.0, 300.0, 50.0, 15.0, 80.0, 8.0, 12.0, 6.0, 10.0),
    "Colony": (1800.0, 300.0, 55.0, 20.0, 85.0, 9.0, 14.0, 7.0, 10.0),
}

HALDEN = {
    "Battleship": [weapon("GAUSS", "CAPITALSHIP", "PHYSICAL", "Projectile", (90, 0, 70, 70), 2200.0, 2.5),
                   weapon("AUTOCANNON", "ANTILIGHT", "PHYSICAL", "Projectile", (0, 30, 0, 0), 1600.0, 2.0, True),
                   weapon("MISSILE", "ANTIHEAVY", "PHYSICAL", "Missile", (70, 0, 0, 0), 3000.0, 5.0)],
    "Carrier": [weapon("AUTOCANNON", "CAPITALSHIP", "PHYSICAL", "Projectile", (50, 0, 40, 40), 2000.0, 2.5),
                weapon("AUTOCANNON", "ANTIVERYLIGHT", "PHYSICAL", "Projectile", (0, 25, 0, 0), 1400.0, 1.5, True)],
    "Colony": [weapon("AUTOCANNON", "CAPITALSHIP", "PHYSICAL", "Projectile", (40, 0, 30, 30), 1800.0, 2.5)],
}
SORR = {
    "Battleship": [weapon("LASERTECH", "CAPITALSHIP", "ENERGY", "Beam", (85, 0, 72, 72), 2100.0, 2.5),
                   weapon("LASERTECH", "ANTILIGHT", "ENERGY", "Beam", (0, 28, 0, 0), 1500.0, 2.0, True),
                   weapon("PLASMA", "ANTIHEAVY", "ENERGY", "Projectile", (75, 0, 0, 0), 2800.0, 5.0)],
    "Carrier": [weapon("LASERTECH", "CAPITALSHIP", "ENERGY", "Beam", (48, 0, 42, 42), 1900.0, 2.5),
                weapon("LASERTECH", "ANTIVERYLIGHT", "ENERGY", "Beam", (0, 24, 0, 0), 1400.0, 1.5, True)],
    "Colony": [weapon("ION", "CAPITALSHIP", "ENERGY", "Beam", (38, 0, 30, 30), 1700.0, 2.5)],
}
WEAPONS = {"Halden": HALDEN, "Sorr": SORR}
# Each bank of a capital ship's main guns engages two targets.
TARGETS_PER_BANK = (2, 1, 2, 2)


# kind: formation rank; battleships lead, carriers and colony ships keep further back.
RANKS = {"Battleship": 0, "Carrier": 1, "Colony": 2}


def level_table(label, values):
    start, increase = values
    return [label, f"\tStartValue {f(start)}", f"\tValueIncreasePerLevel {f(increase)}"]


def capital_ship(race, kind):
    (stat, role, supply, build_time, credits, metal, crystal, hull, shields, armor, mitigation, antimatter, bombing,
     command_points) = KINDS[kind]
    ids = f"IDS_CAPITALSHIP_{race.upper()}_{kind.upper()}"
    lines = []
    for slot in range(5):
        name = f"Ability_{race}_{ABILITIES[kind][slot]}" if slot < len(ABILITIES[kind]) else ""
        lines.append(f'ability:{slot} "{name}"')
    lines += attacker() + fleet_member() + bomb_planet(race, bombing)
    lines += ['mainViewIcon ""', "basePrice", f"\tcredits {f(credits)}", f"\tmetal {f(metal)}",
              f"\tcrystal {f(crystal)}", f"slotCount {f(supply)}", f"BuildTime {f(build_time)}"]
    lines += level_table("MaxHullPoints", hull) + level_table("MaxShieldPoints", shields)
    lines += level_table("HullPointRestoreRate", (hull[0] / 400.0, hull[1] / 400.0))
    lines += level_table("ShieldPointRestoreRate", (shields[0] / 100.0, shields[1] / 100.0))
    lines += level_table("ArmorPointsFromExperience", armor) + level_table("maxMitigation", mitigation)
    lines += level_table("MaxAntiMatter", antimatter)
    lines += level_table("AntiMatterRestoreRate", (antimatter[0] / 100.0, antimatter[1] / 100.0))
    lines += level_table("CultureProtectRate", (1.0, 0.1))
    lines += [f'NameStringID "{ids}_NAME"', f'DescriptionStringID "{ids}_DESCRIPTION"', 'picture ""',
              "Prerequisites", "\tNumResearchPrerequisites 0", f'roleType "{role}"', f'statCountType "{stat}"']
    # Plated hull research refits the hull: the same frame, with beacons along it.
    name = f"CapitalShip_{race}_{kind}"
    lines += change_mesh(race, [(name, None), (name + "_Plated", ("Research", f"Research_{race}_HullPlating", 1))])
    lines += damage("CapitalShip", 3, 4) + user_interface_lines(1.25) + hud_lines(f"HUDIcon_CapitalShip_{kind}")
    lines += weapon_owner(race, WEAPONS[race][kind], TARGETS_PER_BANK)
    lines += rigid_body_lines(MOTIONS[kind]) + shield(name) + ship_physics_lines(MOTIONS[kind])
    lines += squad_type_lines(race) + unit_sound_lines(f"Sound_{race}_CapitalShip{kind}")
    lines += [f'ExhaustParticleSystemName "Exhaust_{race}"', 'ExplosionName "Explosion_Large"']
    lines += level_table("CommandPoints", command_points)
    lines += level_table("weaponCooldownDecreasePerc", (0.0, 0.02))
    lines += level_table("weaponDamageIncreasePerc", (0.0, 0.03))
    lines += [f'HyperspaceChargingSoundID "Sound_{race}_HyperspaceCharge"',
              f'HyperspaceTravelSoundID "Sound_{race}_HyperspaceTravel"', f'EngineSoundID "Sound_{race}_Engine"']
    lines += [f"formationRank {RANKS[kind]}"] + render_lines()
    path = os.path.join(OUT, f"CapitalShip_{race}_{kind}.entity")
    with open(path, "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(["\ufeffTXT", 'entityType "CapitalShip"'] + lines) + "\n")


for race_name in WEAPONS:
    for kind_name in KINDS:
        capital_ship(race_name, kind_name)
