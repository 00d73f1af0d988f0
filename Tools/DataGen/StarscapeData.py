#!/usr/bin/env python3
"""Generates DataSource/GameInfo/Starscape.starscapedata: the shell of distant star sprites drawn
around the viewer right after the skybox, and how often one of them twinkles.

Run from anywhere: python3 Tools/DataGen/StarscapeData.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "GameInfo", "Starscape.starscapedata")

# The shell lies well inside the camera's far plane (10,000,000) and far outside any star system,
# so that it never moves against what the camera passes; at that distance a sprite of 9,000 units
# is a few pixels wide.
VALUES = [
    ("starWidth", 9000.0),
    ("starHeight", 9000.0),
    ("starDistance", 2000000.0),
    ("starBlinksPerSecond", 2.0),
    ("starFadeDuration", 0.6),
]
TEXTURES = ["StarscapeStar0", "StarscapeStar1", "StarscapeStar2"]
TEXTURE_SLOTS = 10


def main():
    a = ArchiveText()
    for key, value in VALUES:
        a.float(key, value)
    for index in range(TEXTURE_SLOTS):
        a.string("starTextureName:%d" % index, TEXTURES[index] if index < len(TEXTURES) else "")
    a.save(OUTPUT)


if __name__ == "__main__":
    main()
