#!/usr/bin/env python3
"""Writes the research subject definitions of our races into DataSource/GameInfo.

Each subject is described once below; the file is written in the text archive form the game
writes itself, so that reading and writing it back gives the same text."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")


def price(label, credits, metal, crystal, depth=0):
    tabs = "\t" * depth
    return [f"{tabs}{label}", f"{tabs}\tcredits {credits:f}", f"{tabs}\tmetal {metal:f}", f"{tabs}\tcrystal {crystal:f}"]


def subject(name, field, tier, column_row, levels, base_time, per_level_time, base_cost, per_level_cost,
            floats=(), bools=(), prerequisites=(), minimum_artifact_level=-1, labs_required=False, priority=1.0,
            block=0, picture=""):
    lines = ["\ufeffTXT", 'entityType "ResearchSubject"']
    lines.append(f'NameStringID "IDS_{name.upper()}_NAME"')
    lines.append(f'DescriptionStringID "IDS_{name.upper()}_DESCRIPTION"')
    lines += ["researchWindowLocation", f"\tblock {block}", f"\tpos [ {column_row[0]} , {column_row[1]} ]"]
    lines.append(f'ResearchField "{field}"')
    lines += ["Prerequisites", f"\tNumResearchPrerequisites {len(prerequisites)}"]
    for subject_name, level in prerequisites:
        lines += ["\tResearchPrerequisite", f'\t\tSubject "{subject_name}"', f"\t\tLevel {level}"]
    lines.append(f"MinimumArtifactLevel {minimum_artifact_level}")
    lines.append(f"BaseUpgradeTime {base_time:f}")
    lines.append(f"PerLevelUpgradeTime {per_level_time:f}")
    lines += price("BaseCost", *base_cost)
    lines += price("PerLevelCostIncrease", *per_level_cost)
    lines.append(f"Tier {tier}")
    lines.append(f"onlyWorksIfTierLabsExist {'TRUE' if labs_required else 'FALSE'}")
    lines.append(f"MaxNumResearchLevels {levels}")
    lines.append(f"priority {priority:f}")
    lines.append(f"researchBoolModifiers {len(bools)}")
    for kind in bools:
        lines += ["researchModifier", f'\tmodifierType "{kind}"']
    lines.append(f"researchFloatModifiers {len(floats)}")
    for kind, base, per_level in floats:
        lines += ["researchModifier", f'\tmodifierType "{kind}"', f"\tbaseValue {base:f}", f"\tperLevelValue {per_level:f}"]
    lines.append(f'artifactPicture "{picture}"')
    with open(os.path.join(OUT, f"{name}.entity"), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(lines) + "\n")


# Level 0 values count before anything is researched: an artifact gives its effect per level, so
# that it works only while held.
# The Halden build heavy hulls and keep large fleets; the Sorr trade speed for supply. Both reach
# 240 supply with logistics at its last level, room for some thirty warships beside the capital
# ships and the civilian ships of a grown empire; the Sorr start with room enough beside their
# starting fleet to plan reinforcements.
subject("Research_Halden_HullPlating", "Defense", 0, (0, 0), 3, 40.0, 15.0, (350.0, 40.0, 20.0), (150.0, 20.0, 25.0),
        floats=[("HullPointsMaxAdjustment", 0.0, 0.08), ("HullPointsRegenAdjustment", 0.0, 0.05)])
# Logistics also trains capital ships: a ship may be trained (its levels bought) to one level
# before any is researched and one more with each level of it, beyond which only battle raises it.
subject("Research_Halden_Logistics", "Fleet", 1, (1, 0), 6, 60.0, 20.0, (500.0, 60.0, 60.0), (200.0, 40.0, 40.0),
        floats=[("ShipMaxSlots", 60.0, 30.0), ("CapitalShipMaxSlots", 2.0, 1.0), ("IncomePercLost", 0.0, 0.05),
                ("CapitalShipMaxTrainableLevel", 1.0, 1.0)],
        bools=["AllowTradeAlliances"], prerequisites=[("Research_Halden_HullPlating", 1)], labs_required=True)
subject("Research_Sorr_HullPlating", "Defense", 0, (0, 0), 2, 35.0, 20.0, (300.0, 30.0, 30.0), (175.0, 25.0, 30.0),
        floats=[("HullPointsMaxAdjustment", 0.0, 0.06), ("ShieldPointsMaxAdjustment", 0.0, 0.06)])
subject("Research_Sorr_Logistics", "Fleet", 1, (1, 0), 5, 50.0, 25.0, (450.0, 50.0, 80.0), (225.0, 30.0, 50.0),
        floats=[("ShipMaxSlots", 65.0, 35.0), ("CapitalShipMaxSlots", 2.0, 1.0), ("TradeGoodsValueAdjustment", 0.0, 0.1),
                ("CapitalShipMaxTrainableLevel", 1.0, 1.0)],
        bools=["AllowTradeAlliances", "AllowPacts"], prerequisites=[("Research_Sorr_HullPlating", 1)],
        labs_required=True)
# Ships leave their home star only once its charts are drawn.
# The charts also open dealings with the other players and the pirates: offering them quests,
# demanding resources and hiring the raiders.
STAR_CHARTS_BOOLS = ["AllowGalaxyTravel", "AllowMissionOffers", "AllowResourceDemandAndGifts", "AllowPirateMissions"]
subject("Research_Halden_StarCharts", "NonCombat", 0, (0, 1), 1, 45.0, 0.0, (400.0, 50.0, 50.0), (0.0, 0.0, 0.0),
        bools=STAR_CHARTS_BOOLS)
subject("Research_Sorr_StarCharts", "NonCombat", 0, (0, 1), 1, 40.0, 0.0, (350.0, 40.0, 60.0), (0.0, 0.0, 0.0),
        bools=STAR_CHARTS_BOOLS)
# The raiders earn nothing and research nothing themselves: their raid timer buys their upgrades
# as it goes. Their charts cost nothing, so the first raid always buys them and can cross the
# stars to reach a seat whose planets lie in another system.
subject("Research_Marauder_StarCharts", "NonCombat", 0, (0, 1), 1, 0.0, 0.0, (0.0, 0.0, 0.0), (0.0, 0.0, 0.0),
        bools=["AllowGalaxyTravel"])

# Artifacts lie on planets, found by exploring them; a player holds one while owning its planet.
# The minimum level is the lowest exploration stage of a planet it may hide at: the deeper finds
# are the stronger ones. Names and texts are in the string table (make_strings.py).
ARTIFACTS = [
    ("EchoStone", 0, [("CultureSpreadRateAdjustment", 0.0, 0.15)]),
    ("ForgeCore", 1, [("ExtractionRateMetalAdjustment", 0.0, 0.2)]),
    ("GlassChoir", 1, [("ExtractionRateCrystalAdjustment", 0.0, 0.2)]),
    ("StillEngine", 2, [("HyperspaceChargeUpRateAdjustment", 0.0, 0.15)]),
    ("AegisShard", 2, [("ShieldPointsMaxAdjustment", 0.0, 0.1), ("HullPointsMaxAdjustment", 0.0, 0.05)]),
    ("SeedVault", 3, [("PopulationGrowthRateAdjustment", 0.0, 0.25), ("PopulationTaxRateAdjustment", 0.0, 0.1)]),
]
for column, (artifact, minimum_level, modifiers) in enumerate(ARTIFACTS):
    subject(f"Research_Artifact_{artifact}", "Artifact", 0, (column, 0), 1, 0.0, 0.0, (0.0, 0.0, 0.0),
            (0.0, 0.0, 0.0), floats=modifiers, minimum_artifact_level=minimum_level, priority=0.0,
            picture=f"ARTIFACT_{artifact.upper()}")
