#!/usr/bin/env python3
"""Generates the planet elevators' car data: DataSource/GameInfo/PlanetElevators.data (the cars' size
and number, how their paths are drawn, the stations' explosion) and
DataSource/TextureAnimations/planetcars.texanim (the cars' picture, one frame of the "PlanetCar"
texture). Presentation only.

Run from anywhere: python3 Tools/DataGen/PlanetElevatorsData.py [--check]
With --check it writes nothing and fails when a committed file is not what it would write."""

import argparse
import os
import sys

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "DataSource", "GameInfo", "PlanetElevators.data")
ANIMATION = os.path.join(ROOT, "DataSource", "TextureAnimations", "planetcars.texanim")

# Cars a little smaller than a fighter, four to a link (two in the middle lane, one to either side),
# each covering at least a quarter of its link in a cycle of twenty seconds.
CARS = [
    ("carWidth", 6.0),
    ("carHeight", 14.0),
    ("numCars", 4),
    ("carPathMinTDelta", 0.25),
    ("carPathOffsetDist", 12.0),
    ("carPathMaxTravelTimeOffset", 20.0),
    ("explosionEffectName", "Explosion_Small_Flash"),
    ("maxTravelTime", 20.0),
]

# The car texture is one 32 x 32 glow (Tools/TextureGenerator's table).
FRAME = 32


def build_data():
    a = ArchiveText()
    for key, value in CARS:
        if isinstance(value, str):
            a.string(key, value)
        elif isinstance(value, int):
            a.int(key, value)
        else:
            a.float(key, value)
    return a


def build_animation():
    a = ArchiveText()
    a.string("textureFileName", "PlanetCar")
    a.int("numFrames", 1)
    a.int("numFramesPerRow", 1)
    a._line("startTopLeft [ 0 , 0 ]")
    a._line("frameSize [ %d , %d ]" % (FRAME, FRAME))
    a._line("frameStride [ %d , %d ]" % (FRAME, FRAME))
    return a


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a file is not up to date")
    arguments = parser.parse_args()
    faults = []
    for path, archive in ((DATA, build_data()), (ANIMATION, build_animation())):
        if not arguments.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            archive.save(path)
            print("%s written" % path)
            continue
        existing = b""
        if os.path.isfile(path):
            with open(path, "rb") as file:
                existing = file.read()
        if existing != archive.data():
            faults.append(path)
    for path in faults:
        print("%s is not up to date" % path)
    if faults:
        sys.exit("run %s" % os.path.relpath(__file__, ROOT))
    if arguments.check:
        print("the planet elevators' data is up to date")


if __name__ == "__main__":
    main()
