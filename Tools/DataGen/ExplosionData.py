#!/usr/bin/env python3
"""Generates DataSource/GameInfo/Explosions.ExplosionData: the death explosions of ships and
structures, as named groups of alternatives. The play times are simulation: a dying entity stays in
the galaxy, unable to act, until its explosion's total play time has passed, and its hull is no
longer drawn after the make-invisible time. The particle, sound and shake values are presentation.

Run from anywhere: python3 Tools/DataGen/ExplosionData.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "GameInfo", "Explosions.ExplosionData")

# The group names the entity generators give as "ExplosionName".
SMALL = "Explosion_Small"
FRIGATE = "Explosion_Frigate"
LARGE = "Explosion_Large"
STRUCTURE = "Explosion_Structure"


def burst(time, location, particles, sounds=(), shake=(0.0, 0.0, 0.0)):
    return {"type": "Effect", "time": time, "location": location, "particles": particles, "sounds": sounds,
            "shake": shake}


def boom(time, sounds, shake=(0.0, 0.0, 0.0)):
    return {"type": "Sound", "time": time, "sounds": sounds, "shake": shake}


# Each alternative: (total play time, make mesh invisible time, sub-explosions in file order). Total
# play times lie between 1.5 and 4 seconds; the hull vanishes in the brightest burst.
GROUPS = [
    (SMALL, [
        (1.5, 0.3, [burst(0.0, "Center", "Explosion_Small_Flash", ["Explosion_Small_A"]),
                    burst(0.2, "Center", "Explosion_Small_Debris")]),
        (1.8, 0.4, [burst(0.0, "Surface", "Explosion_Small_Flash", ["Explosion_Small_B"]),
                    burst(0.3, "Center", "Explosion_Small_Flash")]),
    ]),
    (FRIGATE, [
        (2.2, 0.8, [burst(0.0, "Surface", "Explosion_Fire", ["Explosion_Medium_A"]),
                    burst(0.4, "Surface", "Explosion_Fire"),
                    burst(0.7, "Center", "Explosion_Medium_Flash", ["Explosion_Medium_B"], (800.0, 0.4, 0.6))]),
        (2.5, 1.0, [burst(0.0, "Surface", "Explosion_Fire", ["Explosion_Medium_B"]),
                    boom(0.5, ["Explosion_Medium_A"]),
                    burst(0.9, "Center", "Explosion_Medium_Flash", [], (800.0, 0.4, 0.6))]),
    ]),
    (LARGE, [
        (3.5, 2.0, [burst(0.0, "Surface", "Explosion_Fire", ["Explosion_Large_A"]),
                    burst(0.6, "Surface", "Explosion_Fire"),
                    burst(1.2, "Surface", "Explosion_Fire", ["Explosion_Large_B"]),
                    burst(1.9, "Center", "Explosion_Large_Flash", ["Explosion_Large_C"], (1500.0, 0.8, 1.2)),
                    burst(2.1, "Center", "Explosion_Large_Debris")]),
        (4.0, 2.4, [burst(0.0, "Surface", "Explosion_Fire", ["Explosion_Large_B"]),
                    boom(0.8, ["Explosion_Large_A"], (1000.0, 0.3, 0.5)),
                    burst(1.5, "Surface", "Explosion_Fire"),
                    burst(2.3, "Center", "Explosion_Large_Flash", ["Explosion_Large_C"], (1500.0, 0.8, 1.2)),
                    burst(2.5, "Center", "Explosion_Large_Debris")]),
        (3.0, 1.6, [burst(0.0, "Surface", "Explosion_Fire", ["Explosion_Large_A"]),
                    burst(1.5, "Center", "Explosion_Large_Flash", ["Explosion_Large_C"], (1500.0, 0.8, 1.2))]),
    ]),
    (STRUCTURE, [
        (3.2, 1.8, [burst(0.0, "Surface", "Explosion_Fire", ["Explosion_Large_B"]),
                    burst(0.9, "Surface", "Explosion_Fire"),
                    burst(1.7, "Center", "Explosion_Large_Flash", ["Explosion_Large_C"], (1200.0, 0.6, 1.0))]),
    ]),
]


def sounds(archive, names):
    with archive.block("explosionSounds"):
        archive.int("soundCount", len(names))
        for name in names:
            archive.string("sound", name)


def main():
    a = ArchiveText()
    a.int("explosionEffectGroupCount", len(GROUPS))
    for name, definitions in GROUPS:
        with a.block("explosionEffectGroup"):
            a.string("groupName", name)
            a.int("explosionEffectDefCount", len(definitions))
            for total, invisible, subs in definitions:
                assert 1.5 <= total <= 4.0 and 0.0 <= invisible < total and len(subs) <= 12
                with a.block("explosionEffectDef"):
                    a.float("totalPlayTime", total)
                    a.float("makeMeshInvisibleTime", invisible)
                    a.int("subExplosionCount", len(subs))
                    for sub in subs:
                        assert sub["time"] < total
                        with a.block("subExplosion"):
                            a.string("type", sub["type"])
                            a.float("playTime", sub["time"])
                            size, strength, duration = sub["shake"]
                            a.float("cameraShakeMaxSize", size)
                            a.float("cameraShakeStrength", strength)
                            a.float("cameraShakeDuration", duration)
                            if sub["type"] == "Effect":
                                a.string("location", sub["location"])
                                a.string("particleSystemName", sub["particles"])
                            sounds(a, sub["sounds"])
    a.save(OUTPUT)


if __name__ == "__main__":
    main()
