#!/usr/bin/env python3
"""Writes the player theme and picture groups, their manifests and the two definitions into
DataSource, in the text archive form. Each group cuts its brushes out of textures named after the
group and the kind, laid out as a grid; the textures come with the renderer's art."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "DataSource")
WINDOW = os.path.join(DATA, "Window")

# The default and special groups serve the whole game; each race has its own; the factions of the
# maps have theirs (the scenario definition lists them).
THEME_GROUPS = [("DefaultThemes", 10), ("SpecialThemes", 2), ("HaldenThemes", 12), ("SorrThemes", 12),
                ("MarauderThemes", 4), ("Militia", 4), ("Raiders", 4)]
PICTURE_GROUPS = [("DefaultPictures", 8), ("HaldenPictures", 10), ("SorrPictures", 10), ("MarauderPictures", 4),
                  ("Militia", 4), ("Raiders", 4)]
THEME_KINDS = [("Icon", 64, 64), ("IconOverlay", 64, 64), ("Picture", 128, 128), ("PlanetIcon", 32, 32)]
PICTURE_KINDS = [("LargeScreenPicture", 256, 256), ("SmallScreenPicture", 96, 96), ("BottomBarPicture", 64, 64),
                 ("ButtonIcon", 32, 32), ("MediumScreenPicture", 160, 160)]


def write(path, lines):
    with open(path, "w", encoding="utf-8-sig", newline="\r\n") as file:
        file.write("TXT\n" + "\n".join(lines) + "\n")


def group(name, count, kinds, count_key, prefix):
    lines = [f"{count_key} {count}"]
    for kind, width, height in kinds:
        columns = min(8, max(1, 1024 // width))
        lines += [kind, f'\ttextureName "{prefix}_{name}_{kind}.png"', "\tleft 0", "\ttop 0", f"\twidth {width}",
                  f"\theight {height}", f"\tcolumnCount {columns}", f"\tstepX {width}", f"\tstepY {height}"]
    return lines


os.makedirs(WINDOW, exist_ok=True)
for name, count in THEME_GROUPS:
    write(os.path.join(WINDOW, f"{name}.playerThemeGroup"),
          group(name, count, THEME_KINDS, "themeCount", "PlayerTheme"))
for name, count in PICTURE_GROUPS:
    write(os.path.join(WINDOW, f"{name}.playerPictureGroup"),
          group(name, count, PICTURE_KINDS, "pictureCount", "PlayerPicture"))
write(os.path.join(DATA, "playerThemes.manifest"),
      [f"fileCount {len(THEME_GROUPS)}"] + [f'fileName "{name}.playerThemeGroup"' for name, _ in THEME_GROUPS])
write(os.path.join(DATA, "playerPictures.manifest"),
      [f"fileCount {len(PICTURE_GROUPS)}"] + [f'fileName "{name}.playerPictureGroup"' for name, _ in PICTURE_GROUPS])
write(os.path.join(WINDOW, "PlayerThemesDef.playerThemesDef"),
      ['defaultPlayerThemeGroupName "DefaultThemes"', 'specialPlayerThemeGroupName "SpecialThemes"',
       "unownedThemeIndex 0", "unknownThemeIndex 1"])
write(os.path.join(WINDOW, "PlayerPicturesDef.playerPicturesDef"),
      ['defaultPlayerPictureGroupName "DefaultPictures"'])
