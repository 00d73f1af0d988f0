#!/usr/bin/env python3
"""Writes the fighter and squad definitions of our races into DataSource/GameInfo, in the text archive
form the game writes itself. A fighter holds the attacker, damage, interface, fighter, rigid body, ship
physics and weapon blocks, its mesh and looks and its hull; a squad holds the attacker block, the
squad block (which fighter it builds, how fast, how many) and its ability list. The carriers that
launch them are written by make_capital_ships.py and make_frigates.py (SQUAD_TYPES below)."""

import os

from combat_data import attacker, damage, f, weapon, weapon_owner
from motion import motion_lines
from presentation import hud_lines, render_lines, unit_sound_lines, user_interface_lines

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")
RACES = ["Halden", "Sorr"]
ABILITY_SLOTS = 5

# kind: motion (see motion.py). Fighters weigh little and turn on a coin.
FIGHTERS = {
    "Interceptor": (10.0, 1100.0, 700.0, 0.0, 900.0, 240.0, 360.0, 90.0, 35.0),
    "Bomber": (14.0, 900.0, 500.0, 0.0, 700.0, 180.0, 270.0, 70.0, 30.0),
    "MineLayer": (14.0, 850.0, 450.0, 0.0, 650.0, 160.0, 240.0, 60.0, 25.0),
}
# kind: (statistics classes of the fighter and the squad, role, hull, armour, formation spread,
# fighters per squad, seconds per fighter, scuttle seconds)
KINDS = {
    "Interceptor": ("FighterCombat", "SquadCombat", "Combat", 80.0, 1.0, 120.0, 6, 12.0, 10.0),
    "Bomber": ("FighterBomber", "SquadBomber", "Bomber", 110.0, 2.0, 140.0, 4, 16.0, 10.0),
    "MineLayer": ("FighterMineLayer", "SquadMineLayer", "MineLayer", 100.0, 2.0, 140.0, 3, 18.0, 10.0),
}
# kind: the fighter's guns by race. Interceptors hunt fighters, bombers strike ships and modules.
WEAPONS = {
    "Halden": {
        "Interceptor": [weapon("AUTOCANNON", "ANTIVERYLIGHT", "PHYSICAL", "Projectile", (6, 0, 0, 0), 600.0, 1.0, True)],
        "Bomber": [weapon("MISSILE", "ANTIHEAVY", "PHYSICAL", "Missile", (20, 0, 0, 0), 700.0, 3.0)],
        "MineLayer": [],
    },
    "Sorr": {
        "Interceptor": [weapon("LASERTECH", "ANTIVERYLIGHT", "ENERGY", "Beam", (6, 0, 0, 0), 600.0, 1.0, True)],
        "Bomber": [weapon("PLASMA", "ANTIHEAVY", "ENERGY", "Projectile", (20, 0, 0, 0), 700.0, 3.0)],
        "MineLayer": [],
    },
}
# The squad types a carrier offers, in type order, with the antimatter a whole squad costs: the first
# type is free so that a carrier fights from its first minute.
SQUAD_TYPES = [("Interceptor", 0.0), ("Bomber", 60.0), ("MineLayer", 90.0), (None, 0.0)]
DECAY_WITHOUT_CARRIER = 0.05


def squad_type_lines(race):
    """The carriers' squad type block: four definitions and their antimatter costs."""
    lines = []
    for index, (kind, cost) in enumerate(SQUAD_TYPES):
        name = f"Squad_{race}_{kind}" if kind else ""
        lines += [f'squadTypeEntityDef:{index} "{name}"', f"squadAntiMatterCost:{index} {f(cost)}"]
    return lines


def write(file_name, lines):
    with open(os.path.join(OUT, file_name), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(["\ufeffTXT"] + lines) + "\n")


def fighter(race, kind):
    fighter_stat, _, _, hull, armor, spread, _, _, _ = KINDS[kind]
    name = f"Fighter_{race}_{kind}"
    ids = f"IDS_FIGHTER_{race.upper()}_{kind.upper()}"
    lines = ['entityType "Fighter"'] + attacker("GravityWell", False) + damage("VeryLight", 0, 0)
    lines += hud_lines(f"HUDIcon_Fighter_{kind}") + user_interface_lines(5.0)
    lines += [f'nameStringID "{ids}_NAME"', f'counterDescriptionStringID "{ids}_COUNTER"',
              f'statCountType "{fighter_stat}"', f"formationOffsetDistance {f(spread)}"]
    lines += motion_lines(FIGHTERS[kind]) + weapon_owner(race, WEAPONS[race][kind])
    lines += [f'meshName "{name}"', f'exhaustParticleSystemName "Exhaust_{race}_Fighter"',
              'ExplosionName "Explosion_Small"', f'exhaustTrailTextureName "Trail_{race}"',
              f"exhaustTrailWidth {f(4.0)}", f'engineSoundID "Sound_{race}_FighterEngine"',
              f"maxHullPoints {f(hull)}", f"hullPointRestoreRate {f(hull / 100.0)}", f"armorPoints {f(armor)}",
              f"maxMitigation {f(0.0)}", f"experiencePointsForDestroying {f(hull / 20.0)}"]
    lines += render_lines()
    write(f"{name}.entity", lines)


def squad(race, kind):
    _, squad_stat, role, _, _, _, count, build_time, scuttle = KINDS[kind]
    ids = f"IDS_SQUAD_{race.upper()}_{kind.upper()}"
    lines = ['entityType "Squad"'] + attacker("GravityWell", False) + hud_lines(f"HUDIcon_Squad_{kind}")
    lines += [f'fighterEntityDef "Fighter_{race}_{kind}"', f'fighterIllusionEntityDef "Fighter_{race}_{kind}"',
              f"scuttleTime {f(scuttle)}", f"fighterConstructionTime {f(build_time)}",
              f"decayWithoutOwnerRate {f(DECAY_WITHOUT_CARRIER)}", f"baseMaxNumFighters {count}", f'role "{role}"',
              f'statCountType "{squad_stat}"', 'mainViewIcon ""', 'picture ""',
              f'launchIcon "HUDIcon_Squad_{race}_{kind}Launch"', f'dockIcon "HUDIcon_Squad_{race}_{kind}Dock"',
              f'nameStringID "{ids}_NAME"', f'descriptionStringID "{ids}_DESCRIPTION"', "researchPrerequisites",
              "\tNumResearchPrerequisites 0"]
    lines += unit_sound_lines(f"Sound_{race}_Squad{kind}", ["ONATTACKORDERISSUED", "ONGENERALORDERISSUED", "ONSELECTED"])
    lines += render_lines()
    lines += [f'ability:{slot} ""' for slot in range(ABILITY_SLOTS)]
    write(f"Squad_{race}_{kind}.entity", lines)


if __name__ == "__main__":
    for race_name in RACES:
        for kind_name in FIGHTERS:
            fighter(race_name, kind_name)
            squad(race_name, kind_name)
