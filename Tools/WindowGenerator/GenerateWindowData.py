#!/usr/bin/env python3
"""Writes the window toolkit's data: the interface skin texture (DataSource/Textures/WindowSkin.png),
the brush manifest (DataSource/brush.manifest), the common brushes (DataSource/Window/Common.brushes)
and the common layout (DataSource/Window/Common.window) that gives the standard controls their look;
and the front end's: its skin with the logos (DataSource/Textures/FrontEndSkin.png), its brushes
(DataSource/Window/FrontEnd.brushes) and the screens' layouts (FrontEndLayouts.py).

One look throughout: dark navy panels with a steel-blue rim; the rim turns light blue under the
cursor, cyan when focused, dark when pressed and grey when disabled. Every picture is drawn at the
size the 1024 x 768 screen shows it, with margins wide enough to read there and at larger sizes.

With --check nothing is written: the committed files must be exactly what this script makes, and
every brush that a layout names must be one of the brushes written.

Run from anywhere: python3 Tools/WindowGenerator/GenerateWindowData.py [--check]"""

import argparse
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "Tools", "DataGen"))

from ArchiveText import ArchiveText  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import FrontEndLayouts  # noqa: E402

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

    def __init__(self, atlas, texture_name=TEXTURE_NAME):
        self.atlas = atlas
        self.texture_name = texture_name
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
        archive.bool("onlyLoadOnDemand", False)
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
                     "buttonsBackdropDetail", "contentBackdrop", "tabButtonIcon"}


def to_bytes(archive):
    return b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in archive.lines).encode("utf-8")


def build_manifest():
    a = ArchiveText()
    a.int("brushFileCount", 2)
    a.string("brushFile", "Common.brushes")
    a.string("brushFile", "FrontEnd.brushes")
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

    all_brushes = set(brushes.names) | set(front_end_brushes.names)
    for name, archive in [("Common", layout)] + list(front_end_layouts.items()):
        named = set()
        for line in archive.lines:
            parts = line.strip().split(" ", 1)
            if parts[0] in LAYOUT_BRUSH_KEYS and len(parts) == 2:
                named.add(parts[1].strip('"'))
        missing = sorted(brush for brush in named if brush and brush not in all_brushes)
        if missing:
            sys.exit("the layout %s names brushes that no brush file has: %s" % (name, ", ".join(missing)))

    outputs = {
        os.path.join(ROOT, "DataSource", "Textures", TEXTURE_NAME): atlas.png(),
        os.path.join(ROOT, "DataSource", "brush.manifest"): to_bytes(build_manifest()),
        os.path.join(ROOT, "DataSource", "Window", "Common.brushes"): to_bytes(brush_archive),
        os.path.join(ROOT, "DataSource", "Window", "Common.window"): to_bytes(layout),
        os.path.join(ROOT, "DataSource", "Textures", FrontEndLayouts.TEXTURE_NAME): front_end_atlas.png(),
        os.path.join(ROOT, "DataSource", "Window", "FrontEnd.brushes"): to_bytes(front_end_brush_archive),
    }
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
