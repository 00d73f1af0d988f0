"""The pictures info cards show for entities and for the fleet levels, and the animated overlays of
the top bar's buttons. Used by GenerateWindowData.py, which writes the texture and the brush file.

Entity icons: one brush for every "infoCardIcon" an entity definition names, read from the entity
files the data generators wrote (DataSource/GameInfo); its "hudIcon" and "smallHudIcon" (the action
grid's slots, the cards' headers) are brushes of the same picture. The shape tells the kind of entity (a globe
for a planet, an arrow head for a frigate, a broad wedge for a capital ship, a ring for a star base,
a diamond for an ability, dots for fighters, a rock for an asteroid, a spiked ball for a mine); the
colour tells the planet's type or, for the rest, tells entities of one kind apart.

Fleet levels: "Research_<race>_ShipSlots<level>" and "Research_<race>_CapitalShipSlots<level>", as
the races' player data names them: a column of bars, one lit per level reached.

Attention overlays: four frames each of a bright rim that runs round a top bar button, for the
brush animations of the research, pirate, players and relationships buttons.

Squad actions: one brush for every "launchIcon" and "dockIcon" a squad definition names (the action
grid's launch and dock slots and their cards): the squad's three fighters in its colour over the
carrier's deck, with a white chevron that points up and away from the deck (launch) or down onto it
(dock)."""

import glob
import math
import os
import re

ATLAS_SIZE = 512
TEXTURE_NAME = "EntityCardIcons.png"
BRUSH_FILE = "EntityCards.brushes"
ICON_SIZE = (24, 24)
LEVEL_COUNT = 9
RACES = ("Halden", "Sorr", "Marauder")
# The top bar's buttons are 24 pixels square; their overlays have four frames in a row.
OVERLAY_SIZE = 24
OVERLAY_FRAMES = 4
# The brush animation kinds drawn here, with their rim colours.
OVERLAYS = [("ResearchButtonOverlay", (120, 230, 255)), ("OpenNPCWindowButtonOverlay", (255, 120, 90)),
            ("OpenPlayersWindowButtonOverlay", (255, 215, 90)),
            ("OpenRelationshipWindowButtonOverlay", (160, 255, 140))]

# Planet types by their colours.
PLANET_COLOURS = {"AsteroidBelt": (150, 140, 125), "Barren": (170, 160, 150), "Desert": (225, 185, 110),
                  "Ferrous": (190, 110, 80), "GasGiant": (210, 170, 130), "Ice": (185, 225, 250),
                  "Terran": (90, 170, 120), "Volcanic": (230, 90, 50)}


def entity_icons(root):
    """(brush name, entity type) for every info card icon the entity files name, sorted by name."""
    icons = {}
    for path in sorted(glob.glob(os.path.join(root, "DataSource", "GameInfo", "*.entity"))):
        text = open(path, encoding="utf-8-sig").read()
        kind = re.search(r'^entityType "([^"]*)"', text, re.M)
        for name in re.findall(r'^\s*infoCardIcon "([^"]+)"', text, re.M):
            icons.setdefault(name, kind.group(1) if kind else "")
    return sorted(icons.items())


def entity_icon_aliases(root):
    """(brush name, card picture name) for every "hudIcon" and "smallHudIcon" that an entity file
    names beside its "infoCardIcon": the action grid's slots and the cards' headers show the same
    picture as the card."""
    aliases = {}
    for path in sorted(glob.glob(os.path.join(root, "DataSource", "GameInfo", "*.entity"))):
        text = open(path, encoding="utf-8-sig").read()
        card = re.search(r'^\s*infoCardIcon "([^"]+)"', text, re.M)
        if not card:
            continue
        for key in ("hudIcon", "smallHudIcon"):
            for name in re.findall(r'^\s*%s "([^"]+)"' % key, text, re.M):
                if name != card.group(1):
                    aliases.setdefault(name, card.group(1))
    return sorted(aliases.items())


def hue_colour(name):
    """A bright colour that a name always gets."""
    hue = sum(ord(c) * (i + 1) for i, c in enumerate(name)) % 360
    return tuple(int(140 + 110 * max(0.0, 1.0 - abs(((hue - shift) % 360) - 180) / 120.0)) for shift in
                 (180, 60, 300))


def planet_colour(name):
    for planet, colour in PLANET_COLOURS.items():
        if name.endswith("_" + planet):
            return colour
    return (170, 170, 180)


def inside(kind, x, y):
    """Whether (x, y), in units of the icon's half size about its centre, is inside the kind's shape."""
    if kind == "Planet":
        return math.hypot(x, y) <= 0.8
    if kind == "Frigate":
        return -0.7 <= y <= 0.6 and abs(x) <= (y + 0.7) * 0.5 and not (y > 0.25 and abs(x) < 0.18)
    if kind == "CapitalShip":
        return -0.8 <= y <= 0.7 and abs(x) <= (y + 0.8) * 0.6 and not (y > 0.35 and abs(x) < 0.3)
    if kind == "StarBase":
        return 0.45 <= math.hypot(x, y) <= 0.8 or (abs(x) <= 0.12 or abs(y) <= 0.12) and math.hypot(x, y) <= 0.8
    if kind == "Ability":
        return abs(x) + abs(y) <= 0.8 and not abs(x) + abs(y) <= 0.35
    if kind in ("Fighter", "Squad"):
        return any(math.hypot(x - cx, y - cy) <= 0.24 for cx, cy in ((-0.45, 0.35), (0.45, 0.35), (0.0, -0.4)))
    if kind == "ResourceAsteroid":
        angle = math.atan2(y, x)
        return math.hypot(x, y) <= 0.62 + 0.14 * math.sin(3 * angle) + 0.06 * math.cos(5 * angle)
    if kind == "SpaceMine":
        angle = math.atan2(y, x)
        return math.hypot(x, y) <= 0.45 or (math.hypot(x, y) <= 0.8 and abs(math.sin(4 * angle)) < 0.25)
    return max(abs(x), abs(y)) <= 0.7 and max(abs(x), abs(y)) >= 0.45


def draw_entity_icon(atlas, box, name, kind):
    left, top, right, bottom = box
    half = (right - left) / 2.0
    colour = planet_colour(name) if kind == "Planet" else hue_colour(name)
    for py in range(top, bottom):
        for px in range(left, right):
            x = (px + 0.5 - left - half) / half
            y = (py + 0.5 - top - half) / half
            if not inside(kind, x, y):
                continue
            if kind == "Planet":
                # Lit from the upper left.
                light = max(0.35, min(1.0, 0.75 - 0.45 * (x + y) / 1.6))
                atlas.put(px, py, tuple(int(c * light) for c in colour) + (255,))
            else:
                atlas.put(px, py, colour + (255,))


def draw_level_bars(atlas, box, level, is_capital):
    """Nine short bars stacked from the bottom, the first level + 1 lit."""
    left, top, right, bottom = box
    lit = (250, 215, 100, 255) if is_capital else (120, 210, 255, 255)
    dim = (60, 70, 90, 255)
    for bar in range(LEVEL_COUNT):
        y0 = bottom - 2 - bar * 2 - 1
        for px in range(left + 4, right - 4):
            atlas.put(px, y0, lit if bar <= level else dim)


def draw_overlay_frame(atlas, left, top, colour, frame):
    """A rim round the button with one bright side that moves on clockwise frame by frame."""
    size = OVERLAY_SIZE
    for y in range(size):
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            if edge > 1:
                continue
            side = 0 if y <= 1 and edge == y else 1 if size - 1 - x <= 1 else 2 if size - 1 - y <= 1 else 3
            alpha = 255 if side == frame else 70
            atlas.put(left + x, top + y, colour + (alpha,))


def build_brushes(b, atlas, root):
    for name, kind in entity_icons(root):
        b.add(name, ICON_SIZE, lambda box, s, n=name, k=kind: draw_entity_icon(atlas, box, n, k), stateful=False)
    # The HUD's own names of the entities' pictures cut the card picture's box.
    states = {block[0]: block[1] for block in b.blocks}
    for name, card in entity_icon_aliases(root):
        b.names.append(name)
        b.blocks.append((name, states[card], None, None, False))
    for is_capital, key in ((False, "ShipSlots"), (True, "CapitalShipSlots")):
        for level in range(LEVEL_COUNT):
            box = atlas.allocate(*ICON_SIZE)
            draw_level_bars(atlas, box, level, is_capital)
            for race in RACES:
                b.names.append("Research_%s_%s%d" % (race, key, level))
                b.blocks.append((b.names[-1], {state: box for state in ("Disabled", "Pressed", "CursorOver",
                                                                         "Focused", "Normal")}, None, None, False))


# The squad action pictures: the deck's and the chevron's colours, the fighters' places (centre and
# radius, in units of the icon's half size) and the chevron's tip and the way it points (-1 up, 1 down).
DECK_COLOUR = (150, 165, 185)
CHEVRON_COLOUR = (245, 245, 250)
SQUAD_ACTION_LOOKS = {
    True: ([(-0.5, 0.3), (0.5, 0.3), (0.0, 0.05)], (0.0, -0.85), -1),
    False: ([(-0.5, -0.45), (0.5, -0.45), (0.0, -0.7)], (0.0, 0.5), 1),
}
FIGHTER_RADIUS = 0.17


def squad_action_icons(root):
    """(brush name, (squad definition, whether it launches)) for every launch and dock picture the squad
    files name, sorted by name."""
    icons = {}
    for path in sorted(glob.glob(os.path.join(root, "DataSource", "GameInfo", "*.entity"))):
        text = open(path, encoding="utf-8-sig").read()
        if not re.search(r'^entityType "Squad"', text, re.M):
            continue
        squad = os.path.splitext(os.path.basename(path))[0]
        for key, is_launch in (("launchIcon", True), ("dockIcon", False)):
            for name in re.findall(r'^\s*%s "([^"]+)"' % key, text, re.M):
                icons.setdefault(name, (squad, is_launch))
    return sorted(icons.items())


def inside_chevron(x, y, tip, direction):
    """On the arms of a chevron whose tip is at tip and whose arms open away from the way it points."""
    back = (y - tip[1]) * -direction
    return abs(x) <= 0.5 and abs(back - abs(x - tip[0])) <= 0.15


def draw_squad_action_icon(atlas, box, squad, is_launch):
    left, top, right, bottom = box
    half = (right - left) / 2.0
    fighters, tip, direction = SQUAD_ACTION_LOOKS[is_launch]
    colour = hue_colour(squad)
    for py in range(top, bottom):
        for px in range(left, right):
            x = (px + 0.5 - left - half) / half
            y = (py + 0.5 - top - half) / half
            if 0.62 <= y <= 0.84 and abs(x) <= 0.85:
                atlas.put(px, py, DECK_COLOUR + (255,))
            elif any(math.hypot(x - cx, y - cy) <= FIGHTER_RADIUS for cx, cy in fighters):
                atlas.put(px, py, colour + (255,))
            elif inside_chevron(x, y, tip, direction):
                atlas.put(px, py, CHEVRON_COLOUR + (255,))


def build_squad_action_brushes(b, atlas, root):
    for name, (squad, is_launch) in squad_action_icons(root):
        b.add(name, ICON_SIZE, lambda box, s, q=squad, l=is_launch: draw_squad_action_icon(atlas, box, q, l),
              stateful=False)


def build_overlay_strips(atlas):
    """The overlays' strips: kind -> top-left corner of its row of frames."""
    strips = {}
    for kind, colour in OVERLAYS:
        left, top, _, _ = atlas.allocate(OVERLAY_SIZE * OVERLAY_FRAMES, OVERLAY_SIZE)
        for frame in range(OVERLAY_FRAMES):
            draw_overlay_frame(atlas, left + OVERLAY_SIZE * frame, top, colour, frame)
        strips[kind] = (left, top)
    return strips
