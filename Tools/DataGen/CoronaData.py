#!/usr/bin/env python3
"""Generates DataSource/GameInfo/Corona.coronadata: the halos drawn behind stars and planets and the
flash of a planet just colonized.

Run from anywhere: python3 Tools/DataGen/CoronaData.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "GameInfo", "Corona.coronadata")

# A star's halo reaches eight of its radii, far enough for the stars' corona colours (their end
# distances lie between seven and ten radii); a planet's glow stands just past its rim.
STAR = ("StarCorona", 8.0)
PLANET = ("PlanetCorona", 1.35)
COLONIZE = [
    ("solidDuration", 1.0),
    ("fadeInDuration", 0.5),
    ("fadeOutDuration", 1.5),
    ("size", 64.0),
    ("distanceOffset", 0.0),
]


def main():
    a = ArchiveText()
    for label, (texture, multiplier) in (("starInfo", STAR), ("planetInfo", PLANET)):
        with a.block(label):
            a.string("textureName", texture)
            a.float("radiusMultiplier", multiplier)
    with a.block("colonizePlanetInfo"):
        for key, value in COLONIZE:
            a.float(key, value)
    a.save(OUTPUT)


if __name__ == "__main__":
    main()
