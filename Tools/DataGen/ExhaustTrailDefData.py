#!/usr/bin/env python3
"""Generates DataSource/GameInfo/ExhaustTrailDef.exhaustTrailDef: how long the engine trails of
fighters and entry vehicles last and how finely they follow the craft. Presentation only.

Run from anywhere: python3 Tools/DataGen/ExhaustTrailDefData.py [--check]
With --check it writes nothing and fails when the committed file is not what it would write."""

import argparse
import os
import sys

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "GameInfo", "ExhaustTrailDef.exhaustTrailDef")

# Key order is the order the game reads them in. A trail holds at most 20 positions: a fighter at
# 600 units a second records one every 40 units, 15 a second, so its ribbon is about 18 positions
# (720 units) long when each lives 1.2 seconds; an entry vehicle's faster ribbon stays as long but
# its positions lie further apart.
VALUES = [
    ("segmentLifeTime", 1.2),
    ("segmentMaxLength", 40.0),
    # Kept in the file; no trail reads it.
    ("segmentMaxAngle", 10.0),
]


def build():
    a = ArchiveText()
    for key, value in VALUES:
        a.float(key, value)
    return a


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when the file is not up to date")
    arguments = parser.parse_args()
    archive = build()
    if not arguments.check:
        archive.save(OUTPUT)
        print("%s written" % OUTPUT)
        return
    expected = archive.data()
    existing = b""
    if os.path.isfile(OUTPUT):
        with open(OUTPUT, "rb") as file:
            existing = file.read()
    if existing != expected:
        sys.exit("%s is not up to date: run %s" % (OUTPUT, os.path.relpath(__file__, ROOT)))
    print("%s is up to date" % OUTPUT)


if __name__ == "__main__":
    main()
