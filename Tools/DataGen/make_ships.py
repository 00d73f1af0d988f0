#!/usr/bin/env python3
"""Writes the fighter definitions of our races into DataSource/GameInfo, in the text archive form the
game writes itself. So far they hold the blocks the game reads of them: the rigid body and the ship
physics, and the mesh. The capital ships are written by make_capital_ships.py."""

import os

from motion import motion_lines

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "DataSource", "GameInfo")
RACES = ["Halden", "Sorr"]

# kind: motion (see motion.py). Fighters weigh little and turn on a coin.
FIGHTERS = {
    "Interceptor": (10.0, 1100.0, 700.0, 0.0, 900.0, 240.0, 360.0, 90.0, 35.0),
    "Bomber": (14.0, 900.0, 500.0, 0.0, 700.0, 180.0, 270.0, 70.0, 30.0),
    "MineLayer": (14.0, 850.0, 450.0, 0.0, 650.0, 160.0, 240.0, 60.0, 25.0),
}


def write(file_name, lines):
    with open(os.path.join(OUT, file_name), "w", encoding="utf-8", newline="\r\n") as file:
        file.write("\n".join(["\ufeffTXT"] + lines) + "\n")


for race in RACES:
    for kind, motion in FIGHTERS.items():
        name = f"Fighter_{race}_{kind}"
        write(f"{name}.entity", ['entityType "Fighter"'] + motion_lines(motion) + [f'meshName "{name}"'])
