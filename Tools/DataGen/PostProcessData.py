#!/usr/bin/env python3
"""Generates DataSource/GameInfo/PostProcessData.postprocessdata: the glow of the main view, the
blur kernel's scale and spread and how much each kind of drawing brightens in the bloom source.

Run from anywhere: python3 Tools/DataGen/PostProcessData.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "GameInfo", "PostProcessData.postprocessdata")

# Key order is the order the game reads them in.
VALUES = [
    # A deviation of 3 texels of the eighth-size bloom keeps 98.8% of the Gaussian on the 15 taps;
    # twice that makes bright parts glow past their edges.
    ("gaussianMultiplier", 2.0),
    ("gaussianStdDev", 3.0),
    ("particleColorMultiplier", 1.0),
    ("beamColorMultiplier", 1.0),
    # Hulls and rocks glow only faintly; coronas and stars carry the glow.
    ("shipColorMultiplier", 0.5),
    ("asteroidColorMultiplier", 0.25),
    ("planetCoronaColorMultiplier", 1.0),
    ("starCoronaColorMultiplier", 1.0),
    ("skyboxColorMultiplier", 0.6),
    ("skyboxIntensityThreshold", 0.75),
]


def main():
    a = ArchiveText()
    for key, value in VALUES:
        a.float(key, value)
    a.save(OUTPUT)


if __name__ == "__main__":
    main()
