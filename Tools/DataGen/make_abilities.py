#!/usr/bin/env python3
"""Writes the abilities and buffs of our races into DataSource/GameInfo, in the text archive form
the game writes itself, and the buffs the game applies by name (a neutral module that can be
captured, a planet just colonised, a mine that shows itself while it moves).

Each race has one ability of every way of aiming: a colony ship settles a planet (one target), a
support ship mends the ships around it (an area), a heavy frigate overdrives itself (itself) and a
mine layer seeds a field where it stands (a position), whose mines strike the enemy ships they
reach (one target)."""

import os

from presentation import hud_lines

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")
RACES = ["Halden", "Sorr"]
# race: (how close a mine must come to strike, in edge-to-edge distance; the damage of its strike).
# The Halden mine hits harder, the quicker Sorr one need not come as close.
MINE_STRIKES = {"Halden": (120.0, 320.0), "Sorr": (160.0, 260.0)}


def levels(label, values, depth=0):
    tab = "\t" * depth
    if not isinstance(values, (list, tuple)):
        values = [values] * 3
    return [f"{tab}{label}"] + [f"{tab}\tLevel:{i} {v:f}" for i, v in enumerate(values)]


def effect(label="effectInfo", depth=0):
    tab = "\t" * depth
    return [f"{tab}{label}", f'{tab}\teffectAttachInfo', f'{tab}\t\tattachType "Center"',
            f'{tab}\tsmallEffectName ""', f'{tab}\tlargeEffectName ""', f'{tab}\tsoundID ""']


def target_filter(ownerships, objects, constraints, depth=0):
    tab = "\t" * depth
    lines = [f"{tab}targetFilter", f"{tab}\tnumOwnerships {len(ownerships)}"]
    lines += [f'{tab}\townership "{o}"' for o in ownerships]
    lines += [f"{tab}\tnumObjects {len(objects)}"] + [f'{tab}\tobject "{o}"' for o in objects]
    lines += [f"{tab}\tnumSpaces 1", f'{tab}\tspace "Normal"']
    lines += [f"{tab}\tnumConstraints {len(constraints)}"] + [f'{tab}\tconstraint "{c}"' for c in constraints]
    return lines


def write(name, lines):
    with open(os.path.join(OUT, f"{name}.entity"), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(["\ufeffTXT"] + lines) + "\n")


# The experience level a capital ship needs for each level of a learnt ability: the first level at
# once, the second from level 2, the third from level 4. Frigates and the other carriers know level
# 0 of their abilities from the start.
LEARNT_LEVELS = [0.0, 2.0, 4.0]


def ability(name, action, *, cost, cooldown, antimatter=0.0, auto_cast=None, learnt=False, hull_budget=None):
    """auto_cast: None, or (aiUseTime, aiUseTargetCondition, on by default); learnt: the ability has
    three levels, its own, which capital ships buy with ability points; otherwise it has one level;
    hull_budget: the hull the targets in range must lack together, per level, for
    OnlyWhenManyTargetsHaveHullDamage."""
    lines = ['entityType "Ability"'] + action
    lines += ["needsToFaceTarget FALSE", "canCollideWithTarget TRUE", "moveThruTarget FALSE",
              "isUltimateAbility FALSE", f"maxNumLevels {3 if learnt else 1}",
              f'levelSourceType "{"Intrinsic" if learnt else "FixedLevel0"}"']
    if learnt:
        lines += levels("minExperienceLevelRequired", LEARNT_LEVELS)
    use_time, condition, on = auto_cast if auto_cast else ("Invalid", "Invalid", False)
    lines += [f'aiUseTime "{use_time}"']
    if hull_budget is not None:
        lines += levels("onlyAutoCastWhenTotalHullDamageExceedsAmount", hull_budget)
    lines += [f'aiUseTargetCondition "{condition}"',
              f"isAutoCastAvailable {'TRUE' if auto_cast else 'FALSE'}",
              f"isAutoCastOnByDefault {'TRUE' if on else 'FALSE'}",
              "pickRandomPlanetToExploreForAutoCastTarget FALSE", "ignoreNonCombatShipsForAutoCastTarget TRUE",
              "onlyAutoCastWhenDamageTakenExceedsPerc 0.000000", f'useCostType "{cost}"']
    if cost == "AntiMatter":
        lines += levels("antiMatterCost", antimatter)
    if cost != "Passive":
        lines += levels("cooldownTime", cooldown) + ['orderAcknowledgementType "ONGENERALORDERISSUED"']
    ids = f"IDS_{name.upper()}"
    lines += ["researchPrerequisites", "\tNumResearchPrerequisites 0", f'nameStringID "{ids}_NAME"',
              f'descStringID "{ids}_DESCRIPTION"']
    lines += hud_lines(name.replace("Ability_", "HUDIcon_Ability_"))
    write(name, lines)


def buff(name, *, limit=(-1, "PrioritizeNewBuffs", "ForAllPlayers", False), interruptable=False,
         instant=(), periodic=(), over_time=(), modifiers=(), bools=(), finish=()):
    stacking, reapply, limit_type, first_spawner_stacks = limit
    lines = ['entityType "Buff"', f'onReapplyDuplicateType "{reapply}"', f'buffStackingLimitType "{limit_type}"',
             f"stackingLimit {stacking}"]
    if stacking > 0:
        lines.append(f"allowFirstSpawnerToStack {'TRUE' if first_spawner_stacks else 'FALSE'}")
    lines += ['buffExclusivityForAIType "ExclusivePerPlayer"', f"isInterruptable {'TRUE' if interruptable else 'FALSE'}",
              "isChannelling FALSE", f"numInstantActions {len(instant)}"]
    for block in instant:
        lines += ["instantAction"] + ["\t" + line for line in block]
    lines.append(f"numPeriodicActions {len(periodic)}")
    for block in periodic:
        lines += ["periodicAction"] + ["\t" + line for line in block]
    lines.append(f"numOverTimeActions {len(over_time)}")
    for block in over_time:
        lines += ["overTimeAction"] + ["\t" + line for line in block]
    lines.append(f"numEntityModifiers {len(modifiers)}")
    for kind, values in modifiers:
        lines += ["entityModifier", f'\tbuffEntityModifierType "{kind}"'] + levels("value", values, 1)
    lines.append(f"numEntityBoolModifiers {len(bools)}")
    lines += [f'entityBoolModifier "{kind}"' for kind in bools]
    lines.append(f"numFinishConditions {len(finish)}")
    for kind, seconds in finish:
        lines += ["finishCondition", f'\tfinishConditionType "{kind}"']
        if kind == "TimeElapsed":
            lines += levels("time", seconds, 1)
    write(name, lines)


def races():
    for race in RACES:
        # One target: a colony ship settles a free planet within reach.
        ability(f"Ability_{race}_Colonize",
                ['buffInstantActionType "ColonizePlanet"', 'instantActionTriggerType "AlwaysPerform"']
                + target_filter(["NoOwner"], ["Planet"], ["IsColonizable"])
                + levels("range", 6000.0) + ["delayUntilColonization 10.000000", f'entryVehicleType "EntryVehicle_{race}"']
                + levels("numEntryVehicles", 3.0) + ["travelTime 4.000000"] + effect("entryVehicleLaunchInfo")
                + ['afterColonizeBuffType ""'],
                cost="None", cooldown=20.0)
        # An area: every friendly ship nearby mends its hull for a while. Cast by itself only once the
        # ships around have lost enough hull for the mending to count: cast at whole ships, it would
        # spend its antimatter for nothing and cut short its ship's move.
        ability(f"Ability_{race}_RepairField",
                ['buffInstantActionType "ApplyBuffToTargetsInRadius"', 'instantActionTriggerType "AlwaysPerform"',
                 f'buffType "Buff_{race}_RepairField"']
                + target_filter(["Player", "Allied"], ["CapitalShip", "Frigate", "StarBase"], [])
                + levels("range", [5000.0, 5500.0, 6000.0]) + levels("maxTargetCount", [4.0, 6.0, 8.0]) + effect(),
                cost="AntiMatter", antimatter=[60.0, 70.0, 80.0], cooldown=[30.0, 27.0, 24.0], learnt=True,
                auto_cast=("OnlyWhenManyTargetsHaveHullDamage", "Any", True), hull_budget=[500.0, 750.0, 1000.0])
        # The field shows as the mended ship's shield bubble, lit for as long as the mending lasts.
        buff(f"Buff_{race}_RepairField", limit=(1, "PrioritizeNewBuffs", "ForAllPlayers", False),
             over_time=[['buffOverTimeActionType "RestoreHull"'] + levels("hullRestoreRate", [12.0, 18.0, 24.0])],
             bools=["HasShieldMeshEffect"], finish=[("TimeElapsed", [15.0, 18.0, 21.0])])
        # One target: the planets of another player an envoy may visit. The visits themselves are
        # the envoy's errand; the ability only names what it may visit. Cast, it gives the envoy its
        # visiting manner, which the envoy otherwise holds anyway.
        ability(f"Ability_{race}_Espionage",
                ['buffInstantActionType "ApplyTargettedBuffToSelfNoRange"', 'instantActionTriggerType "AlwaysPerform"',
                 f'buffType "Buff_{race}_EnvoyVisit"'] + target_filter(["Enemy"], ["Planet"], []) + effect(),
                cost="None", cooldown=60.0)
        # Itself, always: an envoy in the gravity well of another player's planet wins its owner over
        # a little every few seconds. The planet keeps what envoys earn, up to its maximum, and lets
        # it fade once they stay away (the gameplay constants' "planetaryEnvoyBonus" keys).
        ability(f"Ability_{race}_EnvoyVisit",
                ['buffInstantActionType "ApplyBuffToSelf"', 'instantActionTriggerType "AlwaysPerform"',
                 f'buffType "Buff_{race}_EnvoyVisit"'] + effect(),
                cost="Passive", cooldown=0.0)
        buff(f"Buff_{race}_EnvoyVisit", limit=(1, "PrioritizeOldBuffs", "ForAllPlayers", False),
             periodic=[['actionCountType "Infinite"'] + levels("actionIntervalTime", 5.0)
                       + ['buffInstantActionType "ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell"',
                          'instantActionTriggerType "AlwaysPerform"'] + levels("relationshipIncrease", 0.1)])
        # Itself: weapons reload faster and engines run hotter, at a price in shields.
        ability(f"Ability_{race}_Overdrive",
                ['buffInstantActionType "ApplyBuffToSelf"', 'instantActionTriggerType "AlwaysPerform"',
                 f'buffType "Buff_{race}_Overdrive"'] + effect(),
                cost="AntiMatter", antimatter=40.0, cooldown=45.0, auto_cast=("NotInCombat", "Any", False))
        buff(f"Buff_{race}_Overdrive", limit=(1, "PrioritizeOldBuffs", "ForAllPlayers", False), interruptable=True,
             modifiers=[("WeaponCooldown", [-0.3, -0.4, -0.5]), ("LinearMaxSpeed", [0.2, 0.25, 0.3]),
                        ("MaxShieldPoints", -0.25)],
             finish=[("TimeElapsed", [12.0, 15.0, 18.0])])
        # One target: a constructor builds an unbuilt module of its own planet. The ability puts a
        # buff on the constructor aimed at the module, which starts the work on itself; the work
        # ends once the module is finished, or can no longer advance.
        module_filter = ["Player"], ["PlanetModule", "PlaceHolderPlanetModule", "PlaceHolderSpaceMine"], [
            "NotActivelyBeingConstructed"]
        ability(f"Ability_{race}_ConstructModule",
                ['buffInstantActionType "ApplyTargettedBuffToSelf"', 'instantActionTriggerType "AlwaysPerform"',
                 f'buffType "Buff_{race}_ConstructModule"'] + target_filter(*module_filter)
                + levels("range", 1500.0) + effect(),
                cost="None", cooldown=1.0)
        buff(f"Buff_{race}_ConstructModule", limit=(1, "PrioritizeNewBuffs", "ForAllPlayers", False),
             instant=[['buffInstantActionType "ApplyTargettedBuffToSelfNoRange"',
                       'instantActionTriggerType "OnDelay"', "delayTime 0.000000",
                       f'buffType "Buff_{race}_ConstructModuleWork"']
                      + target_filter(*module_filter) + effect()],
             finish=[("TimeElapsed", 0.0)])
        buff(f"Buff_{race}_ConstructModuleWork", limit=(1, "PrioritizeNewBuffs", "ForAllPlayers", False),
             over_time=[['buffOverTimeActionType "DoModuleConstruction"'] + levels("buildRate", 1.0)
                        + levels("moduleCostFraction", 0.0)],
             finish=[("TargetIsConstructed", 0.0), ("TargetConstructionCannotBeUpdated", 0.0), ("NoTarget", 0.0)])
        # A position: a constructor deploys its race's star base where it stands and is spent.
        ability(f"Ability_{race}_DeployStarBase",
                ['buffInstantActionType "CreateStarBase"', 'instantActionTriggerType "AlwaysPerform"',
                 f'starBaseType "StarBase_{race}"'] + levels("placementRadius", 300.0),
                cost="None", cooldown=5.0)
        # A position: a field of mines where the layer stands.
        ability(f"Ability_{race}_MineField",
                ['buffInstantActionType "CreateSpaceMine"', 'instantActionTriggerType "AlwaysPerform"',
                 f'spaceMineType "SpaceMine_{race}"'] + levels("numMines", [3.0, 4.0, 5.0])
                + ["impulse 40.000000", "angleVariance 30.000000"] + levels("expiryTime", [300.0, 360.0, 420.0])
                + ['spawnMineSoundID ""'],
                cost="AntiMatter", antimatter=[50.0, 60.0, 70.0], cooldown=[60.0, 50.0, 40.0], learnt=True)
        # One target: an armed mine that has closed on an enemy ship strikes it and is spent. The
        # strike lands on the ship as a buff, which hurts the ship and hands the mine (its last
        # spawner) a buff that ends it; the mine goes first, so that a ship the blow destroys still
        # takes its mine with it.
        strike, hull_damage = MINE_STRIKES[race]
        ability(f"Ability_{race}_MineStrike",
                ['buffInstantActionType "ApplyBuffToTarget"', 'instantActionTriggerType "AlwaysPerform"',
                 f'buffType "Buff_{race}_MineStrike"']
                + target_filter(["Enemy"], ["CapitalShip", "Frigate", "StarBase"], [])
                + levels("range", strike) + effect(),
                cost="None", cooldown=2.0, auto_cast=("Anytime", "Any", True))
        buff(f"Buff_{race}_MineStrike",
             instant=[['buffInstantActionType "ApplyBuffToLastSpawnerNoFilterNoRange"',
                       'instantActionTriggerType "OnDelay"', "delayTime 0.000000", f'buffType "Buff_{race}_MineSpent"'],
                      ['buffInstantActionType "DoDamage"', 'instantActionTriggerType "OnDelay"', "delayTime 0.000000"]
                      + levels("damage", hull_damage)
                      + ['damageAffectType "AFFECTS_SHIELDS_AND_HULL"', 'damageType "PHYSICAL"', "isDamageShared FALSE"]],
             finish=[("TimeElapsed", 0.0)])
        buff(f"Buff_{race}_MineSpent", limit=(1, "PrioritizeOldBuffs", "ForAllPlayers", False),
             instant=[['buffInstantActionType "MakeDead"', 'instantActionTriggerType "OnDelay"', "delayTime 0.000000"]],
             finish=[("TimeElapsed", 0.0)])


def shared():
    # A neutral module that a player may take over, and may not shoot to pieces meanwhile.
    buff("BuffNeutralCapturableEntity", limit=(1, "PrioritizeOldBuffs", "ForAllPlayers", False),
         bools=["CanBeCaptured", "CannotBeDamaged"], finish=[("OwnerChanged", 0.0)])
    # A planet just colonised grows and is hard to turn for a while.
    buff("BuffRecentlyColonized", limit=(1, "PrioritizeNewBuffs", "ForAllPlayers", False),
         modifiers=[("PlanetPopulationGrowthRate", 0.5)], bools=["CannotBeColonized"],
         finish=[("TimeElapsed", 120.0), ("OwnerChanged", 0.0)])
    # A hidden mine shows itself while it moves.
    buff("BuffDecloakMineForMovement", limit=(1, "PrioritizeNewBuffs", "ForAllPlayers", False),
         finish=[("TimeElapsed", 3.0)])


races()
shared()
