#!/usr/bin/env python3
"""Writes the player (race) definitions of our races into DataSource/GameInfo, in the text
archive form the game writes itself."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")
FIELDS = ["Combat", "Defense", "NonCombat", "Diplomacy", "Artifact", "Fleet", "PactBonus"]


def group(label, names, depth):
    tabs = "\t" * depth
    lines = [f"{tabs}{label}", f"{tabs}\tcount {len(names)}"]
    lines += [f'{tabs}\tentityDefName "{name}"' for name in names]
    return lines


def race(file_name, race_id, selectable, priority, can_colonize, psi, prefix, modules, capital_ships, frigates,
         not_on_page, research, star_bases, relations, theme_group, picture_group, ai_name_count=0):
    lines = ["\ufeffTXT", 'entityType "Player"']
    lines.append(f'raceNameStringID "{race_id}"')
    lines.append(f"canColonize {'TRUE' if can_colonize else 'FALSE'}")
    lines.append(f"isPsi {'TRUE' if psi else 'FALSE'}")
    lines.append(f"isSelectable {'TRUE' if selectable else 'FALSE'}")
    lines.append(f"selectablePriorty {priority}")
    lines.append(f'randomCapitalShipNamePrefix "{prefix}_CAPITALSHIPNAME"' if prefix else 'randomCapitalShipNamePrefix ""')
    lines.append(f'randomStarBaseNamePrefix "{prefix}_STARBASENAME"' if prefix else 'randomStarBaseNamePrefix ""')
    lines.append("entities")
    lines.append("\tplanetModuleInfo")
    lines += group("Page:0", modules[0], 2) + group("Page:1", modules[1], 2)
    lines.append("\tcapitalShipInfo")
    lines += group("Page:0", capital_ships, 2)
    lines.append("\tfrigateInfo")
    lines += group("Page:0", frigates[0], 2) + group("Page:1", frigates[1], 2) + group("NotOnPage", not_on_page, 2)
    lines += group("researchInfo", research, 1)
    lines += group("starBaseInfo", star_bases, 1)
    # The names of the race's computer players: string ids IDS_AINAME_<RACE>_<n> of the string table.
    lines += ["aiNameData", f"\tnameCount {ai_name_count}"]
    lines += [f'\tname "IDS_AINAME_{race_id[len("IDS_RACE_"):]}_{i}"' for i in range(ai_name_count)]
    lines.append(f"numResearchFields {len(FIELDS)}")
    lines += [f'field "IDS_RESEARCHFIELD_{field.upper()}"' for field in FIELDS]
    lines.append(f'playerThemeGroupName "{theme_group}"')
    lines.append(f'playerPictureGroupName "{picture_group}"')
    lines.append(f"raceRelationsModCount {len(relations)}")
    for other, value in relations:
        lines += ["raceRelationsModifier", f'\traceRelationsModRace "{other}"', f"\traceRelationsMod {value:f}"]
    with open(os.path.join(OUT, file_name), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(lines) + "\n")


def playable(name, priority, psi, relations):
    frigate = lambda kind: f"Frigate_{name}_{kind}"
    race(f"Player_{name}.entity", f"IDS_RACE_{name.upper()}", True, priority, True, psi, f"IDS_{name.upper()}",
         [[f"PlanetModule_{name}_{kind}" for kind in ["FrigateFactory", "CapitalFactory", "Research", "Trade",
                                                      "Refinery"]],
          [f"PlanetModule_{name}_{kind}" for kind in ["GunPlatform", "HangarDefense"]]],
         [f"CapitalShip_{name}_{kind}" for kind in ["Battleship", "Carrier", "Colony"]],
         [[frigate(kind) for kind in ["Light", "Heavy", "LongRange", "Carrier", "Siege", "Support"]],
          [frigate(kind) for kind in ["Scout", "Constructor", "Colony"]]],
         [frigate("Cargo")],
         [f"Research_{name}_HullPlating", f"Research_{name}_Logistics", f"Research_{name}_StarCharts"],
         [f"StarBase_{name}"], relations, f"{name}Themes", f"{name}Pictures", ai_name_count=6)


# The Halden distrust the Sorr's psionics more than the Sorr resent the Halden.
playable("Halden", 2, False, [("IDS_RACE_SORR", -0.4)])
playable("Sorr", 1, True, [("IDS_RACE_HALDEN", -0.2)])
race("Player_Marauder.entity", "IDS_RACE_MARAUDER", False, 0, False, False, "", [[], []], [], [[], []], [], [], [],
     [], "MarauderThemes", "MarauderPictures")
