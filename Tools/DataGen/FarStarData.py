#!/usr/bin/env python3
"""Generates DataSource/GameInfo/FarStar.data: the spiral of points a star system is drawn as from
far away, and the scales the star and its planets are placed at from afar.

Run from anywhere: python3 Tools/DataGen/FarStarData.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "GameInfo", "FarStar.data")

# A far system is seen as from (multiplier x its planets' radius, at least 1.5e6) away: four arms
# reaching about 900,000 units out then fill a good part of the view of it. The arms wind a
# little more than half a turn (30 steps of 0.1 radians, growing 1% a step); more points than the
# three lists hold (3 x 40) so that each list is full and the spread looks even.
INTS = [
    ("numArms", 4),
    ("numPointsOnArm", 36),
]
FLOATS = [
    ("deltaAngle", 0.1),
    ("deltaAngleMult", 1.01),
    ("deltaDist", 22000.0),
    ("deltaDistMult", 1.01),
    ("randomDist", 40000.0),
    ("maxPointWidth", 260000.0),
    ("minPointWidth", 60000.0),
    ("starPseudoCameraSpaceMultiplier", 2.0),
    ("planetPseudoCameraSpaceMultiplier", 2.0),
    ("starCoronaWidth", 400000.0),
    ("starIconWidth", 300000.0),
]


def main():
    a = ArchiveText()
    for key, value in INTS:
        a.int(key, value)
    for key, value in FLOATS:
        a.float(key, value)
    a.save(OUTPUT)


if __name__ == "__main__":
    main()
