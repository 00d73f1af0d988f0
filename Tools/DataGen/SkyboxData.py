#!/usr/bin/env python3
"""Generates the skybox's data: DataSource/skybox.manifest (the backdrops a galaxy may take),
DataSource/GameInfo/SkyBoxProperties.skyboxstarsdata (the star field always drawn) and
DataSource/GameInfo/SkyBoxProperties.skyboxbackdropdata (the light of every skybox mesh, which
the ships, planets and dust take while the camera is under it).

Run from anywhere: python3 Tools/DataGen/SkyboxData.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "DataSource")
GAME_INFO = os.path.join(DATA, "GameInfo")

STARS_MESH = "Skybox_Stars"
BACKDROPS = ["SkyboxBackdrop2", "SkyboxBackdrop5"]
FAR_STAR_TEXTURES = ["StarscapeStar0", "StarscapeStar1", "StarscapeStar2"]
REFLECTION = "SkyboxReflection"

# Per skybox mesh: diffuse lit and dark side, ambient lit and dark side, specular, dust; colours as
# (alpha, red, green, blue). A star's sky tints what it lights towards the star's own colour.
PROPERTIES = [
    ("SkyboxColored_Yellow", [(255, 255, 244, 214), (255, 60, 52, 44), (255, 72, 66, 60), (255, 22, 20, 18),
                              (255, 255, 240, 200), (255, 216, 196, 150)]),
    ("SkyboxColored_Red", [(255, 255, 214, 190), (255, 64, 40, 36), (255, 76, 56, 52), (255, 24, 16, 16),
                           (255, 255, 210, 180), (255, 220, 150, 130)]),
    ("SkyboxColored_Blue", [(255, 214, 230, 255), (255, 40, 48, 68), (255, 56, 64, 84), (255, 16, 18, 26),
                            (255, 200, 220, 255), (255, 150, 180, 230)]),
    ("SkyboxBackdrop2", [(255, 236, 226, 255), (255, 52, 40, 64), (255, 64, 56, 80), (255, 20, 16, 26),
                         (255, 230, 210, 255), (255, 180, 150, 220)]),
    ("SkyboxBackdrop5", [(255, 220, 255, 232), (255, 36, 56, 44), (255, 52, 72, 60), (255, 14, 22, 18),
                         (255, 210, 255, 226), (255, 140, 210, 170)]),
]
COLOUR_KEYS = ["diffuseLiteColor", "diffuseDarkColor", "ambientLiteColor", "ambientDarkColor", "specularColor",
               "dustCloudColor"]

def write_manifest():
    a = ArchiveText()
    a.int("meshFileCount", len(BACKDROPS))
    for name in BACKDROPS:
        a.string("meshFileName", name)
    a.save(os.path.join(DATA, "skybox.manifest"))


def write_stars():
    a = ArchiveText()
    a.string("starsMesh", STARS_MESH)
    a.save(os.path.join(GAME_INFO, "SkyBoxProperties.skyboxstarsdata"))


def write_properties():
    a = ArchiveText()
    a.int("numProperties", len(PROPERTIES))
    for mesh, colours in PROPERTIES:
        with a.block("properties"):
            a.string("meshName", mesh)
            for key, colour in zip(COLOUR_KEYS, colours):
                a.colour(key, colour)
            a.int("numFarStarIconCloudTextureNames", len(FAR_STAR_TEXTURES))
            for texture in FAR_STAR_TEXTURES:
                a.string("textureName", texture)
            a.string("environmentMapName", REFLECTION)
    a.save(os.path.join(GAME_INFO, "SkyBoxProperties.skyboxbackdropdata"))


def main():
    write_manifest()
    write_stars()
    write_properties()


if __name__ == "__main__":
    main()
