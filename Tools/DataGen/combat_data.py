"""The combat blocks of our ships' and defences' definitions, shared by the generators that write
them: the attacker, bombing, damage, weapon and shield blocks, in the text archive form the game
writes itself. Each race fights its own way: the Halden with physical shells and missiles, the Sorr
with energy beams and plasma, the raiders with whatever they salvaged."""

# A weapon: (class, attack type, damage type, weapon type, per-bank damage FRONT/BACK/LEFT/RIGHT,
# range, cooldown seconds, fires at fighters).
WEAPON_LOOKS = {
    "Beam": {"speed": 0.0, "duration": 1.0},
    "Missile": {"speed": 1600.0, "duration": 0.0},
    "Projectile": {"speed": 3000.0, "duration": 0.0},
}


def weapon(weapon_class, attack, damage_type, weapon_type, banks, weapon_range, cooldown, at_fighters=False):
    return {"class": weapon_class, "attack": attack, "damage": damage_type, "type": weapon_type,
            "banks": banks, "range": weapon_range, "cooldown": cooldown, "fighters": at_fighters}


def f(value):
    return f"{value:f}"


def b(value):
    return "TRUE" if value else "FALSE"


def sound_list(label, names, depth):
    tab = "\t" * depth
    lines = [tab + label, tab + f"\tsoundCount {len(names)}"]
    lines += [tab + f'\tsound "{name}"' for name in names]
    return lines


def effects(weapon_type, race, weapon_class, depth, burst=1):
    """The look of a weapon's shots: presentation only, named after the race and the class."""
    tab = "\t" * depth
    name = f"{race}_{weapon_class.title()}"
    lines = [tab + f'weaponType "{weapon_type}"', tab + f"burstCount {burst}", tab + f"burstDelay {f(0.15)}",
             tab + f'muzzleEffectName "Muzzle_{name}"', tab + f"muzzleSoundMinRespawnTime {f(0.2)}"]
    lines += sound_list("muzzleSounds", [f"Sound_Muzzle_{name}"], depth)
    lines += [tab + f'hitEffectName "Hit_{name}"']
    lines += sound_list("hitHullEffectSounds", [f"Sound_HitHull_{name}"], depth)
    lines += sound_list("hitShieldsEffectSounds", [f"Sound_HitShield_{name}"], depth)
    if weapon_type == "Beam":
        lines += sound_list("beamEffectSounds", [f"Sound_Beam_{name}"], depth)
        lines += [tab + f'beamGlowTextureName "BeamGlow_{race}"', tab + f'beamCoreTextureName "BeamCore_{race}"',
                  tab + f"beamWidth {f(6.0)}", tab + "beamGlowColor ff4fa0ff", tab + "beamCoreColor ffe0f0ff",
                  tab + f"beamTilingRate {f(1.0)}"]
    elif weapon_type == "Missile":
        lines += [tab + f'missileTravelEffectName "Missile_{name}"', tab + f"missileStartTurningDistance {f(300.0)}",
                  tab + f"missileSlowTurnRate {f(1.5)}", tab + f"missileMaxSlowTurnTime {f(1.0)}"]
    else:
        lines += [tab + f'projectileTravelEffectName "Projectile_{name}"']
    return lines


def weapon_block(race, armament):
    look = WEAPON_LOOKS[armament["type"]]
    lines = ["Weapon", f'\tWeaponType "{armament["type"]}"', "\tdamageEnums", f'\t\tAttackType "{armament["attack"]}"',
             '\t\tDamageAffectType "AFFECTS_SHIELDS_AND_HULL"', '\t\tDamageApplyType "BACKLOADED"',
             f'\t\tDamageType "{armament["damage"]}"', f'\t\tWeaponClassType "{armament["class"]}"']
    for bank, damage in zip(["FRONT", "BACK", "LEFT", "RIGHT"], armament["banks"]):
        lines.append(f"\tDamagePerBank:{bank} {f(damage)}")
    lines += [f"\tRange {f(armament['range'])}", f"\tPreBuffCooldownTime {f(armament['cooldown'])}",
              f"\tCanFireAtFighter {b(armament['fighters'])}", "\tSynchronizedTargeting FALSE",
              f"\tPointStaggerDelay {f(0.1)}", f"\tTravelSpeed {f(look['speed'])}", f"\tDuration {f(look['duration'])}",
              '\tfireConstraintType "CanAlwaysFire"', "\tWeaponEffects"]
    lines += effects(armament["type"], race, armament["class"], 2)
    return lines


def weapon_owner(race, weapons, targets_per_bank=(1, 1, 1, 1)):
    lines = [f"NumWeapons {len(weapons)}"]
    for armament in weapons:
        lines += weapon_block(race, armament)
    lines += ["m_weaponIndexForRange 0", 'firingAlignmentType "Default"']
    for bank, count in zip(["FRONT", "BACK", "LEFT", "RIGHT"], targets_per_bank):
        lines.append(f"TargetCountPerBank:{bank} {count}")
    lines.append("canOnlyTargetStructures FALSE")
    return lines


def attacker(auto_range="GravityWell", focus=True):
    return [f'defaultAutoAttackRange "{auto_range}"', "defaultAutoAttackOn TRUE", f"prefersToFocusFire {b(focus)}",
            "usesFighterAttack FALSE"]


def fleet_member(auto_join=True):
    """Whether a new ship of the kind joins the fleet at its gravity well by itself."""
    return [f"autoJoinFleetDefault {b(auto_join)}"]


def bomb_planet(race, bombing=None):
    """bombing: None, or (damage, population killed, period, range)."""
    if bombing is None:
        return ["canBomb FALSE"]
    damage, population, period, bomb_range = bombing
    lines = ["canBomb TRUE", "hasBombingLevels FALSE", f"baseDamage {f(damage)}",
             f"basePopulationKilled {f(population)}", f"bombingFreqTime {f(period)}", f"baseRange {f(bomb_range)}",
             f"bombTransitTime {f(2.0)}", "bombEffectCount 3", f"bombEffectAngleVariance {f(20.0)}", "bombEffectsDef"]
    lines += effects("Missile", race, "PLANETBOMBARDMENT", 1)
    return lines


def damage(armor, large, small):
    return [f"numRandomDebrisLarge {large}", f"numRandomDebrisSmall {small}", "numSpecificDebris 0",
            f'armorType "{armor}"']


def shield(hull_mesh):
    """The shield bubble of a ship whose hull is the named mesh: the mesh generator's "Shield_"
    mesh made around it. A ship without shield points (None) has none."""
    name = f"Shield_{hull_mesh}" if hull_mesh else ""
    return [f'ShieldMeshName "{name}"', "renderShield TRUE"]


def change_mesh(race, meshes):
    """The candidate meshes of an entity that changes its mesh as it advances, in order: (mesh name,
    criterion) with the criterion None (always; only the first), ("Research", subject, level) or
    ("StarBaseUpgradeLevel", [(property, level), ...]). The last candidate whose criterion holds is
    shown; a change up or down plays the race's effect."""
    lines = [f"MeshNameInfoCount {len(meshes)}"]
    for name, criterion in meshes:
        lines += ["MeshNameInfo", f'\tmeshName "{name}"']
        if criterion is None:
            lines.append('\tcriteriaType "None"')
        elif criterion[0] == "Research":
            _, subject, level = criterion
            lines += ['\tcriteriaType "Research"', "\tprerequisites", "\t\tNumResearchPrerequisites 1",
                      "\t\tResearchPrerequisite", f'\t\t\tSubject "{subject}"', f"\t\t\tLevel {level}"]
        else:
            lines += ['\tcriteriaType "StarBaseUpgradeLevel"', "\tlevelRequirements",
                      f"\t\tlevelRequirementCount {len(criterion[1])}"]
            for upgrade_property, level in criterion[1]:
                lines += ["\t\tlevelRequirement", f'\t\t\tupgradePropertyType "{upgrade_property}"',
                          f"\t\t\tupgradeLevel {level}"]
    lines += [f'meshNameIncreasedEffectName "MeshUpgrade_{race}"', f'meshNameDecreasedEffectName "MeshDowngrade_{race}"']
    return lines
