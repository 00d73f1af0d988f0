#!/usr/bin/env python3
"""Writes DataSource/GameInfo/Planet_PirateBase.entity: the world the raiders hold in every galaxy.

It is a volcanic world in all but its name, its glow and its resilience, so it is written from
Planet_Volcanic.entity: a change to volcanic worlds (their stages, resources, mesh and icons) reaches
the pirates' base too. The maps place it and give it to the raiders (Tools/MapGenerator).

Run from anywhere: python3 Tools/DataGen/make_pirate_base.py"""

import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAME_INFO = os.path.join(ROOT, "DataSource", "GameInfo")
SOURCE = os.path.join(GAME_INFO, "Planet_Volcanic.entity")
OUTPUT = os.path.join(GAME_INFO, "Planet_PirateBase.entity")

# Whole lines of the volcanic world and what the pirates' base has instead.
CHANGES = [
    ('\ttypeNameStringID "IDS_PLANETTYPE_VOLCANIC"', '\ttypeNameStringID "IDS_PLANETTYPE_PIRATEBASE"'),
    ("glowColor ffff5020", "glowColor ffc02060"),
    # Its docks patch the hull of the rock quicker than a wild volcanic world heals.
    ("healthRegenRate 4.000000", "healthRegenRate 6.000000"),
    ("ringsChance 0.050000", "ringsChance 0.000000"),
]


def main():
    with open(SOURCE, "rb") as stream:
        lines = stream.read().decode("utf-8").split("\r\n")
    for old, new in CHANGES:
        matches = [i for i, line in enumerate(lines) if line == old]
        if len(matches) != 1:
            raise SystemExit("Planet_Volcanic.entity: expected one line %r, found %d" % (old, len(matches)))
        lines[matches[0]] = new
    with open(OUTPUT, "wb") as stream:
        stream.write("\r\n".join(lines).encode("utf-8"))


if __name__ == "__main__":
    main()
