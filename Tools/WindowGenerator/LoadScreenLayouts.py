"""The loading screen's part of the window data: its layout (DataSource/Window/LoadScreen.window, on the
1024 x 768 reference screen the game scales to the real one), the tips it picks from (their texts are
in the string table, written by make_strings.py), and its pictures: three skies with a world, each
race's character beside them, the panels and the bar (DataSource/Textures/LoadScreenSkin.png and
DataSource/Window/LoadScreen.brushes, a brush file loaded only while a game loads). Used by
GenerateWindowData.py."""

import math

from ArchiveText import ArchiveText

ATLAS_SIZE = 1024
TEXTURE_NAME = "LoadScreenSkin.png"
# Loaded only while the loading screen shows.
BRUSH_FILE = "LoadScreen.brushes"

# (key, left, top, width, height): the picture above, the tip under it, the bar at the foot, the
# race's character standing at the picture's right, above the tip.
AREAS = [
    ("characterArea", 712, 128, 200, 396),
    ("pictureBackdropArea", 112, 64, 800, 440),
    ("pictureArea", 124, 76, 776, 416),
    ("tipBackdropArea", 112, 532, 800, 96),
    ("tipTextArea", 136, 544, 752, 72),
    ("barBackdropArea", 112, 660, 800, 32),
    ("barProgressArea", 118, 666, 788, 20),
]
TIP_FONT = "WindowSubTitle"
TIP_COUNT = 6

# Drawn at half the size the reference screen shows them, and stretched.
PICTURE_SIZE = (388, 208)
# (sky at the top, sky at the foot, the world's colour, the world's place and radius as parts of the
# picture's height, whether it wears a ring)
PICTURES = [
    ((6, 10, 30), (30, 46, 90), (90, 150, 210), (0.30, 0.62, 0.42), True),
    ((20, 6, 18), (80, 30, 40), (210, 130, 80), (0.70, 0.45, 0.30), False),
    ((4, 16, 14), (20, 70, 60), (120, 200, 150), (0.50, 0.85, 0.55), False),
]
CHARACTER_SIZE = (130, 200)
# (race as the race files name its brushes, its armour, its visor)
RACES = [("Halden", (70, 120, 170), (150, 230, 255)), ("Sorr", (120, 80, 170), (230, 170, 255)),
         ("Marauder", (150, 90, 40), (255, 200, 90))]

PANEL = ((10, 14, 24, 235), (70, 100, 140, 255))


def draw_picture(atlas, box, top_colour, foot_colour, world, place, has_ring):
    left, top, right, bottom = box
    width, height = right - left, bottom - top
    cx, cy, radius = place[0] * width, place[1] * height, place[2] * height
    # A fixed little generator, so the stars are the same on every run.
    seed = int(place[0] * 1000) * 7919 + width
    stars = set()
    for _ in range(220):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        sx = seed % width
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        stars.add((sx, seed % height))
    light_x, light_y = -0.6, -0.5
    for y in range(height):
        t = y / (height - 1)
        sky = tuple(int(a + (b - a) * t) for a, b in zip(top_colour, foot_colour))
        for x in range(width):
            pixel = sky
            if (x, y) in stars:
                pixel = (220, 225, 240)
            dx, dy = (x - cx) / radius, (y - cy) / radius
            d2 = dx * dx + dy * dy
            if d2 <= 1.0:
                dz = math.sqrt(1.0 - d2)
                lit = max(0.0, dx * light_x + dy * light_y + dz * 0.6)
                shade = 0.15 + 0.85 * min(1.0, lit)
                band = 0.9 + 0.1 * math.sin(dy * 9.0)
                pixel = tuple(min(255, int(c * shade * band)) for c in world)
            elif has_ring:
                ring = (dx * dx) / 4.0 + (dy * dy) * 9.0
                if 0.55 <= ring <= 0.8 and not (d2 < 1.3 and dy < 0):
                    pixel = tuple(min(255, int(c * 0.8 + 40)) for c in world)
            atlas.put(left + x, top + y, pixel + (255,))


def draw_character(atlas, box, armour, visor):
    """A figure from the chest up: a helmet with a visor over shoulders, lit from the left."""
    left, top, right, bottom = box
    width, height = right - left, bottom - top
    head_x, head_y, head_r = width * 0.5, height * 0.3, width * 0.24
    for y in range(height):
        for x in range(width):
            pixel = (0, 0, 0, 0)
            hx, hy = (x - head_x) / head_r, (y - head_y) / head_r
            # Shoulders: half an ellipse under the head, wider at the foot.
            sy = (y - height * 0.44) / (height * 0.56)
            sx = (x - width * 0.5) / (width * (0.3 + 0.2 * max(0.0, sy)))
            if hx * hx + hy * hy <= 1.0:
                shade = 0.55 + 0.45 * max(0.0, -hx * 0.7 - hy * 0.3 + 0.3)
                pixel = tuple(min(255, int(c * shade)) for c in armour) + (255,)
                if -0.7 <= hx <= 0.75 and -0.1 <= hy <= 0.25:
                    pixel = visor + (255,)
            elif abs(x - width * 0.5) <= width * 0.1 and head_y < y < height * 0.46:
                pixel = tuple(int(c * 0.4) for c in armour) + (255,)
            elif sy >= 0.0 and abs(sx) <= 1.0:
                shade = 0.5 + 0.4 * (1.0 - abs(sx)) - 0.2 * sy
                pixel = tuple(min(255, int(c * shade)) for c in armour) + (255,)
                if abs(x - width * 0.5) <= 3 and sy < 0.9:
                    pixel = visor + (255,)
            atlas.put(left + x, top + y, pixel)


def draw_bar(atlas, box):
    """White, lighter at the top: the screen tints it by the progress."""
    left, top, right, bottom = box
    height = bottom - top
    for y in range(height):
        level = 255 - int(70 * y / max(1, height - 1))
        for x in range(right - left):
            atlas.put(left + x, top + y, (level, level, level, 255))


def build_brushes(b, atlas, draw_panel):
    for index, (sky_top, sky_foot, world, place, has_ring) in enumerate(PICTURES):
        b.add("LoadScreen_Picture%d" % index, PICTURE_SIZE,
              lambda box, s, a=sky_top, f=sky_foot, w=world, p=place, r=has_ring: draw_picture(atlas, box, a, f, w, p, r),
              stateful=False)
    for race, armour, visor in RACES:
        b.add("HUD_%s_LoadScreenCharacter" % race, CHARACTER_SIZE,
              lambda box, s, a=armour, v=visor: draw_character(atlas, box, a, v), stateful=False)
    b.add("LoadScreen_Panel", (32, 32), lambda box, s: draw_panel(atlas, box, "Normal", corner=3, look=PANEL),
          stretch=(6, 6, 6, 6), content=(0, 0, 0, 0), stateful=False)
    b.add("LoadScreen_BarProgress", (16, 12), lambda box, s: draw_bar(atlas, box), stretch=(2, 2, 2, 2),
          content=(0, 0, 0, 0), stateful=False)


def build_layout():
    a = ArchiveText()
    for key, left, top, width, height in AREAS:
        a.rect(key, left, top, width, height)
    for key, brush in (("barBackdrop", "LoadScreen_Panel"), ("barOverlay", ""), ("barProgress", "LoadScreen_BarProgress"),
                       ("tipBackdrop", "LoadScreen_Panel"), ("tipOverlay", ""), ("pictureBackdrop", "LoadScreen_Panel"),
                       ("pictureOverlay", "")):
        a.string(key, brush)
    a.string("tipTextFont", TIP_FONT)
    a.int("pictureCount", len(PICTURES))
    for index in range(len(PICTURES)):
        a.string("pictureBrush", "LoadScreen_Picture%d" % index)
    a.string("exclusivePictureBrush", "")
    a.int("tipCount", TIP_COUNT)
    for index in range(TIP_COUNT):
        a.string("tip", "IDS_LOADSCREEN_TIP%d" % index)
    return a
