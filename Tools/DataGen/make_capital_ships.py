#!/usr/bin/env python3
"""Writes the capital ship definitions of our races into DataSource/GameInfo, in the text archive
form the game writes itself. Each kind is described once below and made for every race; the Sorr
hulls are a little tougher and cost a little more supply, as their frigates do."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")

# kind: (role, statistics class, supply, build time, credits, metal, crystal,
#        hull and its gain per level, shields and their gain, armor and its gain, abilities by slot,
#        antimatter and its gain per level, command points and their gain per level)
KINDS = {
    "Battleship": ("Invalid", "CapitalShipBattleship", 50.0, 90.0, 1800, 500, 150, (4000.0, 300.0), (1500.0, 120.0),
                   (6.0, 0.5), ["Overdrive", "RepairField"], (200.0, 25.0), (0.0, 0.0)),
    "Carrier": ("Invalid", "CapitalShipCarrier", 50.0, 90.0, 1800, 450, 200, (3200.0, 250.0), (1800.0, 140.0),
                (4.0, 0.4), ["RepairField", "MineField"], (250.0, 30.0), (2.0, 0.34)),
    "Colony": ("COLONY", "CapitalShipUtility0", 50.0, 80.0, 1600, 400, 100, (3000.0, 220.0), (1200.0, 100.0),
               (4.0, 0.4), ["Colonize", "RepairField"], (220.0, 25.0), (0.0, 0.0)),
}
RACES = {"Halden": (1.0, 0.0), "Sorr": (1.1, 5.0)}


def table(label, start, step):
    return [label, f"\tStartValue {start:f}", f"\tValueIncreasePerLevel {step:f}"]


def capital_ship(race, kind, hull_scale, extra_supply):
    (role, stat, supply, build_time, credits, metal, crystal, hull, shields, armor, abilities, antimatter,
     command_points) = KINDS[kind]
    ids = f"IDS_CAPITALSHIP_{race.upper()}_{kind.upper()}"
    lines = ["\ufeffTXT", 'entityType "CapitalShip"']
    for slot in range(5):
        name = f"Ability_{race}_{abilities[slot]}" if slot < len(abilities) else ""
        lines.append(f'ability:{slot} "{name}"')
    lines += ['mainViewIcon ""', "basePrice", f"\tcredits {credits:f}", f"\tmetal {metal:f}",
              f"\tcrystal {crystal:f}", f"slotCount {supply + extra_supply:f}", f"BuildTime {build_time:f}"]
    lines += table("MaxHullPoints", hull[0] * hull_scale, hull[1] * hull_scale)
    lines += table("MaxShieldPoints", shields[0], shields[1])
    lines += table("HullPointRestoreRate", hull[0] / 400.0, hull[1] / 400.0)
    lines += table("ShieldPointRestoreRate", shields[0] / 100.0, shields[1] / 100.0)
    lines += table("ArmorPointsFromExperience", armor[0], armor[1])
    lines += table("maxMitigation", 0.4, 0.02)
    lines += table("MaxAntiMatter", antimatter[0], antimatter[1])
    lines += table("AntiMatterRestoreRate", antimatter[0] / 100.0, antimatter[1] / 100.0)
    lines += table("CultureProtectRate", 0.5, 0.05)
    lines += [f'NameStringID "{ids}_NAME"', f'DescriptionStringID "{ids}_DESCRIPTION"', 'picture ""',
              "Prerequisites", "\tNumResearchPrerequisites 0", f'roleType "{role}"', f'statCountType "{stat}"',
              'ExhaustParticleSystemName ""', 'ExplosionName ""']
    lines += table("CommandPoints", command_points[0], command_points[1])
    lines += table("weaponCooldownDecreasePerc", 0.0, 0.02)
    lines += table("weaponDamageIncreasePerc", 0.0, 0.03)
    lines += ['HyperspaceChargingSoundID ""', 'HyperspaceTravelSoundID ""', 'EngineSoundID ""']
    path = os.path.join(OUT, f"CapitalShip_{race}_{kind}.entity")
    with open(path, "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(lines) + "\n")


for race_name, (scale, extra) in RACES.items():
    for kind_name in KINDS:
        capital_ship(race_name, kind_name, scale, extra)
