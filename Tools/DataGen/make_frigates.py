#!/usr/bin/env python3
"""Writes the frigate definitions of our races into DataSource/GameInfo, in the text archive form
the game writes itself. Each kind is described once below and made for every race; the Sorr pay
a little more supply for sturdier hulls."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")

# kind: (roles, statistics class, supply, build time, credits, metal, crystal, hull, shields, armor)
KINDS = {
    "Scout": (["Scout"], "FrigateScout", 2.0, 15.0, 150, 20, 0, 300.0, 100.0, 1.0),
    "Light": (["Light", "AntiFighter"], "FrigateLight", 4.0, 25.0, 300, 60, 0, 900.0, 300.0, 3.0),
    "Heavy": (["Heavy"], "FrigateHeavy", 6.0, 35.0, 450, 110, 20, 1500.0, 450.0, 5.0),
    "LongRange": (["Lrm", "AntiModule"], "FrigateLongRange", 5.0, 30.0, 400, 90, 10, 800.0, 350.0, 2.0),
    "Carrier": (["Carrier"], "FrigateCarrier", 8.0, 40.0, 500, 120, 40, 1200.0, 500.0, 3.0),
    "Siege": (["Siege"], "FrigateSiege", 10.0, 50.0, 700, 160, 60, 1300.0, 400.0, 4.0),
    "Support": (["Support"], "FrigateUtility0", 5.0, 30.0, 350, 80, 30, 700.0, 400.0, 2.0),
    "Constructor": (["ModuleConstructor"], "FrigateConstructor", 4.0, 20.0, 250, 40, 0, 600.0, 0.0, 1.0),
    "Colony": (["Colony"], "FrigateColony", 5.0, 30.0, 400, 70, 0, 700.0, 200.0, 1.0),
    "Cargo": (["Cargo"], "FrigateTradeShip", 1.0, 10.0, 0, 0, 0, 400.0, 0.0, 1.0),
}
RACES = {"Halden": 0.0, "Sorr": 1.0}
# kind: (abilities by slot, maximum antimatter, antimatter per second); the abilities are written by
# make_abilities.py.
ABILITIES = {
    "Colony": (["Colonize"], 0.0, 0.0),
    "Support": (["RepairField"], 200.0, 2.0),
    "Heavy": (["Overdrive"], 120.0, 1.5),
    "LongRange": (["MineField"], 150.0, 1.5),
    "Constructor": (["ConstructModule"], 0.0, 0.0),
}


def frigate(race, kind, extra_supply):
    roles, stat, supply, build_time, credits, metal, crystal, hull, shields, armor = KINDS[kind]
    # Cargo ships run the trade routes and take no fleet supply beyond their one slot.
    supply = supply if kind == "Cargo" else supply + extra_supply
    ids = f"IDS_FRIGATE_{race.upper()}_{kind.upper()}"
    lines = ["\ufeffTXT", 'entityType "Frigate"', f"typeCount {len(roles)}"]
    lines += [f'frigateRoleType "{role}"' for role in roles]
    lines += [f'statCountType "{stat}"', 'mainViewIcon ""', 'picture ""', f'NameStringID "{ids}_NAME"',
              f'DescriptionStringID "{ids}_DESCRIPTION"', f'counterDescriptionStringID "{ids}_COUNTER"',
              "basePrice", f"\tcredits {credits:f}", f"\tmetal {metal:f}", f"\tcrystal {crystal:f}",
              f"slotCount {supply:f}", f"BuildTime {build_time:f}", "hasLevels FALSE",
              f"ExperiencePointsForDestroying {supply * 4.0:f}", f"MaxHullPoints {hull:f}",
              f"MaxShieldPoints {shields:f}", f"HullPointRestoreRate {hull / 300.0:f}",
              f"ShieldPointRestoreRate {shields / 100.0:f}", f"BaseArmorPoints {armor:f}", "maxMitigation 0.400000",
              "Prerequisites", "\tNumResearchPrerequisites 0"]
    abilities, max_antimatter, antimatter_rate = ABILITIES.get(kind, ([], 0.0, 0.0))
    for slot in range(5):
        name = f"Ability_{race}_{abilities[slot]}" if slot < len(abilities) else ""
        lines.append(f'ability:{slot} "{name}"')
    lines += [f"MaxAntiMatter {max_antimatter:f}", f"AntiMatterRestoreRate {antimatter_rate:f}"]
    with open(os.path.join(OUT, f"Frigate_{race}_{kind}.entity"), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(lines) + "\n")


for race_name, extra in RACES.items():
    for kind_name in KINDS:
        frigate(race_name, kind_name, extra)
