#!/usr/bin/env python3
"""Writes the short-lived combat entities of DataSource/GameInfo in the text archive form the game
writes itself: the cannon shell every race's planet cannons fire, and each race's entry vehicle and
space mine. The mines are light and shielded like the race's ships; the Sorr mine is smaller and
quicker to arm, the Halden one sturdier."""

import os

from combat_data import damage, f
from motion import motion_lines
from presentation import hud_lines, unit_sound_lines, user_interface_lines

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")

# race: (activation delay, start-follow range, max follow range, hull, hull restore, shields,
# shield restore, mitigation, armour, experience, antimatter, antimatter restore, scuttle time)
MINES = {
    "Halden": (6.0, 900.0, 3000.0, 260.0, 0.5, 120.0, 2.0, 0.30, 2.0, 6.0, 100.0, 1.0, 10.0),
    "Sorr": (4.0, 1100.0, 3200.0, 200.0, 0.4, 160.0, 2.5, 0.35, 1.0, 6.0, 120.0, 1.2, 8.0),
}

# The ability slots of a mine: the one it strikes with comes first.
MINE_ABILITY_SLOTS = 5
# A mine drifts after its target, slow and steady, as a motion of motion.py.
MINE_MOTION = (20.0, 350.0, 250.0, 100.0, 300.0, 90.0, 90.0, 0.0, 0.0)

# An entry vehicle's flight from its ship to the planet, as a motion of motion.py: light and quick, so
# that it lands within a few seconds of launch from anywhere in ability range.
ENTRY_VEHICLE_MOTION = (10.0, 1500.0, 900.0, 100.0, 1200.0, 180.0, 270.0, 60.0, 30.0)


def write(file_name, entity_type, lines):
    with open(os.path.join(OUT, file_name), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(["\ufeffTXT", f'entityType "{entity_type}"'] + lines) + "\n")


def render():
    return [f"minShadow {f(0.0)}", f"maxShadow {f(0.0)}"]


def cannon_shell():
    lines = [f"acceleration {f(400.0)}", f"startingSpeed {f(200.0)}", f"maxSpeed {f(2500.0)}",
             'buffToApplyOnImpact ""', 'planetImpactEffectName "Impact_CannonShell"', "planetImpactSounds",
             "\tsoundCount 1", '\tsound "Sound_Impact_CannonShell"', f"planetImpactCameraShakeMaxSize {f(40000.0)}",
             f"planetImpactCameraShakeStrength {f(6.0)}", f"planetImpactCameraShakeDuration {f(1.5)}",
             'meshName "CannonShell"', 'mainViewIcon ""', 'picture ""', 'nameStringID "IDS_CANNONSHELL_NAME"',
             'descStringID "IDS_CANNONSHELL_DESCRIPTION"', "renderMesh TRUE"]
    lines += user_interface_lines(4.5) + hud_lines("")
    write("CannonShell.entity", "CannonShell", lines + render())


def entry_vehicle(race):
    lines = [f'AtmosphereEntryEffectName "AtmosphereEntry_{race}"', "HasSurfaceImpactEffect TRUE",
             f'SurfaceImpactEffectName "SurfaceImpact_{race}"', f'SurfaceImpactSoundID "Sound_SurfaceImpact_{race}"',
             f'LaunchSoundID "Sound_EntryVehicleLaunch_{race}"'] + motion_lines(ENTRY_VEHICLE_MOTION)
    lines += [f'MeshName "EntryVehicle_{race}"', f'ExhaustParticleSystemName "Exhaust_EntryVehicle_{race}"',
              f'ExhaustTrailTextureName "Trail_{race}"', f"ExhaustTrailWidth {f(6.0)}",
              f'AtmosphereEntrySoundID "Sound_AtmosphereEntry_{race}"',
              f'SpaceTravelSoundID "Sound_EntryVehicleTravel_{race}"']
    write(f"EntryVehicle_{race}.entity", "EntryVehicle", lines + render())


def space_mine(race):
    (delay, start_range, max_range, hull, hull_restore, shields, shield_restore, mitigation, armor, experience,
     antimatter, antimatter_restore, scuttle_time) = MINES[race]
    abilities = [f"Ability_{race}_MineStrike"]
    lines = [f'ability:{slot} "{abilities[slot] if slot < len(abilities) else ""}"' for slot in range(MINE_ABILITY_SLOTS)]
    lines += damage("VeryLight", 0, 1)
    lines += hud_lines(f"HUDIcon_SpaceMine_{race}") + ['picture ""', 'mainViewIcon ""']
    lines += user_interface_lines(1.25) + [f'MeshName "SpaceMine_{race}"']
    lines += [f"spawnActivationDelay {f(delay)}", f"targetStartFollowRange {f(start_range)}",
              f"targetMaxFollowRange {f(max_range)}", f'nameStringID "IDS_SPACEMINE_{race.upper()}"',
              "scuttleValue", f"\tcredits {f(20.0)}", f"\tmetal {f(10.0)}", f"\tcrystal {f(0.0)}",
              f"baseScuttleTime {f(scuttle_time)}", 'ExplosionName "Explosion_Small"']
    lines += render() + motion_lines(MINE_MOTION) + unit_sound_lines(f"Sound_{race}_SpaceMine", [])
    lines += [f"maxHullPoints {f(hull)}", f"hullPointRestoreRate {f(hull_restore)}", f"maxShieldPoints {f(shields)}",
              f"shieldPointRestoreRate {f(shield_restore)}", f"maxShieldMitigation {f(mitigation)}",
              f"armorPoints {f(armor)}", f"experiencePointsForDestroying {f(experience)}",
              f"baseMaxAntiMatter {f(antimatter)}", f"baseAntiMatterRestoreRate {f(antimatter_restore)}"]
    write(f"SpaceMine_{race}.entity", "SpaceMine", lines)


cannon_shell()
for race_name in MINES:
    entry_vehicle(race_name)
    space_mine(race_name)
