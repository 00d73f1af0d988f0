#!/usr/bin/env python3
"""Generates DataSource/Window/LoadScreen.window: the layout of the screen shown while a game starts,
in the 1024 x 768 reference screen (the game scales it to the real one), and the tips it picks from
(their texts are in the string table, written by make_strings.py).

The brushes are left unnamed: the panels are drawn plainly until the game has brushes.

Run from anywhere: python3 Tools/DataGen/LoadScreenData.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "Window", "LoadScreen.window")

# (key, left, top, width, height): the picture above, the tip under it, the bar at the foot, the
# race's character standing at the picture's right.
AREAS = [
    ("characterArea", 700, 180, 260, 400),
    ("pictureBackdropArea", 112, 64, 800, 440),
    ("pictureArea", 124, 76, 776, 416),
    ("tipBackdropArea", 112, 532, 800, 96),
    ("tipTextArea", 136, 544, 752, 72),
    ("barBackdropArea", 112, 660, 800, 32),
    ("barProgressArea", 118, 666, 788, 20),
]
BRUSHES = ["barBackdrop", "barOverlay", "barProgress", "tipBackdrop", "tipOverlay", "pictureBackdrop",
           "pictureOverlay"]
TIP_FONT = "WindowSubTitle"
TIP_COUNT = 6


def main():
    a = ArchiveText()
    for key, left, top, width, height in AREAS:
        a.rect(key, left, top, width, height)
    for key in BRUSHES:
        a.string(key, "")
    a.string("tipTextFont", TIP_FONT)
    a.int("pictureCount", 0)
    a.string("exclusivePictureBrush", "")
    a.int("tipCount", TIP_COUNT)
    for index in range(TIP_COUNT):
        a.string("tip", "IDS_LOADSCREEN_TIP%d" % index)
    a.save(OUTPUT)


if __name__ == "__main__":
    main()
