#!/usr/bin/env python3
"""Writes the window toolkit's data: the interface skin texture (DataSource/Textures/WindowSkin.png),
the brush manifest (DataSource/brush.manifest), the common brushes (DataSource/Window/Common.brushes),
the common layout (DataSource/Window/Common.window) that gives the standard controls their look, the
HUD colour table (DataSource/Window/colors.color), the HUD's skin (DataSource/Textures/HUDSkin.png and
DataSource/Window/HUD.brushes: one brush for every skin slot of every race, as the race files name them,
with the top bar's buttons in DataSource/Textures/TopBarButtons.png),
the HUD's layouts (DataSource/Window/BottomBar.window, TopBar.window,
ChatWindow.window, GameEventWindow.window, QuickMarket.window); and the front end's: its skin with the logos
(DataSource/Textures/FrontEndSkin.png), its brushes (DataSource/Window/FrontEnd.brushes) and the screens'
layouts (FrontEndLayouts.py), with the in-game menus' layouts (EscapeMenuLayouts.py); and the loading
screen's layout, pictures and brushes (LoadScreenLayouts.py).

One look throughout: dark navy panels with a steel-blue rim; the rim turns light blue under the
cursor, cyan when focused, dark when pressed and grey when disabled. Every picture is drawn at the
size the 1024 x 768 screen shows it, with margins wide enough to read there and at larger sizes.

With --check nothing is written: the committed files must be exactly what this script makes, and
every brush that a layout names must be one of the brushes written, as must every card, HUD and
squad launch and dock picture that an entity definition names.

Run from anywhere: python3 Tools/WindowGenerator/GenerateWindowData.py [--check]"""

import argparse
import ast
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "Tools", "DataGen"))

from ArchiveText import ArchiveText  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import AchievementIcons  # noqa: E402
import EntityCardIcons  # noqa: E402
import EscapeMenuLayouts  # noqa: E402
import FrontEndLayouts  # noqa: E402
import LoadScreenLayouts  # noqa: E402
import MainViewLayouts  # noqa: E402
import OptionsLayouts  # noqa: E402

ATLAS_SIZE = 256
TEXTURE_NAME = "WindowSkin.png"
STATES = ["Disabled", "Pressed", "CursorOver", "Focused", "Normal"]

# (fill, rim) per state, as RGBA.
PANEL = {
    "Disabled": ((38, 38, 44, 235), (78, 78, 86, 255)),
    "Pressed": ((14, 20, 34, 245), (150, 190, 230, 255)),
    "CursorOver": ((36, 52, 82, 240), (140, 180, 225, 255)),
    "Focused": ((24, 34, 56, 240), (110, 210, 255, 255)),
    "Normal": ((22, 30, 48, 235), (88, 118, 158, 255)),
}
MARK = {
    "Disabled": (110, 110, 118, 255),
    "Pressed": (160, 210, 255, 255),
    "CursorOver": (235, 245, 255, 255),
    "Focused": (200, 235, 255, 255),
    "Normal": (200, 215, 235, 255),
}


class Atlas:
    """A square RGBA picture (256 x 256 unless told) filled shelf by shelf."""

    def __init__(self, size=ATLAS_SIZE):
        self.size = size
        self.pixels = [(0, 0, 0, 0)] * (size * size)
        self.x = 0
        self.y = 0
        self.shelf = 0

    def allocate(self, width, height):
        if self.x + width > self.size:
            self.x = 0
            self.y += self.shelf + 1
            self.shelf = 0
        if self.y + height > self.size:
            raise ValueError("the skin's pictures do not fit the atlas")
        box = (self.x, self.y, self.x + width, self.y + height)
        self.x += width + 1
        self.shelf = max(self.shelf, height)
        return box

    def put(self, x, y, colour):
        self.pixels[y * self.size + x] = colour

    def png(self):
        """An 8-bit RGBA PNG, rows unfiltered, compressed at a fixed level (the same bytes every run)."""
        rows = bytearray()
        for y in range(self.size):
            rows.append(0)
            for r, g, b, a in self.pixels[y * self.size:(y + 1) * self.size]:
                rows += bytes((r, g, b, a))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def draw_panel(atlas, box, state, rim_width=1, corner=2, look=None):
    """A filled rectangle with a rim and softly cut corners; look: (fill, rim) instead of the state's."""
    fill, rim = look or PANEL[state]
    left, top, right, bottom = box
    width = right - left
    height = bottom - top
    for y in range(height):
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            corner_distance = min(x, width - 1 - x) + min(y, height - 1 - y)
            if corner_distance < corner - 1:
                colour = (0, 0, 0, 0)
            elif edge < rim_width or corner_distance < corner:
                colour = rim
            else:
                # A faint lift towards the top keeps the panels from looking flat.
                lift = max(0, 10 - (y * 10) // max(1, height))
                colour = (min(255, fill[0] + lift), min(255, fill[1] + lift), min(255, fill[2] + lift), fill[3])
            atlas.put(left + x, top + y, colour)


def draw_triangle(atlas, box, state, direction):
    """An arrow head on a panel: direction is "up", "down", "left" or "right"."""
    draw_panel(atlas, box, state)
    left, top, right, bottom = box
    size = right - left
    colour = MARK[state]
    for y in range(size):
        for x in range(size):
            u, v = {"up": (x, y), "down": (x, size - 1 - y), "left": (y, x), "right": (y, size - 1 - x)}[direction]
            # The head spans the middle half of the picture.
            row = v - size // 4
            if 0 <= row < size // 2 and abs(u - (size - 1) / 2.0) <= row / 2.0 + 0.5:
                atlas.put(left + x, top + y, colour)


def draw_check(atlas, box, state):
    left, top, right, bottom = box
    size = right - left
    colour = MARK[state]
    points = [(size * 0.22, size * 0.52), (size * 0.42, size * 0.74), (size * 0.78, size * 0.28)]
    for y in range(size):
        for x in range(size):
            for (x0, y0), (x1, y1) in zip(points, points[1:]):
                dx, dy = x1 - x0, y1 - y0
                t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
                if (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= 2.6:
                    atlas.put(left + x, top + y, colour)


def draw_grip(atlas, box, state, vertical):
    left, top, right, bottom = box
    colour = MARK[state]
    width = right - left
    height = bottom - top
    for i in range(3):
        for j in range(2, (width if vertical else height) - 2):
            if vertical:
                atlas.put(left + j, top + 3 + i * 3, colour)
            else:
                atlas.put(left + 3 + i * 3, top + j, colour)


def draw_band(atlas, box):
    left, top, right, bottom = box
    for y in range(top, bottom):
        for x in range(left, right):
            edge = min(x - left, y - top, right - 1 - x, bottom - 1 - y)
            atlas.put(x, y, (230, 240, 255, 255) if edge < 1 else (140, 180, 230, 48))


class Brushes:
    """The brush file's brushes, in order, each as a function that writes its block."""

    def __init__(self, atlas, texture_name=TEXTURE_NAME, only_on_demand=False):
        self.atlas = atlas
        self.texture_name = texture_name
        self.only_on_demand = only_on_demand
        self.blocks = []
        self.names = []

    def add(self, name, size, draw, stretch=None, content=None, stateful=True):
        width, height = size
        states = {}
        if stateful:
            for state in STATES:
                box = self.atlas.allocate(width, height)
                draw(box, state)
                states[state] = box
        else:
            box = self.atlas.allocate(width, height)
            draw(box, "Normal")
            states = {state: box for state in STATES}
        self.names.append(name)
        self.blocks.append((name, states, stretch, content, stateful))

    def write(self, archive):
        archive.bool("onlyLoadOnDemand", self.only_on_demand)
        archive.int("brushCount", len(self.blocks))
        for name, states, stretch, content, stateful in self.blocks:
            with archive.block("brush"):
                archive.string("name", name)
                has_margins = stretch is not None or content is not None
                kind = {(True, True): "MarginsAndStates", (True, False): "Margins", (False, True): "States",
                        (False, False): "Simple"}[(has_margins, stateful)]
                archive.string("content", kind)
                if has_margins:
                    for label, margins in (("stretchMargins", stretch), ("contentMargins", content)):
                        left, right, top, bottom = margins or (0, 0, 0, 0)
                        with archive.block(label):
                            archive.int("left", left)
                            archive.int("right", right)
                            archive.int("top", top)
                            archive.int("bottom", bottom)

                def state_values(box):
                    archive.string("fileName", self.texture_name)
                    archive.rect("pixelBox", box[0], box[1], box[2] - box[0], box[3] - box[1])

                if stateful:
                    for state in STATES:
                        with archive.block(state):
                            state_values(states[state])
                else:
                    state_values(states["Normal"])


def build_brushes(atlas):
    b = Brushes(atlas)
    # Text entries: a framed field; the text keeps 6 pixels from the sides.
    b.add("Common_TextEntryBackdrop", (24, 24), lambda box, s: draw_panel(atlas, box, s),
          stretch=(4, 4, 4, 4), content=(6, 6, 3, 3))
    # Text lists: one panel look for every state; the scroll bar keeps 3 pixels from the rim.
    b.add("Common_TextListBackdrop", (24, 24), lambda box, s: draw_panel(atlas, box, s),
          stretch=(4, 4, 4, 4), content=(3, 3, 3, 3), stateful=False)
    b.add("Common_TextListItemSelected", (12, 12), lambda box, s: draw_panel(atlas, box, "Focused", corner=1),
          stretch=(2, 2, 2, 2), content=(0, 0, 0, 0), stateful=False)
    # Scroll bars: the backdrop's content margins are the arrows' lengths (16 pixels).
    b.add("Common_ScrollBarBackdropVertical", (16, 40), lambda box, s: draw_panel(atlas, box, "Normal", corner=1),
          stretch=(0, 0, 16, 16), content=(0, 0, 16, 16), stateful=False)
    b.add("Common_ScrollBarBackdropHorizontal", (40, 16), lambda box, s: draw_panel(atlas, box, "Normal", corner=1),
          stretch=(16, 16, 0, 0), content=(16, 16, 0, 0), stateful=False)
    b.add("Common_ScrollBarThumbVertical", (16, 16), lambda box, s: draw_panel(atlas, box, s),
          stretch=(0, 0, 4, 4), content=(0, 0, 0, 0))
    b.add("Common_ScrollBarThumbHorizontal", (16, 16), lambda box, s: draw_panel(atlas, box, s),
          stretch=(4, 4, 0, 0), content=(0, 0, 0, 0))
    b.add("Common_ScrollBarThumbDragging", (16, 16), lambda box, s: draw_panel(atlas, box, "Pressed"),
          stretch=(4, 4, 4, 4), content=(0, 0, 0, 0), stateful=False)
    b.add("Common_ScrollBarGripVertical", (12, 12), lambda box, s: draw_grip(atlas, box, s, True))
    b.add("Common_ScrollBarGripHorizontal", (12, 12), lambda box, s: draw_grip(atlas, box, s, False))
    for direction in ("Up", "Down", "Left", "Right"):
        b.add("Common_ScrollBarArrow" + direction, (16, 16),
              lambda box, s, d=direction.lower(): draw_triangle(atlas, box, s, d))
    # Screen buttons are never stretched: the underlay is the button's size at 1024 x 768.
    b.add("Common_ButtonUnderlay", (160, 28), lambda box, s: draw_panel(atlas, box, s, corner=3))
    b.add("Common_CheckBoxBackdrop", (18, 18), lambda box, s: draw_panel(atlas, box, s))
    b.add("Common_CheckBoxMark", (18, 18), lambda box, s: draw_check(atlas, box, s))
    # The band box the player drags in the galaxy view: a light rim over a faint wash.
    b.add("BandBox", (8, 8), lambda box, s: draw_band(atlas, box), stretch=(2, 2, 2, 2), content=(0, 0, 0, 0),
          stateful=False)
    return b


def build_common_layout():
    a = ArchiveText()
    with a.block("textEntryDef"):
        a.int("caretWidth", 2)
        a.int("selectionAreaShrinkWidth", 1)
        a.string("backdropBrush", "Common_TextEntryBackdrop")
    with a.block("textListDef"):
        a.int("itemTextOffsetFromLeft", 4)
        a.int("contentMarginTop", 4)
        a.int("contentMarginBottom", 4)
        a.int("contentMarginLeft", 4)
        a.int("contentMarginRight", 4)
        a.int("scrollBarWidth", 16)
        a.int("scrollWheelPositionMovement", 18)
        a.string("backdropBrush", "Common_TextListBackdrop")
        a.string("itemSelectedBackdropBrush", "Common_TextListItemSelected")
    with a.block("screenButtonDef"):
        a._line("offsetWhenPressed [ 1 , 1 ]")
        a.colour("textColorWhenDisabled", (255, 120, 120, 128))
    for label, suffix, begin, end in (("horizontalScrollBarDef", "Horizontal", "Left", "Right"),
                                      ("verticalScrollBarDef", "Vertical", "Up", "Down")):
        with a.block(label):
            a.string("backdrop", "Common_ScrollBarBackdrop" + suffix)
            a.string("thumb", "Common_ScrollBarThumb" + suffix)
            a.string("thumbDragging", "Common_ScrollBarThumbDragging")
            a.string("thumbOverlay", "Common_ScrollBarGrip" + suffix)
            a.string("thumbOverlayDragging", "Common_ScrollBarGrip" + suffix)
            a.string("beginArrow", "Common_ScrollBarArrow" + begin)
            a.string("endArrow", "Common_ScrollBarArrow" + end)
    return a


# The keys of the common layout that name brushes.
LAYOUT_BRUSH_KEYS = {"backdropBrush", "itemSelectedBackdropBrush", "backdrop", "thumb", "thumbDragging",
                     "thumbOverlay", "thumbOverlayDragging", "beginArrow", "endArrow", "underlay", "overlay", "icon",
                     "logoIcon", "logoIconAlternate", "titleOverlay", "buttonIndicatorBackdrop", "buttonsBackdrop",
                     "buttonsBackdropDetail", "contentBackdrop", "tabButtonIcon", "iconBackdrop", "notCompletedIcon",
                     "underlayOn", "underlayOff", "overlayOn", "overlayOff"}

# The HUD colour table, in the order the game reads it. Colours are (alpha, red, green, blue).
CHAT_TEXT_CONTEXTS = [
    ("GameSystemMessage", (255, 255, 220, 120)), ("GameMessageToAllSent", (255, 235, 235, 235)),
    ("GameMessageToAllReceived", (255, 255, 255, 255)), ("GameMessageToAlliesSent", (255, 120, 220, 140)),
    ("GameMessageToAlliesReceived", (255, 150, 255, 170)), ("GameMessageToOneSent", (255, 200, 160, 255)),
    ("GameMessageToOneReceived", (255, 220, 190, 255)), ("GameMessageToOneAllySent", (255, 120, 200, 200)),
    ("GameMessageToOneAllyReceived", (255, 150, 230, 230)), ("QelSentChannelMessage", (255, 200, 200, 200)),
    ("QelReceivedChannelMessage", (255, 230, 230, 230)), ("QelSentFriendMessage", (255, 140, 200, 255)),
    ("QelReceivedFriendMessage", (255, 170, 220, 255)), ("QelSentWhisper", (255, 230, 150, 230)),
    ("QelSentWhisperFailed", (255, 230, 90, 90)), ("QelReceivedWhisper", (255, 250, 180, 250)),
    ("QelServerMessage", (255, 255, 200, 90)), ("QelJoinedChannel", (255, 160, 160, 170)),
    ("QelChannelAddedPlayer", (255, 160, 160, 170)), ("QelChannelRemovedPlayer", (255, 160, 160, 170)),
    ("QelFriendLoggedIn", (255, 140, 220, 140)), ("QelFriendLoggedOut", (255, 170, 140, 140)),
    ("QelFriendChangedChannel", (255, 160, 160, 170)), ("IgnoreNameAdded", (255, 200, 120, 120)),
    ("IgnoreNameRemoved", (255, 120, 200, 120)),
]
PLAYER_COLOURS = [(255, 40, 110, 230), (255, 220, 50, 40), (255, 60, 190, 70), (255, 240, 200, 40),
                  (255, 160, 70, 210), (255, 240, 130, 30), (255, 40, 200, 210), (255, 230, 100, 170),
                  (255, 150, 150, 150), (255, 140, 90, 50)]
TRAVEL_LINE_KINDS = ["Moving", "Hyperspacing", "Attacking", "TargetPosition", "ArbitraryPosition",
                     "ArbitraryPositionOnPlane", "ArbitraryPositionPlaneOffset", "RallyPoint"]
TRAVEL_LINE_BASE = [(160, 90, 200, 90), (160, 90, 160, 240), (160, 230, 80, 70), (160, 220, 220, 220),
                    (160, 120, 220, 120), (160, 120, 220, 120), (160, 120, 200, 220), (160, 230, 200, 80)]
BUSY_KINDS = ["Attacking", "Moving", "Hyperspacing", "Docking", "Ping", "PlanetCultureTakeOverWarning",
              "PlanetCultureTakeOverNotification", "PlanetHyperspaceBlocked", "CursorOverGameEvent", "RalliedTo",
              "Warning"]
BUSY_COLOURS = [(230, 80, 70), (90, 200, 90), (90, 160, 240), (200, 200, 120), (240, 240, 240), (240, 170, 60),
                (200, 120, 240), (230, 60, 60), (255, 230, 120), (230, 200, 80), (255, 200, 40)]


def build_colour_table():
    a = ArchiveText()
    for key, colour in (("positive", (255, 110, 230, 110)), ("negative", (255, 240, 80, 70)),
                        ("notAvailable", (255, 120, 120, 120)), ("highlight", (255, 255, 219, 115)),
                        ("warning", (255, 255, 170, 40)), ("unknown", (255, 170, 170, 170)),
                        ("normal", (255, 219, 230, 255)), ("normalInverted", (255, 20, 24, 32)),
                        ("subValue", (255, 140, 150, 165))):
        a.colour(key, colour)
    for index, colour in enumerate(PLAYER_COLOURS):
        a.colour("playerColor:%d" % index, colour)
    a.colour("playerColor:NPC", (255, 200, 200, 200))
    for name, colour in CHAT_TEXT_CONTEXTS:
        a.colour("chatTextContext:" + name, colour)
    for kind, low, high in (("ActivePlayer", (255, 30, 90, 40), (255, 90, 230, 110)),
                            ("Neutral", (255, 70, 70, 70), (255, 200, 200, 200)),
                            ("Friendly", (255, 30, 60, 110), (255, 90, 160, 255)),
                            ("Enemy", (255, 110, 30, 30), (255, 240, 70, 60))):
        a.colour("minAlliance" + kind, low)
        a.colour("maxAlliance" + kind, high)
    a.colour("minHull", (255, 230, 50, 40))
    a.colour("middleHull", (255, 240, 210, 50))
    a.colour("maxHull", (255, 70, 220, 80))
    for kind, low, high in (("Shields", (255, 40, 70, 140), (255, 80, 170, 255)),
                            ("AntiMatter", (255, 80, 40, 120), (255, 190, 110, 255)),
                            ("PlanetHealth", (255, 230, 50, 40), (255, 70, 220, 80)),
                            ("Construction", (255, 90, 110, 140), (255, 150, 230, 255)),
                            ("Deconstruction", (255, 140, 90, 60), (255, 255, 140, 60)),
                            ("UpgradePlanetModuleLevel", (255, 120, 120, 120), (255, 255, 255, 255))):
        a.colour("min" + kind, low)
        a.colour("max" + kind, high)
    a.colour("researchPoints", (255, 110, 200, 255))
    a.colour("researchExperience", (255, 200, 160, 255))
    a.colour("researchUpgradePercentage", (255, 110, 230, 110))
    a.colour("windowTextEnabled", (255, 205, 215, 230))
    a.colour("windowTextDisabled", (128, 255, 120, 120))
    a.colour("windowTextHighlighted", (255, 255, 220, 115))
    a.colour("travelGridColor:SolarSystem", (40, 90, 130, 200))
    a.colour("travelGridColor:Planet", (48, 90, 150, 220))
    a.colour("connectionColor", (150, 110, 150, 210))
    a.colour("wormholeConnectionColor", (170, 190, 120, 240))
    a.colour("cultureConnectionColor", (150, 230, 200, 90))
    for kind, colour in zip(TRAVEL_LINE_KINDS, TRAVEL_LINE_BASE):
        a.colour("travelLineBaseColor:" + kind, colour)
    for kind, colour in zip(TRAVEL_LINE_KINDS, TRAVEL_LINE_BASE):
        a.colour("travelLinePulseColor:" + kind, (255,) + tuple(min(255, c + 40) for c in colour[1:]))
    a.colour("planetRangeColor:HyperspaceStart", (120, 90, 160, 240))
    a.colour("planetRangeColor:HyperspaceVisibility", (90, 200, 200, 120))
    for kind, (r, g, b) in zip(BUSY_KINDS, BUSY_COLOURS):
        a.colour("isBusyEntityUnderlayColor:%sMin" % kind, (60, r, g, b))
        a.colour("isBusyEntityUnderlayColor:%sMax" % kind, (200, r, g, b))
    a.colour("fancyBandBoxOutlineColor", (255, 230, 240, 255))
    for index, colour in enumerate(((255, 60, 130, 235), (255, 77, 158, 255), (255, 120, 190, 255))):
        a.colour("loadBarProgressColor:%d" % index, colour)
    a.colour("barOutlineColor", (255, 10, 14, 22))
    a.colour("barGlowColor", (120, 255, 255, 255))
    for index in range(9):
        a.colour("barGlowAnimatedColor:%d" % index, (40 + 20 * index, 255, 255, 255))
    a.colour("pipColor:Selected", (255, 90, 230, 110))
    a.colour("pipColor:SubSelected", (255, 255, 220, 115))
    a.colour("pipColor:BandBoxed", (160, 200, 220, 255))
    a.colour("textListSelectionBackdropColor", (153, 51, 107, 179))
    a.colour("textListSelectionBorderColor", (255, 140, 191, 255))
    a.colour("attackRangeColor", (110, 230, 80, 70))
    a.colour("abilityRangeColor", (110, 90, 160, 240))
    a.colour("empireWindowBackdropColor", (200, 14, 20, 32))
    a.colour("marketBuyPriceColor", (255, 240, 120, 90))
    a.colour("marketSellPriceColor", (255, 110, 230, 110))
    return a


# The races whose player data names HUD skin brushes "HUD_<race>_<slot>" (Tools/DataGen/make_races.py).
HUD_RACES = ["Halden", "Sorr", "Marauder"]
HUD_TEXTURE_NAME = "HUDSkin.png"


def hud_skin_slots():
    """The skin slot names in slot order, read from the race generator so that the two never differ."""
    source = open(os.path.join(ROOT, "Tools", "DataGen", "make_races.py"), encoding="utf-8").read()
    for node in ast.parse(source).body:
        if isinstance(node, ast.Assign) and any(getattr(t, "id", "") == "HUD_SKIN_BRUSHES" for t in node.targets):
            return ast.literal_eval(node.value)
    raise ValueError("make_races.py lists no HUD_SKIN_BRUSHES")


def draw_fill(atlas, box, colour):
    left, top, right, bottom = box
    for y in range(top, bottom):
        for x in range(left, right):
            atlas.put(x, y, colour)


def draw_hud_backdrop(atlas, box):
    """The bottom bar: a dark glass panel with a bright top rim that fades into it."""
    left, top, right, bottom = box
    height = bottom - top
    width = right - left
    for y in range(height):
        for x in range(width):
            edge = min(x, width - 1 - x)
            if y < 2 or edge < 1:
                colour = (110, 150, 200, 255)
            else:
                shade = max(0, 24 - y // 2)
                colour = (12 + shade // 2, 18 + shade // 2, 30 + shade, 255)
            atlas.put(left + x, top + y, colour)


def draw_hud_overlay(atlas, box):
    """Corner brackets over the bar, transparent inside."""
    left, top, right, bottom = box
    size = right - left
    for y in range(size):
        for x in range(size):
            near_x = min(x, size - 1 - x)
            near_y = min(y, size - 1 - y)
            bracket = (near_x < 2 and near_y < 8) or (near_y < 2 and near_x < 8)
            atlas.put(left + x, top + y, (170, 210, 255, 255) if bracket else (0, 0, 0, 0))


def draw_icon(atlas, box, colour, shape):
    """A small icon on a clear ground: "shield" (a rounded top over a point), "hull" (a hexagonal plate),
    "drop" (the antimatter drop) or "frame" (a framed square, the look of every other skin slot)."""
    left, top, right, bottom = box
    size = right - left
    centre = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            u = (x - centre) / (size / 2.0)
            v = (y - centre) / (size / 2.0)
            if shape == "shield":
                inside = abs(u) <= 0.8 and (v <= 0.2 or abs(u) <= 0.8 * (1.0 - (v - 0.2) / 0.7))
                inside = inside and v >= -0.8
            elif shape == "hull":
                inside = abs(v) <= 0.75 and abs(u) + abs(v) * 0.5 <= 0.85
            elif shape == "drop":
                inside = (u * u + (v - 0.25) ** 2 <= 0.36) or (v < 0.25 and abs(u) <= (v + 0.85) * 0.55)
            else:
                inside = max(abs(u), abs(v)) <= 0.85 and max(abs(u), abs(v)) >= 0.6
            if inside:
                atlas.put(left + x, top + y, colour)


# The backdrop of the cards that hang from the bottom bar has a texture of its own: its image is as wide
# as the cards (the card's content is the image's width less its side margins).
INFO_CARD_TEXTURE_NAME = "InfoCardBackdrop.png"
INFO_CARD_ATLAS_SIZE = 512
INFO_CARD_BACKDROP_WIDTH = 320
# Left, right, top, bottom.
INFO_CARD_CONTENT_MARGINS = (10, 10, 8, 8)


def draw_info_card_backdrop(atlas, box):
    """A dark glass panel with a steel-blue rim, a shade lighter at its top."""
    left, top, right, bottom = box
    width = right - left
    height = bottom - top
    for y in range(height):
        for x in range(width):
            edge = min(x, width - 1 - x, y, height - 1 - y)
            if edge < 1:
                colour = (110, 150, 200, 255)
            elif edge < 2:
                colour = (60, 84, 118, 240)
            else:
                shade = max(0, 12 - y)
                colour = (10 + shade, 16 + shade, 28 + shade, 228)
            atlas.put(left + x, top + y, colour)


# The top bar's buttons have a texture of their own: the HUD skin's atlas is full.
TOP_BAR_TEXTURE_NAME = "TopBarButtons.png"
TOP_BAR_ATLAS_SIZE = 128
# The top bar's buttons in their layout order: the key of the block, the picture's glyph and the
# button's left edge in the bar (all 24 x 24, 6 pixels from its top).
TOP_BAR_BUTTONS = [("OpenEscapeMenu", "menu", 608), ("OpenResearch", "flask", 52), ("OpenPlayers", "people", 80),
                   ("OpenRelationships", "link", 108), ("OpenNPC", "flag", 136),
                   ("ToggleAttachedToEntity", "crosshair", 552), ("ToggleScreenShotMode", "camera", 580)]


def draw_glyph(atlas, box, colour, glyph):
    """A top bar button's picture on a clear ground: "menu" (three bars), "flask" (a round flask),
    "people" (two heads over shoulders), "link" (two rings), "flag" (a flag on its pole), "crosshair"
    (a ring with its cross) or "camera" (a body with a lens)."""
    left, top, right, bottom = box
    size = right - left
    centre = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            u = (x - centre) / (size / 2.0)
            v = (y - centre) / (size / 2.0)
            if glyph == "menu":
                inside = abs(u) <= 0.75 and any(abs(v - row) <= 0.12 for row in (-0.5, 0.0, 0.5))
            elif glyph == "flask":
                inside = (u * u + (v - 0.3) ** 2 <= 0.3) or (abs(u) <= 0.18 and -0.8 <= v <= 0.0)
            elif glyph == "people":
                heads = any((u - cu) ** 2 + (v + 0.35) ** 2 <= 0.06 for cu in (-0.35, 0.35))
                shoulders = any(abs(u - cu) <= 0.3 and 0.05 <= v <= 0.75 for cu in (-0.35, 0.35))
                inside = heads or shoulders
            elif glyph == "link":
                inside = any(0.12 <= (u - cu) ** 2 + v * v <= 0.3 for cu in (-0.3, 0.3))
            elif glyph == "flag":
                inside = (-0.7 <= u <= -0.52 and abs(v) <= 0.85) or (-0.52 <= u <= 0.7 and -0.8 <= v <= -0.05)
            elif glyph == "crosshair":
                radius = (u * u + v * v) ** 0.5
                inside = (0.5 <= radius <= 0.68) or (min(abs(u), abs(v)) <= 0.08 and max(abs(u), abs(v)) <= 0.9)
            else:
                inside = (abs(u) <= 0.85 and -0.45 <= v <= 0.65 and u * u + (v - 0.1) ** 2 >= 0.1) or \
                         (-0.4 <= u <= 0.1 and -0.7 <= v <= -0.45)
            if inside:
                atlas.put(left + x, top + y, colour)


def build_hud_skin():
    atlas = Atlas()
    backdrop = atlas.allocate(48, 48)
    draw_hud_backdrop(atlas, backdrop)
    overlay = atlas.allocate(32, 32)
    draw_hud_overlay(atlas, overlay)
    fog = atlas.allocate(8, 8)
    draw_fill(atlas, fog, (70, 80, 100, 150))
    slot_icon = atlas.allocate(24, 24)
    draw_icon(atlas, slot_icon, (200, 215, 235, 255), "frame")
    icons = {}
    for name, colour, shape in (("Hull", (120, 220, 120, 255), "hull"), ("Shield", (110, 180, 255, 255), "shield"),
                                ("AntiMatter", (190, 130, 255, 255), "drop")):
        icons[name] = atlas.allocate(16, 16)
        draw_icon(atlas, icons[name], colour, shape)
    # The resources keep one look in every race: gold credits, steel metal, cyan crystal.
    resource_icons = {}
    for name, colour, shape in (("Credits", (235, 200, 80, 255), "shield"), ("Metal", (175, 185, 200, 255), "hull"),
                                ("Crystal", (110, 225, 235, 255), "drop")):
        resource_icons[name] = atlas.allocate(16, 16)
        draw_icon(atlas, resource_icons[name], colour, shape)
    trade_icons = {}
    for name, colour, shape in (("Buy", (120, 220, 120, 255), "drop"), ("Sell", (235, 200, 80, 255), "drop"),
                                ("Bounty", (230, 90, 80, 255), "shield")):
        trade_icons[name] = atlas.allocate(16, 16)
        draw_icon(atlas, trade_icons[name], colour, shape)

    top_bar_atlas = Atlas(TOP_BAR_ATLAS_SIZE)
    top_bar_boxes = {}
    for name, glyph, _ in TOP_BAR_BUTTONS:
        for state, colour in (("On", (220, 230, 250, 255)), ("Off", (90, 100, 120, 255))):
            top_bar_boxes[name + state] = top_bar_atlas.allocate(24, 24)
            draw_glyph(top_bar_atlas, top_bar_boxes[name + state], colour, glyph)

    card_atlas = Atlas(INFO_CARD_ATLAS_SIZE)
    card_backdrop = card_atlas.allocate(INFO_CARD_BACKDROP_WIDTH, 40)
    draw_info_card_backdrop(card_atlas, card_backdrop)
    a = ArchiveText()
    names = []
    blocks = []

    def brush(name, box, stretch=None, texture=HUD_TEXTURE_NAME, content=(0, 0, 0, 0)):
        names.append(name)
        blocks.append((name, box, stretch, texture, content))

    # Every user action has a picture of its own, shared by the races: a shape and a colour that
    # tell the grid's slots apart.
    action_icons = {}
    shapes = ("hull", "shield", "drop", "frame")
    for index, slot in enumerate(s for s in hud_skin_slots() if s.startswith("UserActionIcon")):
        box = atlas.allocate(24, 24)
        hue = (index * 53) % 360
        colour = tuple(int(150 + 100 * max(0.0, 1.0 - abs(((hue - shift) % 360) - 180) / 120.0)) for shift in
                       (180, 60, 300)) + (255,)
        draw_icon(atlas, box, colour, shapes[index % len(shapes)])
        action_icons[slot] = box
    # The looping overlays of the action grid: four frames of a ring whose bright quarter turns.
    for kind, colour in (("AutoCastEnabledOverlay", (120, 230, 255)), ("ActionInProgressOverlay", (255, 210, 90))):
        strip = atlas.allocate(4 * 16, 16)
        for frame in range(4):
            left = strip[0] + 16 * frame
            for y in range(16):
                for x in range(16):
                    u, v = x - 7.5, y - 7.5
                    radius = (u * u + v * v) ** 0.5
                    if 5.0 <= radius <= 7.5:
                        quarter = (0 if u >= 0 and v < 0 else 1 if u >= 0 else 2 if v >= 0 else 3)
                        alpha = 255 if quarter == frame else 90
                        atlas.put(left + x, strip[1] + y, colour + (alpha,))
        ANIMATION_STRIPS[kind] = strip
    # The races' loading screen characters are the loading screen's own brushes (LoadScreenLayouts.py).
    for race in HUD_RACES:
        for i in range(4):
            brush("HUD_%s_FleetIcon%d" % (race, i), slot_icon)
        for slot in hud_skin_slots():
            if slot == "BottomWindowBackdrop" or slot == "TopWindowBackdrop":
                brush("HUD_%s_%s" % (race, slot), backdrop, (6, 6, 6, 6))
            elif slot == "BottomWindowOverlay" or slot == "TopWindowOverlay":
                brush("HUD_%s_%s" % (race, slot), overlay, (10, 10, 10, 10))
            elif slot == "FogOfWar":
                brush("HUD_%s_%s" % (race, slot), fog, (0, 0, 0, 0))
            elif slot == "Bandbox":
                # A thin bright rim round a faint fill, stretched over the dragged box; its picture is
                # placed after all others (below), so that theirs keep their places.
                brush("HUD_%s_%s" % (race, slot), None, (2, 2, 2, 2))
            elif slot in action_icons:
                brush("HUD_%s_%s" % (race, slot), action_icons[slot])
            elif slot == "InfoCardAttachedToBottomBackdrop":
                # As wide as the cards that hang from the bottom bar: its image is their width.
                brush("HUD_%s_%s" % (race, slot), card_backdrop, (8, 8, 8, 8), INFO_CARD_TEXTURE_NAME,
                      INFO_CARD_CONTENT_MARGINS)
            elif slot.startswith("InfoCardAttachedTo"):
                brush("HUD_%s_%s" % (race, slot), backdrop, (6, 6, 6, 6))
            elif slot.startswith("ResourceHUDIcon") or slot.startswith("ResourceInfoCardIcon"):
                brush("HUD_%s_%s" % (race, slot), resource_icons[slot.split("Icon")[-1]])
            else:
                brush("HUD_%s_%s" % (race, slot), slot_icon)
    for name, box in icons.items():
        brush("BottomBar_%sIcon" % name, box)
    brush("ActionGrid_PassiveAbilityOverlay", slot_icon)
    # The game event buttons' underlays share the slot picture: the event's icon lies over it.
    for category in GAME_EVENT_CATEGORIES:
        brush("BottomBar_GameEventCategory%s" % category, slot_icon, (6, 6, 6, 6))
    # The bottom bar's buttons: a bright picture while on, a dim one while off.
    for name, shape in BOTTOM_BAR_BUTTONS:
        for state, colour in (("On", (220, 230, 250, 255)), ("Off", (90, 100, 120, 255))):
            box = atlas.allocate(24, 24)
            draw_icon(atlas, box, colour, shape)
            brush("BottomBar_%s%s" % (name, state), box)
    brush("TopBar_Cap", backdrop, (6, 6, 6, 6))
    for name, _, _ in TOP_BAR_BUTTONS:
        for state in ("On", "Off"):
            brush("TopBar_%s%s" % (name, state), top_bar_boxes[name + state], texture=TOP_BAR_TEXTURE_NAME)
    brush("QuickMarket_Backdrop", backdrop, (6, 6, 6, 6))
    for name, box in trade_icons.items():
        brush("QuickMarket_%sIcon" % name, box)
    # The entity icons' frames (a ring, stretched by its corners), the selection fill and the busy
    # underlay (white: the pulse colours it), and the status overlays of icons.
    for name, colour in HUD_ICON_FRAMES:
        box = atlas.allocate(24, 24)
        draw_icon(atlas, box, colour, "frame")
        brush("HUDIcon_" + name, box, (6, 6, 6, 6))
    for name, colour in (("Fill", (70, 130, 90, 120)), ("Busy", (255, 255, 255, 150))):
        box = atlas.allocate(8, 8)
        draw_fill(atlas, box, colour)
        brush("HUDIcon_" + name, box, (0, 0, 0, 0))
    for name, colour, shape in HUD_ICON_OVERLAYS:
        box = atlas.allocate(12, 12)
        draw_icon(atlas, box, colour, shape)
        brush("HUDIcon_Overlay" + name, box)

    band = atlas.allocate(8, 8)
    draw_band(atlas, band)
    blocks = [(name, band if box is None else box, stretch, texture, content)
              for name, box, stretch, texture, content in blocks]

    a.bool("onlyLoadOnDemand", False)
    a.int("brushCount", len(blocks))
    for name, box, stretch, texture, content in blocks:
        with a.block("brush"):
            a.string("name", name)
            a.string("content", "Margins" if stretch is not None else "Simple")
            if stretch is not None:
                for label in ("stretchMargins", "contentMargins"):
                    left, right, top, bottom = stretch if label == "stretchMargins" else content
                    with a.block(label):
                        a.int("left", left)
                        a.int("right", right)
                        a.int("top", top)
                        a.int("bottom", bottom)
            a.string("fileName", texture)
            a.rect("pixelBox", box[0], box[1], box[2] - box[0], box[3] - box[1])
    return atlas, a, names, card_atlas, top_bar_atlas


# The entity icons' frames (under the cursor, sub-selected, selected) and status overlays.
HUD_ICON_FRAMES = [("FrameUnderCursor", (235, 245, 255, 255)), ("FrameSubSelected", (140, 240, 140, 255)),
                   ("FrameSelected", (90, 170, 110, 255))]
HUD_ICON_OVERLAYS = [("HomePlanet", (250, 220, 90, 255), "shield"), ("ArtifactPlanet", (200, 120, 255, 255), "drop"),
                     ("ResourceMetal", (175, 185, 200, 255), "hull"), ("ResourceCrystal", (110, 225, 235, 255), "drop"),
                     ("AbilityPointsAndSquads", (255, 160, 60, 255), "frame"),
                     ("AbilityPoints", (255, 200, 60, 255), "hull"), ("Squads", (120, 200, 255, 255), "hull"),
                     ("PartiallyStacked", (200, 215, 235, 255), "frame"),
                     ("AlmostFullyStacked", (220, 230, 250, 255), "frame"),
                     ("FullyStacked", (245, 250, 255, 255), "frame"), ("FleetLeader", (250, 220, 90, 255), "hull")]
HUD_ICON_OVERLAY_KEYS = [("homePlanet", "HomePlanet"), ("artifactPlanet", "ArtifactPlanet"),
                         ("resourceAsteroidMetal", "ResourceMetal"), ("resourceAsteroidCrystal", "ResourceCrystal"),
                         ("unspentAbilityPointsAndUnassignedSquads", "AbilityPointsAndSquads"),
                         ("unspentAbilityPoints", "AbilityPoints"), ("unassignedSquads", "Squads"),
                         ("partiallyStacked", "PartiallyStacked"), ("almostFullyStacked", "AlmostFullyStacked"),
                         ("fullyStacked", "FullyStacked"), ("fleetLeader", "FleetLeader")]


def write_icon_overlay_def(a):
    """The block "iconOverlayDef" of the windows that draw entity icons."""
    with a.block("iconOverlayDef"):
        for key, name in HUD_ICON_OVERLAY_KEYS:
            a.string(key, "HUDIcon_Overlay" + name)


# The entity icons' look: bars 3 pixels high, 1 apart, 4 pixels above the icon's bottom and 6 narrower
# than it; numbers 2 pixels inside the corners (1 on icons of at most 24 pixels).
def build_hud_icon_layout():
    a = ArchiveText()
    a.int("barsOffsetFromIconBottom", 4)
    a.int("barsOffsetFromIconEdge", 6)
    a.int("barHeight", 3)
    a.int("barVerticalGap", 1)
    a.int("barHorizontalGap", 2)
    a._line("playerThemeIconOffsetFromIconCenter [ 6 , -18 ]")
    a._line("playerThemeIconSize [ 12 , 12 ]")
    a._line("numberOffsetFromIconCorner [ 3 , 2 ]")
    a._line("numberOffsetFromSmallIconCorner [ 1 , 1 ]")
    a.int("smallIconWidth", 24)
    frames = {"frameDefUnderCursor": "FrameUnderCursor", "frameDefSubSelected": "FrameSubSelected",
              "frameDefSelected": "FrameSelected"}
    for key, name in frames.items():
        with a.block(key):
            for brush_key in ("hudIconUnderlay", "mainViewIconUnderlayOther", "mainViewIconUnderlayStar",
                              "mainViewIconUnderlayStarBase"):
                a.string(brush_key, "HUDIcon_" + name)
    for key in ("fillDefSubSelected", "fillDefSelected"):
        with a.block(key):
            for brush_key in ("hudIconUnderlayWithAntiMatter", "hudIconUnderlayWithoutAntiMatter",
                              "hudIconUnderlayNoBars", "mainViewIconUnderlayOther", "mainViewIconUnderlayStar",
                              "mainViewIconUnderlayStarBase"):
                a.string(brush_key, "HUDIcon_Fill")
    with a.block("isBusyDef"):
        for brush_key in ("hudIconUnderlay", "mainViewIconUnderlayPlanet", "mainViewIconUnderlayStarBase",
                          "mainViewIconUnderlayOther"):
            a.string(brush_key, "HUDIcon_Busy")
    return a


# The main view's overlays. Icon sizes in pixels by kind (width, height): a star 40, a planet 26, ships
# and structures from 18 down to 6, a far system's planets 12. Bars under a mesh are 24 to 64 pixels
# wide; a planet's name stands 16 pixels above its icon; a far system's icon clouds fade in from ten
# of its extents to fifteen.
MAIN_VIEW_ICON_SIZES = [("capitalShip", 18), ("cannonShell", 6), ("frigate", 12), ("squad", 8), ("module", 10),
                        ("spaceMine", 6), ("planet", 26), ("resourceAsteroid", 10), ("starBase", 18), ("star", 40),
                        ("solarSystem", 40), ("solarSystemPlanet", 12), ("fleet", 22)]


def build_main_view_overlays_layout():
    a = ArchiveText()
    with a.block("iconSizes"):
        for key, size in MAIN_VIEW_ICON_SIZES:
            a._line("%s [ %d , %d ]" % (key, size, size))
    a.int("planetPlayerThemeOffsetFromCenter", 20)
    a.int("planetNameOffsetFromTop", -16)
    a.string("planetNameFontId", "PlanetNameMainView")
    a.int("meshBarsMinWidth", 24)
    a.int("meshBarsMaxWidth", 64)
    a._line("capitalShipLevelOffset [ 0 , 10 ]")
    a.float("tacticalGridLineSpacing", 5000.0)
    write_icon_overlay_def(a)
    for name, _ in MainViewLayouts.SOLAR_SYSTEM_ICONS:
        a.string("solarSystemIcon" + name, "MainView_SolarSystemIcon" + name)
    a.float("farStarCloudFadeInBeginPerc", 1.0)
    a.float("farStarCloudFadeInEndPerc", 1.5)
    a._line("fleetLeaderIconOffset [ 10 , -10 ]")
    return a


# The info cards' look: the standard card font, 300 pixels at least, gaps of 6 pixels, the header's
# 32-pixel icon with the title beside it; cards hang above the bottom bar's right end when the screen
# leaves no room beside the bar.
def build_info_card_layout():
    a = ArchiveText()
    a.string("fontDefault", "InfoCardStandard")
    a.string("fontEntityName", "EntityName")
    a.string("fontPlayerName", "PlayerName")
    a.string("fontPlayerRace", "RaceName")
    a._line("offsetFromBottomBarBottomRight [ 0 , -124 ]")
    a._line("offsetFromTopCenterWhenFullScreenDialogOpen [ -150 , 120 ]")
    a.int("categoryGapHeight", 6)
    a.int("minWidth", INFO_CARD_BACKDROP_WIDTH - INFO_CARD_CONTENT_MARGINS[0] - INFO_CARD_CONTENT_MARGINS[1])
    a.int("minWidthForMultiLineString", 280)
    a.int("entityIconOffsetFromLeft", 0)
    a.int("entityIconOffsetFromTopAndBottom", 2)
    a._line("entityIconSize [ 32 , 32 ]")
    a.int("entityNameOffsetFromIcon", 8)
    a.int("entityNameTopTextOffsetFromCenter", -8)
    a.int("entityNameBottomTextOffsetFromCenter", 8)
    a._line("bigNumberOffset [ 180 , 0 ]")
    for name in ("Label", "SubLabel", "DefaultStatistic"):
        with a.block("textPosition-" + name):
            a.int("offset", 0)
            a.int("width", 0)
    write_icon_overlay_def(a)
    a._line("stringInfoIconSizeDefault [ 16 , 16 ]")
    a._line("stringInfoTextSizeCredits [ 48 , 16 ]")
    a._line("stringInfoTextSizeResource [ 40 , 16 ]")
    a.int("maxIndividualPlanetIncomeItems", 8)
    a.int("maxIndividualOrderItems", 5)
    a.int("maxIndividualCapitalShips", 10)
    a.string("nextResearchValueIcon", "HUDIcon_OverlayAbilityPoints")
    return a


# The brush animation kinds in file order, and the strips the skin drew for some of them.
BRUSH_ANIMATION_KINDS = ["BottomWindowCoinDrop", "ResearchButtonOverlay", "OpenNPCWindowButtonOverlay",
                         "OpenPlayersWindowButtonOverlay", "ResearchSubjectButtonTopOfQueueOverlay",
                         "ResearchSubjectButtonRequiredAsPrerequisiteOverlay", "AutoCastEnabledOverlay",
                         "ActionInProgressOverlay", "PirateRaidWarning", "TabWindowActiveButtonIndicator",
                         "PirateTabButtonAttentionIndicator", "PlayerTabButtonAttentionIndicator",
                         "PlayerSetupReadyToStartTrue", "PlayerSetupReadyToStartFalse",
                         "OpenRelationshipWindowButtonOverlay"]
ANIMATION_STRIPS = {}
# Strips drawn in another texture than the HUD skin or at another size: kind -> (texture, frame size).
ANIMATION_LOOKS = {}


def build_brush_animations():
    a = ArchiveText()
    for kind in BRUSH_ANIMATION_KINDS:
        strip = ANIMATION_STRIPS.get(kind)
        texture, size = ANIMATION_LOOKS.get(kind, (HUD_TEXTURE_NAME, 16))
        with a.block("animation-" + kind):
            a.int("numFrames", 4 if strip else 0)
            a.string("textureName", texture if strip else "")
            a._line("startTopLeft [ %d , %d ]" % ((strip[0], strip[1]) if strip else (0, 0)))
            a.int("width", size if strip else 0)
            a.int("height", size if strip else 0)
            a.int("numPerRow", 4 if strip else 0)
            a.int("horizontalStride", size if strip else 0)
            a.int("verticalStride", size if strip else 0)
            a.int("framesPerSecond", 8 if strip else 0)
    return a


# The bottom bar's action buttons in their layout order, each with its picture's shape and its place.
BOTTOM_BAR_BUTTONS = [("OpenEntityDetails", "hull"), ("ToggleScuttle", "drop"), ("Ping", "shield"),
                      ("IncreaseGameSpeed", "frame"), ("DecreaseGameSpeed", "frame"),
                      ("ToggleIsAutoPlaceModuleActive", "frame")]
# The game event categories, in their order; the bar has a button for each but the first.
GAME_EVENT_CATEGORIES = ["Default", "Ping", "Production", "Alliance", "Threat"]
BOTTOM_BAR_BUTTON_PLACES = {"OpenEntityDetails": (10, 12), "ToggleScuttle": (46, 12), "Ping": (10, 46),
                            "IncreaseGameSpeed": (10, 80), "DecreaseGameSpeed": (46, 80),
                            "ToggleIsAutoPlaceModuleActive": (46, 46)}


# The bottom bar's layout at 1024 x 768: the bar is 640 x 120, centred on the bottom edge, so that it
# fits a 640 x 480 screen; the action buttons stand in two columns at its left, the picture beside
# them, the action grid's two rows of five 44-pixel slots in its middle, the four game event buttons
# in a column beside the grid and its entity info lines in a column at its right.
def build_bottom_bar_layout():
    a = ArchiveText()
    a._line("size [ 640 , 120 ]")
    with a.block("userInputGridWindow"):
        a.rect("area", 150, 14, 240, 96)
        a._line("slotSize [ 44 , 44 ]")
        a._line("slotGap [ 5 , 6 ]")
        a.int("barOffsetFromTop", 36)
        a.int("barWidthModifier", 8)
        a._line("actionInProgressIconOffsetFromCenter [ -12 , -12 ]")
        a._line("autoCastIconOffsetFromCenter [ -12 , -12 ]")
        a.string("actionInProgressBrushAnimation", "ActionInProgressOverlay")
        a.string("autoCastBrushAnimation", "AutoCastEnabledOverlay")
        a.string("passiveAbilityOverlay", "ActionGrid_PassiveAbilityOverlay")
    with a.block("pictureWindow"):
        a.rect("area", 84, 30, 60, 60)
    for name, _ in BOTTOM_BAR_BUTTONS:
        x, y = BOTTOM_BAR_BUTTON_PLACES[name]
        with a.block(name[0].lower() + name[1:] + "Button"):
            a.rect("area", x, y, 32, 32)
            a.string("onBrush", "BottomBar_%sOn" % name)
            a.string("offBrush", "BottomBar_%sOff" % name)
    with a.block("entityInfoWindow"):
        a.rect("area", 430, 14, 200, 96)
        a.rect("iconArea", 0, 2, 16, 16)
        a.rect("textArea", 22, 0, 178, 20)
        rows = {"ShipHull": 0, "ShipShield": 1, "ShipAntimatter": 2, "MilitaryPlayerRanking": 0,
                "CivilianPlayerRanking": 1, "EconomyPlayerRanking": 2, "PlanetAllegiance": 3, "PlanetBonus": 4,
                "PlanetHealth": 0}
        for name in ("ShipHull", "ShipShield", "ShipAntimatter", "MilitaryPlayerRanking", "CivilianPlayerRanking",
                     "EconomyPlayerRanking", "PlanetAllegiance", "PlanetBonus", "PlanetHealth"):
            a.rect(name, 0, rows[name] * 19, 200, 20)
        for key in ("entityInfoInfoCardIcon", "planetAllegianceIcon", "planetBonusIcon", "planetHealthIcon"):
            a.string(key, "BottomBar_HullIcon")
        a.string("hullIcon", "BottomBar_HullIcon")
        a.string("shieldIcon", "BottomBar_ShieldIcon")
        a.string("antiMatterIcon", "BottomBar_AntiMatterIcon")
        for key in ("militaryPlayerRankingSmallIcon", "militaryPlayerRankingLargeIcon", "civilianPlayerRankingSmallIcon",
                    "civilianPlayerRankingLargeIcon", "economyPlayerRankingSmallIcon", "economyPlayerRankingLargeIcon"):
            a.string(key, "BottomBar_ShieldIcon")
    with a.block("gameEventCategoryButtonDef"):
        for category in GAME_EVENT_CATEGORIES:
            a.string("categoryUnderlayBrush-%s" % category, "BottomBar_GameEventCategory%s" % category)
        a.rect("achievementIconArea", 2, 2, 16, 16)
    for index, category in enumerate(GAME_EVENT_CATEGORIES[1:]):
        with a.block(category[0].lower() + category[1:] + "GameEventsButton"):
            a.rect("area", 396, 14 + 23 * index, 28, 20)
    return a


# The rename window: a 240 x 24 entry 160 pixels above the bottom centre, over the bottom bar.
def build_change_name_layout():
    a = ArchiveText()
    a._line("size [ 240 , 24 ]")
    a._line("offsetFromBottomCenter [ 0 , 160 ]")
    return a


# The scuttle panel: 220 x 28, 196 pixels above the bottom centre, its label left and its seconds right.
def build_scuttle_layout():
    a = ArchiveText()
    a._line("offsetFromBottomCenter [ 0 , 196 ]")
    a._line("size [ 220 , 28 ]")
    a.rect("labelArea", 8, 0, 160, 28)
    a.rect("timeArea", 172, 0, 44, 28)
    return a


# The top bar's layout: a 640 x 36 bar centred on the top edge, as wide as the smallest display: the
# four screen buttons at its left, then the three resources and the two slot counters, then the camera
# buttons and the escape menu's at its right; on a display that leaves more than 180 pixels beside it
# the caps hug its ends, else they sit at the display's edges.
def build_top_bar_layout():
    a = ArchiveText()
    a._line("size [ 640 , 36 ]")
    for index, name in enumerate(("creditsSummaryWindow", "metalSummaryWindow", "crystalSummaryWindow")):
        with a.block(name):
            a.rect("area", 168 + index * 96, 4, 92, 28)
            a.string("fontId", "AssetAndResourceAmount")
            a.rect("iconArea", 0, 6, 16, 16)
            a.rect("textArea", 22, 0, 70, 28)
    for name, _, left in TOP_BAR_BUTTONS:
        with a.block(name[0].lower() + name[1:] + "Button"):
            a.rect("area", left, 6, 24, 24)
            a.string("onBrush", "TopBar_%sOn" % name)
            a.string("offBrush", "TopBar_%sOff" % name)
    for index, name in enumerate(("shipSlotSummaryWindow", "capitalShipSlotSummaryWindow")):
        with a.block(name):
            a.rect("area", 456 + index * 46, 4, 44, 28)
            a.string("fontId", "AssetAndResourceAmount")
    for name, low_left, high_left in (("leftCap", 0, -120), ("rightCap", -48, 0)):
        with a.block(name):
            a.int("highResGapTolerance", 180)
            a.rect("lowResArea", low_left, 0, 48, 36)
            a.rect("highResArea", high_left, 0, 120, 36)
            a.string("lowResBrush", "TopBar_Cap")
            a.string("highResBrush", "TopBar_Cap")
            a.rect("playerIconArea", 8, 10, 16, 16)
            a.rect("playerNameArea", 12, 4, 100, 28)
            a.string("playerNameFont", "Label")
    return a


# The chat lines under the top bar: the entry on top, the lines below it; wider on tall displays and
# shorter while a full screen is open.
def build_chat_layout():
    a = ArchiveText()
    a.float("messageVisibleTime", 10.0)
    a.float("messageFadeTime", 2.0)
    a.int("textEntryHeight", 24)
    a.int("textListTopOffset", 28)
    for name, top, width, height in (("lowResFloatingAreasDef", 44, 520, 160),
                                     ("highResFloatingAreasDef", 48, 640, 220),
                                     ("embeddedAreasDef", 4, 520, 120)):
        with a.block(name):
            a.int("offsetFromTop", top)
            a._line("size [ %d , %d ]" % (width, height))
    return a


# The newest game event, one line above the bottom bar (or above an open screen's bottom edge).
def build_game_event_layout():
    a = ArchiveText()
    a.string("fontId", "NotificationUser")
    a.float("messageVisibleTime", 6.0)
    a.float("messageFadeTime", 2.0)
    for name, bottom in (("floatingAreaDef", 150), ("embeddedAreaDef", 40)):
        with a.block(name):
            a.int("offsetFromLeft", 0)
            a.int("offsetFromBottom", bottom)
            a._line("size [ 600 , 24 ]")
    return a


def quick_market_button(a, label, x, icon):
    with a.block(label):
        a.rect("area", x, 0, 92, 24)
        a.string("fontId", "ButtonLabel")
        a.int("iconOffsetFromLeft", 6)
        a.int("textOffsetFromLeft", 26)
        a.string("underlay", "Common_ButtonUnderlay")
        a.string("overlay", "")
        a.string("icon", icon)


# The quick market under the top bar's right end: a buy and a sell button for metal and for crystal,
# and under them, while pirates are on, the pirates' next target and the bounty button.
def build_quick_market_layout():
    a = ArchiveText()
    a.rect("topRightRefArea", -204, 40, 200, 88)
    a.rect("highResTopRightRefArea", -208, 40, 200, 88)
    a.rect("backdropArea", 0, 0, 200, 88)
    a.rect("noPiratesBackdropArea", 0, 0, 200, 62)
    for key in ("backdrop", "highResBackdrop", "noPiratesBackdrop", "noPiratesHighResBackdrop"):
        a.string(key, "QuickMarket_Backdrop")
    for name, top in (("metalWindow", 6), ("crystalWindow", 34)):
        with a.block(name):
            a.rect("area", 6, top, 188, 24)
            quick_market_button(a, "buyButton", 0, "QuickMarket_BuyIcon")
            quick_market_button(a, "sellButton", 96, "QuickMarket_SellIcon")
    with a.block("pirateWindow"):
        a.rect("area", 6, 62, 188, 24)
        a.rect("wantedPictureArea", 0, 0, 20, 20)
        a.rect("wantedNameArea", 24, 0, 60, 20)
        a.rect("wantedAmountIconArea", 24, 2, 16, 16)
        a.rect("wantedAmountTextArea", 44, 0, 50, 20)
        a.string("wantedAmountTextFont", "Label")
        a.rect("timeBarArea", 0, 21, 188, 3)
        with a.block("increaseBountyOnHighestEnemyButton"):
            a.rect("area", 96, 0, 92, 20)
            a.string("fontId", "ButtonLabel")
            a.int("iconOffsetFromLeft", 6)
            a.int("textOffsetFromLeft", 26)
            a.string("underlay", "Common_ButtonUnderlay")
            a.string("overlay", "")
            a.string("icon", "QuickMarket_BountyIcon")
    return a


def press_amount(a, label, small, large):
    with a.block(label):
        a.float("smallAmount", small)
        a.float("largeAmount", large)


# The NPC screen's layout, so far the amounts its buttons press, which the market and bounty keys
# and the quick market press too: one press buys or sells 100 metal or crystal (1000 with Shift),
# moves a bucket by 100 (1000) or by 5% (20%) of its price range, and raises a bounty by 100 credits
# (500).
def build_npc_screen_layout():
    a = ArchiveText()
    with a.block("pirateContentWindow"):
        with a.block("bountyWindowDef"):
            with a.block("changeBountyWindowDef"):
                press_amount(a, "changeBountyButtonPressAmount", 100.0, 500.0)
    with a.block("marketContentWindow"):
        with a.block("sharedResourceWindowDef"):
            press_amount(a, "bucketQuantityButtonPressAmount", 100.0, 1000.0)
            press_amount(a, "bucketPriceButtonPressAmount", 0.05, 0.2)
            press_amount(a, "buyButtonPressAmount", 100.0, 1000.0)
            press_amount(a, "sellButtonPressAmount", 100.0, 1000.0)
    return a


# The loading screen's keys that name brushes (its race characters come from the race files).
LOAD_SCREEN_BRUSH_KEYS = {"barBackdrop", "barOverlay", "barProgress", "tipBackdrop", "tipOverlay", "pictureBackdrop",
                          "pictureOverlay", "pictureBrush", "exclusivePictureBrush"}
HUD_LAYOUT_BRUSH_KEYS = {"onBrush", "offBrush", "passiveAbilityOverlay", "lowResBrush", "highResBrush", "backdrop",
                         "highResBackdrop", "noPiratesBackdrop", "noPiratesHighResBackdrop", "underlay", "overlay", "icon",
                         "entityInfoInfoCardIcon", "planetAllegianceIcon", "planetBonusIcon", "planetHealthIcon",
                         "hullIcon", "shieldIcon", "antiMatterIcon", "militaryPlayerRankingSmallIcon",
                         "militaryPlayerRankingLargeIcon", "civilianPlayerRankingSmallIcon",
                         "civilianPlayerRankingLargeIcon", "economyPlayerRankingSmallIcon",
                         "economyPlayerRankingLargeIcon", "hudIconUnderlay", "mainViewIconUnderlayOther",
                         "mainViewIconUnderlayStar", "mainViewIconUnderlayStarBase", "hudIconUnderlayWithAntiMatter",
                         "hudIconUnderlayWithoutAntiMatter", "hudIconUnderlayNoBars", "mainViewIconUnderlayPlanet",
                         "solarSystemIconPlanet", "solarSystemIconCapitalShip", "solarSystemIconFrigate"} | {
                             key for key, _ in HUD_ICON_OVERLAY_KEYS} | {"nextResearchValueIcon"}


def to_bytes(archive):
    return b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in archive.lines).encode("utf-8")


def build_manifest():
    a = ArchiveText()
    a.int("brushFileCount", 8)
    a.string("brushFile", "Common.brushes")
    a.string("brushFile", "HUD.brushes")
    a.string("brushFile", "FrontEnd.brushes")
    a.string("brushFile", EscapeMenuLayouts.GAME_OVER_BRUSH_FILE)
    a.string("brushFile", LoadScreenLayouts.BRUSH_FILE)
    a.string("brushFile", MainViewLayouts.BRUSH_FILE)
    a.string("brushFile", AchievementIcons.BRUSH_FILE)
    a.string("brushFile", EntityCardIcons.BRUSH_FILE)
    return a


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    arguments = parser.parse_args()

    atlas = Atlas()
    brushes = build_brushes(atlas)
    brush_archive = ArchiveText()
    brushes.write(brush_archive)
    layout = build_common_layout()
    front_end_atlas = Atlas(FrontEndLayouts.ATLAS_SIZE)
    front_end_brushes = Brushes(front_end_atlas, FrontEndLayouts.TEXTURE_NAME)
    FrontEndLayouts.build_brushes(front_end_brushes, front_end_atlas, draw_panel, PANEL)
    front_end_brush_archive = ArchiveText()
    front_end_brushes.write(front_end_brush_archive)
    front_end_layouts = FrontEndLayouts.build_layouts()
    front_end_layouts.update(EscapeMenuLayouts.build_layouts())
    front_end_layouts.update(OptionsLayouts.build_layouts())

    game_over_atlas = Atlas(EscapeMenuLayouts.GAME_OVER_ATLAS_SIZE)
    game_over_brushes = Brushes(game_over_atlas, EscapeMenuLayouts.GAME_OVER_TEXTURE_NAME, only_on_demand=True)
    EscapeMenuLayouts.build_game_over_brushes(game_over_brushes, game_over_atlas)
    game_over_brush_archive = ArchiveText()
    game_over_brushes.write(game_over_brush_archive)

    load_screen_atlas = Atlas(LoadScreenLayouts.ATLAS_SIZE)
    load_screen_brushes = Brushes(load_screen_atlas, LoadScreenLayouts.TEXTURE_NAME, only_on_demand=True)
    LoadScreenLayouts.build_brushes(load_screen_brushes, load_screen_atlas, draw_panel)
    load_screen_brush_archive = ArchiveText()
    load_screen_brushes.write(load_screen_brush_archive)
    load_screen_layout = LoadScreenLayouts.build_layout()
    for line in load_screen_layout.lines:
        parts = line.strip().split(" ", 1)
        named = parts[1].strip('"') if len(parts) == 2 and parts[1].startswith('"') else ""
        if parts[0] in LOAD_SCREEN_BRUSH_KEYS and named and named not in load_screen_brushes.names:
            sys.exit("the loading screen names a brush that its brush file lacks: %s" % named)

    achievement_atlas = Atlas(AchievementIcons.ATLAS_SIZE)
    achievement_brushes = Brushes(achievement_atlas, AchievementIcons.TEXTURE_NAME)
    AchievementIcons.build_brushes(achievement_brushes, achievement_atlas)
    achievement_brush_archive = ArchiveText()
    achievement_brushes.write(achievement_brush_archive)
    entity_card_atlas = Atlas(EntityCardIcons.ATLAS_SIZE)
    entity_card_brushes = Brushes(entity_card_atlas, EntityCardIcons.TEXTURE_NAME)
    EntityCardIcons.build_brushes(entity_card_brushes, entity_card_atlas, ROOT)
    for kind, corner in EntityCardIcons.build_overlay_strips(entity_card_atlas).items():
        ANIMATION_STRIPS[kind] = corner
        ANIMATION_LOOKS[kind] = (EntityCardIcons.TEXTURE_NAME, EntityCardIcons.OVERLAY_SIZE)
    EntityCardIcons.build_squad_action_brushes(entity_card_brushes, entity_card_atlas, ROOT)
    # Every card picture and squad action picture an entity definition names is a brush.
    named = [name for name, _ in EntityCardIcons.entity_icons(ROOT) + EntityCardIcons.squad_action_icons(ROOT) +
             EntityCardIcons.entity_icon_aliases(ROOT)]
    missing = sorted(set(name for name in named if name not in entity_card_brushes.names))
    if missing:
        sys.exit("the entity definitions name pictures that no brush file has: %s" % ", ".join(missing))
    entity_card_brush_archive = ArchiveText()
    entity_card_brushes.write(entity_card_brush_archive)

    all_brushes = set(brushes.names) | set(front_end_brushes.names) | set(achievement_brushes.names)
    for name, archive in [("Common", layout)] + list(front_end_layouts.items()):
        named = set()
        for line in archive.lines:
            parts = line.strip().split(" ", 1)
            if parts[0] in LAYOUT_BRUSH_KEYS and len(parts) == 2:
                named.add(parts[1].strip('"'))
        missing = sorted(brush for brush in named if brush and brush not in all_brushes)
        if missing:
            sys.exit("the layout %s names brushes that no brush file has: %s" % (name, ", ".join(missing)))
    main_view_atlas = Atlas(MainViewLayouts.ATLAS_SIZE)
    main_view_brushes = Brushes(main_view_atlas, MainViewLayouts.TEXTURE_NAME)
    pip_cloud_layout = MainViewLayouts.build(main_view_atlas, main_view_brushes, draw_icon)
    main_view_brush_archive = ArchiveText()
    main_view_brushes.write(main_view_brush_archive)
    hud_atlas, hud_brushes, hud_names, card_atlas, top_bar_atlas = build_hud_skin()
    hud_layouts = {"BottomBar": build_bottom_bar_layout(), "TopBar": build_top_bar_layout(),
                   "ChatWindow": build_chat_layout(), "GameEventWindow": build_game_event_layout(),
                   "QuickMarket": build_quick_market_layout(), "NPCScreen": build_npc_screen_layout(),
                   "ChangeNameWindow": build_change_name_layout(), "ScuttleWindow": build_scuttle_layout(),
                   "HUDIcon": build_hud_icon_layout(), "MainViewOverlays": build_main_view_overlays_layout(),
                   "InfoCard": build_info_card_layout()}
    for name, archive in hud_layouts.items():
        for line in archive.lines:
            parts = line.strip().split(" ", 1)
            if parts[0] in HUD_LAYOUT_BRUSH_KEYS and len(parts) == 2:
                named = parts[1].strip('"')
                if (named and named not in hud_names and named not in brushes.names and
                        named not in main_view_brushes.names):
                    sys.exit("the layout %s names a brush that no brush file has: %s" % (name, named))

    outputs = {
        os.path.join(ROOT, "DataSource", "Textures", TEXTURE_NAME): atlas.png(),
        os.path.join(ROOT, "DataSource", "brush.manifest"): to_bytes(build_manifest()),
        os.path.join(ROOT, "DataSource", "Window", "Common.brushes"): to_bytes(brush_archive),
        os.path.join(ROOT, "DataSource", "Window", "Common.window"): to_bytes(layout),
        os.path.join(ROOT, "DataSource", "Window", "colors.color"): to_bytes(build_colour_table()),
        os.path.join(ROOT, "DataSource", "Textures", HUD_TEXTURE_NAME): hud_atlas.png(),
        os.path.join(ROOT, "DataSource", "Textures", INFO_CARD_TEXTURE_NAME): card_atlas.png(),
        os.path.join(ROOT, "DataSource", "Textures", TOP_BAR_TEXTURE_NAME): top_bar_atlas.png(),
        os.path.join(ROOT, "DataSource", "Window", "HUD.brushes"): to_bytes(hud_brushes),
        os.path.join(ROOT, "DataSource", "Window", "BrushAnimation.brushanimations"): to_bytes(build_brush_animations()),
        os.path.join(ROOT, "DataSource", "Textures", FrontEndLayouts.TEXTURE_NAME): front_end_atlas.png(),
        os.path.join(ROOT, "DataSource", "Window", "FrontEnd.brushes"): to_bytes(front_end_brush_archive),
        os.path.join(ROOT, "DataSource", "Textures", EscapeMenuLayouts.GAME_OVER_TEXTURE_NAME): game_over_atlas.png(),
        os.path.join(ROOT, "DataSource", "Window", EscapeMenuLayouts.GAME_OVER_BRUSH_FILE):
            to_bytes(game_over_brush_archive),
        os.path.join(ROOT, "DataSource", "Textures", LoadScreenLayouts.TEXTURE_NAME): load_screen_atlas.png(),
        os.path.join(ROOT, "DataSource", "Window", LoadScreenLayouts.BRUSH_FILE): to_bytes(load_screen_brush_archive),
        os.path.join(ROOT, "DataSource", "Window", "LoadScreen.window"): to_bytes(load_screen_layout),
        os.path.join(ROOT, "DataSource", "Textures", MainViewLayouts.TEXTURE_NAME): main_view_atlas.png(),
        os.path.join(ROOT, "DataSource", "Window", MainViewLayouts.BRUSH_FILE): to_bytes(main_view_brush_archive),
        os.path.join(ROOT, "DataSource", "Window", MainViewLayouts.PIP_CLOUD_FILE): to_bytes(pip_cloud_layout),
        os.path.join(ROOT, "DataSource", "Textures", AchievementIcons.TEXTURE_NAME): achievement_atlas.png(),
        os.path.join(ROOT, "DataSource", "Window", AchievementIcons.BRUSH_FILE): to_bytes(achievement_brush_archive),
        os.path.join(ROOT, "DataSource", "Textures", EntityCardIcons.TEXTURE_NAME): entity_card_atlas.png(),
        os.path.join(ROOT, "DataSource", "Window", EntityCardIcons.BRUSH_FILE): to_bytes(entity_card_brush_archive),
    }
    for name, archive in hud_layouts.items():
        outputs[os.path.join(ROOT, "DataSource", "Window", name + ".window")] = to_bytes(archive)
    for name, archive in front_end_layouts.items():
        outputs[os.path.join(ROOT, "DataSource", "Window", name + ".window")] = to_bytes(archive)
    faults = []
    for path, data in outputs.items():
        if arguments.check:
            if not os.path.isfile(path):
                faults.append("missing: " + path)
                continue
            with open(path, "rb") as existing:
                if existing.read() != data:
                    faults.append("differs from its generator: " + path)
            continue
        with open(path, "wb") as output:
            output.write(data)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit("run %s to write the window data again" % os.path.relpath(__file__, ROOT))
    print("%d window data files %s" % (len(outputs), "match their generator" if arguments.check else "written"))


if __name__ == "__main__":
    main()
