"""The achievements' icons: one medal per achievement, named "Achievement_<name>" as the
achievements definition names them, and a dimmed one for an achievement not yet earned. Used by
GenerateWindowData.py, which writes the texture and the brush file."""

import math

from make_achievements import ACHIEVEMENTS

ATLAS_SIZE = 512
TEXTURE_NAME = "AchievementIcons.png"
BRUSH_FILE = "Achievements.brushes"
ICON_SIZE = (48, 48)
NOT_COMPLETED_ICON = "Achievement_NotCompleted"

# The medal's face by the kind of deed its name tells: winning, research and building, trade and
# wealth, fleets and fighting; anything else is silver.
KINDS = [
    (("Won", "Victory"), (222, 178, 64)),
    (("Research", "Upgrade", "Built", "Colon"), (92, 168, 232)),
    (("Credits", "Sold", "Trade", "Bounty", "Market", "Metal", "Crystal"), (96, 196, 120)),
    (("Killed", "Destroyed", "Fleet", "Ship", "Frigate", "Capital"), (214, 96, 84)),
]
SILVER = (176, 184, 196)


def face_colour(name):
    for words, colour in KINDS:
        if any(word in name for word in words):
            return colour
    return SILVER


def star(x, y, points, outer, inner):
    """Whether (x, y), in units of the icon's half size about its centre, is inside a star."""
    radius = math.hypot(x, y)
    if radius > outer:
        return False
    angle = math.atan2(x, -y) % (2 * math.pi / points)
    t = abs(angle / (2 * math.pi / points) * 2 - 1)
    return radius <= inner + (outer - inner) * t


# The marks struck in a medal, in turn: a star, chevrons, a diamond, a cross, a triangle, bars, a
# ring and a four-pointed star.
MARKS = [
    lambda x, y: star(x, y, 5, 0.46, 0.2),
    lambda x, y: any(0 <= y - abs(x) * 0.8 + o <= 0.14 for o in (0.05, 0.3)) and abs(x) < 0.4,
    lambda x, y: abs(x) + abs(y) <= 0.42,
    lambda x, y: (abs(x) <= 0.12 and abs(y) <= 0.42) or (abs(y) <= 0.12 and abs(x) <= 0.42),
    lambda x, y: y <= 0.3 and y >= -0.4 and abs(x) <= (y + 0.4) * 0.6,
    lambda x, y: abs(x) <= 0.4 and any(abs(y - o) <= 0.07 for o in (-0.22, 0.0, 0.22)),
    lambda x, y: 0.24 <= math.hypot(x, y) <= 0.4,
    lambda x, y: star(x, y, 4, 0.46, 0.14),
]


def draw_medal(atlas, box, face, mark, is_dim):
    left, top, right, bottom = box
    half = (right - left) / 2.0
    rim = (52, 52, 60, 255)
    face_rgba = tuple(int(c * (0.45 if is_dim else 1.0)) for c in face) + (255,)
    mark_rgba = (40, 40, 48, 255) if not is_dim else (90, 90, 100, 255)
    for py in range(top, bottom):
        for px in range(left, right):
            x = (px + 0.5 - left - half) / half
            y = (py + 0.5 - top - half) / half
            radius = math.hypot(x, y)
            if radius > 0.96:
                continue
            colour = rim if radius > 0.84 else face_rgba
            if radius <= 0.84 and mark(x, y):
                colour = mark_rgba
            atlas.put(px, py, colour)


def build_brushes(b, atlas):
    for index, (name, _, _) in enumerate(ACHIEVEMENTS):
        b.add("Achievement_" + name, ICON_SIZE,
              lambda box, s, n=name, i=index: draw_medal(atlas, box, face_colour(n), MARKS[i % len(MARKS)], False),
              stateful=False)
    b.add(NOT_COMPLETED_ICON, ICON_SIZE,
          lambda box, s: draw_medal(atlas, box, SILVER, lambda x, y: 0.3 <= math.hypot(x, y) <= 0.42, True),
          stateful=False)
