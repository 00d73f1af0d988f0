#!/usr/bin/env python3
"""Writes the star bases of our races and their upgrade trees into DataSource/GameInfo, in the text
archive form the game writes itself. A star base has no figures of its own: stage 0 of each upgrade
is what a fresh star base stands with, and every further stage replaces that upgrade's figures.
The Halden build heavy armour and guns, the Sorr stronger shields and hangars."""

import os

from make_ships import squad_type_lines
from combat_data import attacker, change_mesh, damage, shield, weapon, weapon_owner
from motion import rigid_body_lines, ship_physics_lines
from presentation import hud_lines, render_lines, unit_sound_lines, user_interface_lines

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")
RACES = ["Halden", "Sorr"]

# A star base does not fly: a heavy body that barely turns.
MOTION = (5000.0, 0.0, 0.0, 0.0, 0.0, 5.0, 5.0, 0.0, 0.0)
# The guns a star base mounts; upgrades raise their damage.
WEAPONS = {
    "Halden": [weapon("GAUSS", "ANTIHEAVY", "PHYSICAL", "Projectile", (50, 50, 50, 50), 2500.0, 3.0),
               weapon("AUTOCANNON", "ANTILIGHT", "PHYSICAL", "Projectile", (20, 20, 0, 0), 2000.0, 1.5, True)],
    "Sorr": [weapon("PLASMA", "ANTIHEAVY", "ENERGY", "Projectile", (45, 45, 45, 45), 2500.0, 3.0),
             weapon("LASERTECH", "ANTILIGHT", "ENERGY", "Beam", (22, 22, 0, 0), 2000.0, 1.5, True)],
}
# Per race: the upgrade ladders. Each stage: (credits, metal, crystal, seconds, {property: value},
# [bool properties]). Stage 0 is free and already built.
HALDEN_UPGRADES = {
    "Armor": [
        (0, 0, 0, 1.0, {"MaxHullPoints": 4000.0, "HullPointRestoreRate": 4.0, "BaseArmorPoints": 6.0,
                        "MaxShieldMitigation": 0.1}, []),
        (300, 120, 0, 5.0, {"MaxHullPoints": 6000.0, "HullPointRestoreRate": 6.0, "BaseArmorPoints": 8.0,
                            "MaxShieldMitigation": 0.15}, []),
        (450, 180, 40, 10.0, {"MaxHullPoints": 8500.0, "HullPointRestoreRate": 8.0, "BaseArmorPoints": 10.0,
                              "MaxShieldMitigation": 0.2},
         ["CanPreventPlanetLossByBombing"]),
    ],
    "Shields": [
        (0, 0, 0, 1.0, {"MaxShieldPoints": 1000.0, "ShieldPointRestoreRate": 5.0, "MaxShieldMitigation": 0.3}, []),
        (300, 60, 80, 5.0, {"MaxShieldPoints": 1800.0, "ShieldPointRestoreRate": 8.0, "MaxShieldMitigation": 0.4},
         []),
        (450, 90, 120, 10.0, {"MaxShieldPoints": 2600.0, "ShieldPointRestoreRate": 11.0,
                              "MaxShieldMitigation": 0.5}, []),
    ],
    "Weapons": [
        (0, 0, 0, 1.0, {"WeaponUpgradeLevel": 1.0}, []),
        (350, 150, 30, 6.0, {"WeaponUpgradeLevel": 2.0, "WeaponDamage": 0.25}, []),
        (500, 220, 60, 10.0, {"WeaponUpgradeLevel": 3.0, "WeaponDamage": 0.5}, []),
    ],
    "Logistics": [
        (0, 0, 0, 1.0, {"MaxAntiMatterPoints": 100.0, "AntiMatterRestoreRate": 1.0, "MaxHullPoints": 500.0}, []),
        (400, 100, 60, 6.0, {"MaxAntiMatterPoints": 200.0, "AntiMatterRestoreRate": 2.0, "FrigateBuildRate": 1.0,
                              "BaseTradeIncomeRate": 1.0, "MaxNumSquads": 1.0, "TradePortMeshLevel": 1.0}, []),
        (550, 150, 90, 10.0, {"MaxAntiMatterPoints": 300.0, "AntiMatterRestoreRate": 3.0, "FrigateBuildRate": 1.5,
                              "BaseTradeIncomeRate": 2.0, "MaxAllegianceBonus": 0.1, "MaxNumSquads": 2.0, "TradePortMeshLevel": 2.0},
         ["CanPreventEnemyColonize"]),
    ],
    "Culture": [
        (0, 0, 0, 1.0, {}, []),
        (300, 40, 80, 5.0, {"CultureSpreadRate": 0.2, "EnemyCultureRepelRate": 0.5, "Population": 2.0,
                            "CultureMeshLevel": 1.0}, []),
        (450, 60, 120, 10.0, {"CultureSpreadRate": 0.4, "EnemyCultureRepelRate": 1.0, "Population": 4.0,
                             "CultureMeshLevel": 2.0}, []),
    ],
}
# The Sorr trade some hull for shields, and their stages cost a little more crystal.
SORR_UPGRADES = {
    "Armor": [
        (0, 0, 0, 1.0, {"MaxHullPoints": 3200.0, "HullPointRestoreRate": 4.0, "BaseArmorPoints": 4.0}, []),
        (300, 100, 20, 5.0, {"MaxHullPoints": 4800.0, "HullPointRestoreRate": 6.0, "BaseArmorPoints": 6.0}, []),
        (450, 150, 60, 10.0, {"MaxHullPoints": 6800.0, "HullPointRestoreRate": 8.0, "BaseArmorPoints": 8.0},
         ["CanPreventPlanetLossByBombing"]),
    ],
    "Shields": [
        (0, 0, 0, 1.0, {"MaxShieldPoints": 1600.0, "ShieldPointRestoreRate": 7.0, "MaxShieldMitigation": 0.35}, []),
        (300, 50, 100, 5.0, {"MaxShieldPoints": 2600.0, "ShieldPointRestoreRate": 10.0,
                              "MaxShieldMitigation": 0.45}, []),
        (450, 80, 150, 10.0, {"MaxShieldPoints": 3600.0, "ShieldPointRestoreRate": 14.0,
                              "MaxShieldMitigation": 0.55}, []),
    ],
    "Weapons": HALDEN_UPGRADES["Weapons"],
    "Logistics": HALDEN_UPGRADES["Logistics"],
    "Culture": HALDEN_UPGRADES["Culture"],
}
UPGRADES = {"Halden": HALDEN_UPGRADES, "Sorr": SORR_UPGRADES}
# Upgrade stages a star base may hold in all, over all its upgrades.
MAX_UPGRADE_LEVELS = 8
BUILD_TIME = 10.0


def write(name, lines):
    with open(os.path.join(OUT, f"{name}.entity"), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(["\ufeffTXT"] + lines) + "\n")


def stage_lines(race, kind, index, stage):
    credits, metal, crystal, seconds, properties, bools = stage
    ids = f"IDS_STARBASEUPGRADE_{race.upper()}_{kind.upper()}_STAGE{index}"
    lines = ["price", f"\tcredits {credits:f}", f"\tmetal {metal:f}", f"\tcrystal {crystal:f}",
             f"upgradeTime {seconds:f}", f'nameStringID "{ids}_NAME"', f'descStringID "{ids}_DESCRIPTION"',
             "researchPrerequisites", "\tNumResearchPrerequisites 0", 'hudIcon ""', 'smallHudIcon ""',
             'infoCardIcon ""', f"upgradePropertyCount {len(properties)}"]
    for name, value in properties.items():
        lines += ["upgradeProperty", f'\tpropertyType "{name}"', f"\tvalue {value:f}"]
    lines.append(f"upgradeBoolPropertyCount {len(bools)}")
    lines += [f'upgradeBoolProperty "{name}"' for name in bools]
    return lines


def upgrade(race, kind, stages):
    lines = ['entityType "StarBaseUpgrade"', f"stageCount {len(stages)}"]
    for index, stage in enumerate(stages):
        lines += ["stage"] + ["\t" + line for line in stage_lines(race, kind, index, stage)]
    write(f"StarBaseUpgrade_{race}_{kind}", lines)


def star_base(race):
    kinds = list(UPGRADES[race])
    lines = ['entityType "StarBase"'] + [f'ability:{slot} ""' for slot in range(5)]
    lines += attacker() + damage("VeryHeavy", 3, 4) + hud_lines(f"HUDIcon_StarBase_{race}") + user_interface_lines(1.25)
    lines += weapon_owner(race, WEAPONS[race]) + shield(f"StarBase_{race}")
    lines += squad_type_lines(race)
    lines += ['mainViewIcon ""', "experiencePointsForDestroying 200.000000",
              f'nameStringID "IDS_STARBASE_{race.upper()}_NAME"', 'picture ""', 'statCountType "StarBase"',
              f'creationSourceAbility "Ability_{race}_DeployStarBase"', f"maxUpgradeLevelCount {MAX_UPGRADE_LEVELS}",
              f"UpgradeTypeCount {len(kinds)}"]
    lines += [f'UpgradeType "StarBaseUpgrade_{race}_{kind}"' for kind in kinds]
    lines += ["researchPrerequisites", "\tNumResearchPrerequisites 0"]
    # The trade and culture upgrades each add a wing of their own; with both, the two wings.
    name = f"StarBase_{race}"
    lines += change_mesh(race, [(name, None), (name + "_Trade", ("StarBaseUpgradeLevel", [("TradePortMeshLevel", 1)])),
                                (name + "_Culture", ("StarBaseUpgradeLevel", [("CultureMeshLevel", 1)])),
                                (name + "_Full", ("StarBaseUpgradeLevel", [("TradePortMeshLevel", 1),
                                                                           ("CultureMeshLevel", 1)]))])
    lines += unit_sound_lines(f"Sound_{race}_StarBase", ["ONCREATION", "ONSELECTED", "ONGENERALORDERISSUED"])
    lines += ['ExplosionName "Explosion_Structure"', "formationRank 0"] + render_lines()
    lines += [f'cargoShipType "Frigate_{race}_Cargo"',
              "maxCargoShipCount 3", "cargoShipRespawnTime 25.000000", f"baseBuildTime {BUILD_TIME:f}",
              'buildEffectName ""', "angularSpeed 2.000000", 'rotateSoundName ""', 'rotateFacingType "None"',
              "rotateConstantly FALSE"]
    lines += ship_physics_lines(MOTION) + rigid_body_lines(MOTION)
    write(f"StarBase_{race}", lines)
    for kind in kinds:
        upgrade(race, kind, UPGRADES[race][kind])


for race_name in RACES:
    star_base(race_name)
