#!/usr/bin/env python3
"""Writes the players' theme pictures (emblems) and portraits as PNG textures.

Run from the repository root (Python 3, standard library only):

    python3 Tools/PlayerLookGenerator/GeneratePlayerLooks.py

Reads the theme and picture group files that DataSource/playerThemes.manifest and
DataSource/playerPictures.manifest list (DataSource/Window/*.playerThemeGroup, *.playerPictureGroup)
and writes, for every kind of brush a group names, the texture the group cuts its brushes from
(DataSource/Textures/PlayerTheme_<group>_<kind>.png, PlayerPicture_<group>_<kind>.png): a grid of
one cell per theme or picture, laid out as the group file says. The files are committed. --check
writes nothing and fails when a file differs from what the groups make, is missing, or is no
group's.

Theme pictures are white on clear and are tinted in the player's colour when drawn:
  Icon         the emblem with a dark rim (the player's mark on the HUD)
  IconOverlay  the emblem with a wide dark rim, filling its cell (the owner's mark on HUD icons)
  Picture      the emblem on a shield, the shield's body half grey so that it tints darker
  PlanetIcon   the emblem alone, small (the theme buttons, owned planets)
The emblem is a plain geometric figure: theme i of a group draws figure (i + the group's offset)
modulo the figure count, with a centre mark on every second pass through the figures, so the
themes of one group all differ. Portraits are a bust in front of a dark backdrop, in the group's
colour, the head gear varying with the index. Every shape is filled in whole pixels, by spans,
so the output depends on nothing but the group files.
"""
import argparse
import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "DataSource")

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
RIM = (40, 40, 46, 255)
SHIELD_BODY = (128, 128, 128, 255)


class Canvas:
    """An RGBA picture, rows top to bottom."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.rows = [bytearray(width * 4) for _ in range(height)]

    def fill_spans(self, y, spans, colour):
        if y < 0 or y >= self.height:
            return
        row = self.rows[y]
        pixel = bytes(colour)
        for x0, x1 in spans:
            x0 = max(0, x0)
            x1 = min(self.width, x1)
            if x1 > x0:
                row[x0 * 4:x1 * 4] = pixel * (x1 - x0)

    def png(self):
        """An 8-bit RGBA PNG, rows unfiltered, compressed at a fixed level (the same bytes every run)."""
        data = b"".join(b"\x00" + bytes(row) for row in self.rows)

        def chunk(kind, payload):
            return (struct.pack(">I", len(payload)) + kind + payload +
                    struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) +
                chunk(b"IEND", b""))


# A shape is a function of a pixel row's centre (in the shape's unit square, -1 ... 1 downwards) that
# gives the covered ranges of that row as sorted (x0, x1) pairs in the same units.

def polygon(points):
    def spans(y):
        crossings = []
        count = len(points)
        for i in range(count):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % count]
            if (ya <= y < yb) or (yb <= y < ya):
                crossings.append(xa + (y - ya) * (xb - xa) / (yb - ya))
        crossings.sort()
        return [(crossings[i], crossings[i + 1]) for i in range(0, len(crossings) - 1, 2)]
    return spans


def disc(cx, cy, radius):
    def spans(y):
        dy = y - cy
        if abs(dy) >= radius:
            return []
        half = math.sqrt(radius * radius - dy * dy)
        return [(cx - half, cx + half)]
    return spans


def union(*shapes):
    def spans(y):
        ranges = sorted(r for shape in shapes for r in shape(y))
        merged = []
        for x0, x1 in ranges:
            if merged and x0 <= merged[-1][1]:
                merged[-1] = (merged[-1][0], max(merged[-1][1], x1))
            else:
                merged.append((x0, x1))
        return merged
    return spans


def minus(shape, hole):
    def spans(y):
        result = []
        cuts = hole(y)
        for x0, x1 in shape(y):
            pieces = [(x0, x1)]
            for c0, c1 in cuts:
                next_pieces = []
                for p0, p1 in pieces:
                    if c1 <= p0 or c0 >= p1:
                        next_pieces.append((p0, p1))
                        continue
                    if c0 > p0:
                        next_pieces.append((p0, c0))
                    if c1 < p1:
                        next_pieces.append((c1, p1))
                pieces = next_pieces
            result.extend(pieces)
        return result
    return spans


def regular(corners, radius, turn=0.0):
    return polygon([(radius * math.sin(turn + 2 * math.pi * k / corners),
                     -radius * math.cos(turn + 2 * math.pi * k / corners)) for k in range(corners)])


def star(points, outer, inner):
    corners = []
    for k in range(points * 2):
        radius = outer if k % 2 == 0 else inner
        angle = math.pi * k / points
        corners.append((radius * math.sin(angle), -radius * math.cos(angle)))
    return polygon(corners)


def bar(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def scaled(shape, factor):
    def spans(y):
        return [(x0 * factor, x1 * factor) for x0, x1 in shape(y / factor)]
    return spans


# The emblems, each filling most of the unit square.
FIGURES = [
    disc(0, 0, 0.85),
    polygon([(0, -0.9), (0.85, 0.7), (-0.85, 0.7)]),
    regular(4, 0.92),
    bar(-0.72, -0.72, 0.72, 0.72),
    star(5, 0.95, 0.42),
    union(bar(-0.28, -0.9, 0.28, 0.9), bar(-0.9, -0.28, 0.9, 0.28)),
    regular(6, 0.9),
    union(polygon([(-0.85, -0.1), (0, -0.85), (0.85, -0.1), (0.85, 0.25), (0, -0.5), (-0.85, 0.25)]),
          polygon([(-0.85, 0.45), (0, -0.3), (0.85, 0.45), (0.85, 0.8), (0, 0.05), (-0.85, 0.8)])),
    union(minus(disc(0, 0, 0.9), disc(0, 0, 0.62)), disc(0, 0, 0.3)),
    minus(disc(0, 0, 0.88), disc(0.38, -0.18, 0.7)),
    polygon([(0, -0.92), (0.7, 0.1), (0, 0.92), (-0.7, 0.1)]),
    union(polygon([(-0.9, -0.62), (-0.62, -0.9), (0.9, 0.62), (0.62, 0.9)]),
          polygon([(0.62, -0.9), (0.9, -0.62), (-0.62, 0.9), (-0.9, 0.62)])),
    star(4, 0.95, 0.3),
    regular(8, 0.88, math.pi / 8),
]
CENTRE_MARK = disc(0, 0, 0.2)
SHIELD = polygon([(-0.82, -0.86), (0.82, -0.86), (0.82, 0.1), (0, 0.92), (-0.82, 0.1)])


def paint(canvas, shape, box, colour):
    """Fills shape, scaled from its unit square to box = (left, top, size), in whole pixels."""
    left, top, size = box
    half = size / 2.0
    for py in range(size):
        y = (py + 0.5 - half) / half
        spans = [(left + int(round(x0 * half + half)), left + int(round(x1 * half + half))) for x0, x1 in shape(y)]
        canvas.fill_spans(top + py, spans, colour)


def group_offset(name):
    """A small number of the group's name, the same on every machine."""
    return sum(ord(c) for c in name) % len(FIGURES)


def emblem(name, index):
    figure = FIGURES[(index + group_offset(name)) % len(FIGURES)]
    marked = (index // len(FIGURES)) % 2 == 1 or (index + group_offset(name)) % 3 == 2
    return figure, marked


def draw_theme(canvas, kind, name, index, box):
    figure, marked = emblem(name, index)
    left, top, size = box
    if kind == "Icon":
        paint(canvas, scaled(figure, 0.8), box, RIM)
        paint(canvas, scaled(figure, 0.68), box, WHITE)
        if marked:
            paint(canvas, scaled(CENTRE_MARK, 0.8), box, RIM)
    elif kind == "IconOverlay":
        paint(canvas, scaled(figure, 0.96), box, RIM)
        paint(canvas, scaled(figure, 0.8), box, WHITE)
    elif kind == "Picture":
        paint(canvas, SHIELD, box, RIM)
        paint(canvas, scaled(SHIELD, 0.92), box, SHIELD_BODY)
        inner = (left + size // 5, top + size // 6, size * 3 // 5)
        paint(canvas, figure, inner, WHITE)
        if marked:
            paint(canvas, CENTRE_MARK, inner, RIM)
    else:
        paint(canvas, scaled(figure, 0.9), box, RIM)
        paint(canvas, scaled(figure, 0.75), box, WHITE)


# The portrait groups' colours: the backdrop and the figure.
PORTRAIT_COLOURS = {
    "DefaultPictures": ((26, 30, 40), (170, 176, 190)),
    "HaldenPictures": ((16, 26, 48), (110, 160, 230)),
    "SorrPictures": ((16, 38, 28), (120, 210, 150)),
    "MarauderPictures": ((44, 18, 18), (220, 110, 90)),
    "Militia": ((36, 30, 20), (190, 160, 110)),
    "Raiders": ((44, 28, 12), (235, 150, 60)),
}
HEAD_GEAR = [
    None,
    polygon([(-0.34, -0.5), (0, -0.95), (0.34, -0.5)]),
    bar(-0.36, -0.78, 0.36, -0.62),
    union(polygon([(-0.3, -0.6), (-0.48, -0.95), (-0.18, -0.66)]), polygon([(0.3, -0.6), (0.48, -0.95), (0.18, -0.66)])),
    disc(0, -0.86, 0.12),
]


def shade(colour, factor):
    return tuple(min(255, int(c * factor)) for c in colour) + (255,)


def draw_portrait(canvas, name, index, box):
    backdrop, figure = PORTRAIT_COLOURS.get(name, PORTRAIT_COLOURS["DefaultPictures"])
    left, top, size = box
    for py in range(size):
        canvas.fill_spans(top + py, [(left, left + size)], shade(backdrop, 0.7 + 0.6 * py / size))
    tone = 0.75 + 0.25 * ((index * 7) % 5) / 4.0
    body = union(disc(0, 1.25, 0.9), disc(0, -0.38, 0.36 + 0.02 * (index % 3)))
    paint(canvas, scaled(body, 1.04), box, shade(backdrop, 0.4))
    paint(canvas, body, box, shade(figure, tone))
    gear = HEAD_GEAR[index % len(HEAD_GEAR)]
    if gear is not None:
        paint(canvas, gear, box, shade(figure, tone * 1.25))
    paint(canvas, bar(-0.2, -0.44, 0.2, -0.36), box, shade(backdrop, 0.5))


def read_text_archive(path):
    """The (key, value) pairs of a text archive in file order; blocks open with a bare key."""
    with open(path, encoding="utf-8-sig") as file:
        lines = file.read().splitlines()
    if not lines or lines[0].strip() != "TXT":
        raise ValueError("%s is not a text archive" % path)
    pairs = []
    for line in lines[1:]:
        parts = line.strip().split(None, 1)
        if parts:
            pairs.append((parts[0], parts[1].strip('"') if len(parts) > 1 else None))
    return pairs


def read_group(path, count_key):
    """(count, [(kind, layout)]) of a group file; layout holds the texture name and grid."""
    count = 0
    kinds = []
    for key, value in read_text_archive(path):
        if key == count_key:
            count = int(value)
        elif value is None:
            kinds.append((key, {}))
        elif kinds:
            kinds[-1][1][key] = value if key == "textureName" else int(value)
    return count, kinds


def power_of_two(value):
    size = 1
    while size < value:
        size *= 2
    return size


def build_textures(manifest, count_key, draw):
    """{file name: PNG bytes} for every kind of every group the manifest lists."""
    files = {}
    for key, value in read_text_archive(os.path.join(DATA, manifest)):
        if key != "fileName":
            continue
        name = os.path.splitext(value)[0]
        count, kinds = read_group(os.path.join(DATA, "Window", value), count_key)
        for kind, layout in kinds:
            columns = max(1, layout["columnCount"])
            rows = (count + columns - 1) // columns
            width = power_of_two(layout["left"] + layout["stepX"] * (min(count, columns) - 1) + layout["width"])
            height = power_of_two(layout["top"] + layout["stepY"] * (rows - 1) + layout["height"])
            canvas = Canvas(width, height)
            for index in range(count):
                box = (layout["left"] + layout["stepX"] * (index % columns),
                       layout["top"] + layout["stepY"] * (index // columns), layout["width"])
                draw(canvas, kind, name, index, box)
            files[layout["textureName"]] = canvas.png()
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a file is not current")
    parser.add_argument("--out", default=os.path.join(DATA, "Textures"))
    arguments = parser.parse_args()
    files = build_textures("playerThemes.manifest", "themeCount", draw_theme)
    files.update(build_textures("playerPictures.manifest", "pictureCount",
                                lambda canvas, kind, name, index, box: draw_portrait(canvas, name, index, box)))
    faults = []
    for file_name, data in sorted(files.items()):
        path = os.path.join(arguments.out, file_name)
        if not arguments.check:
            with open(path, "wb") as output:
                output.write(data)
            continue
        if not os.path.isfile(path):
            faults.append("missing: " + path)
        else:
            with open(path, "rb") as existing:
                if existing.read() != data:
                    faults.append("differs from its group: " + path)
    if arguments.check:
        for file_name in sorted(os.listdir(arguments.out)):
            if file_name.startswith(("PlayerTheme_", "PlayerPicture_")) and file_name not in files:
                faults.append("no group's: " + os.path.join(arguments.out, file_name))
        for fault in faults:
            print(fault)
        if faults:
            sys.exit("run %s to write the player looks again" % os.path.relpath(os.path.abspath(__file__), ROOT))
        print("%d player look textures match their groups" % len(files))
        return
    print("%d player look textures written to %s" % (len(files), arguments.out))


if __name__ == "__main__":
    main()
