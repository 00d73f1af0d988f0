#!/usr/bin/env python3
"""Writes the mouse cursor's pictures as 32 by 32 TGA files, one per line of the cursor table.

Run from the repository root (Python 3, standard library only):

    python3 Tools/CursorGenerator/GenerateCursors.py

Reads Tools/CursorGenerator/CursorTable.txt and writes DataSource/Textures/<name>.tga for every
line; the files are committed. The output depends only on the table, so running it again on an
unchanged table rewrites identical files. --table and --out choose other paths; --check writes
nothing and fails when a file differs from what the table makes, is missing, or has no line.

Table lines (blank lines and text after '#' are ignored):

    <name> <pointer> <badge> <colour>

  pointer  arrow       the plain pointer, its tip at pixel (10, 5)
           small       a smaller pointer, its tip at pixel (8, 1), leaving room for the badge
  badge    none        nothing beside the pointer
           crosshair   a ring with four ticks (attack)
           chevrons    two chevrons pointing up and right (move)
           star        a four-pointed star (ability)
           block       a square with a notch, seen from above (a planet module)
           flag        a pennant on a pole (rally point)
           rings       two rings, one inside the other (ping)
           ringcross   rings around a crosshair (asking allies to attack)
           shield      a shield (asking allies to defend)
           lens        a magnifying glass (focus)
           forbidden   a ring crossed by a slash (invalid action)
  colour   RRGGBB in hexadecimal: the badge's colour (the pointer's body for "none")

Every shape has a dark outline one pixel wide so that it reads on bright and dark space alike; the
outline is dark grey, never black, because the game makes opaque black clear. The pointer's tip is
the cursor's hot spot, which the game keeps beside the file names.
"""
import argparse
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from GeneratedFiles import write_or_check  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))

SIZE = 32
# Samples per pixel along each axis.
SAMPLES = 4
OUTLINE = (0x20, 0x20, 0x20)
POINTER_BODY = (0xF0, 0xF0, 0xF0)


def inside_polygon(x, y, points):
    inside = False
    count = len(points)
    for i in range(count):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % count]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def distance_to_segment(x, y, x0, y0, x1, y1):
    dx = x1 - x0
    dy = y1 - y0
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length))
    return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy))


# Each shape is a test (x, y) -> bool in pixel coordinates.
def polygon(points):
    return lambda x, y: inside_polygon(x, y, points)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def segment(x0, y0, x1, y1, width):
    return lambda x, y: distance_to_segment(x, y, x0, y0, x1, y1) <= width / 2


def rectangle(left, top, right, bottom):
    return lambda x, y: left <= x <= right and top <= y <= bottom


def pointer_shapes(kind):
    if kind == 'arrow':
        tip_x, tip_y, scale = 10, 5, 1.0
    elif kind == 'small':
        tip_x, tip_y, scale = 8, 1, 0.8
    else:
        raise ValueError('unknown pointer %r' % kind)
    outline = [(0, 0), (0, 17), (4, 13), (7, 20), (10, 19), (7, 12), (12, 12)]
    return [polygon([(tip_x + 0.5 + px * scale, tip_y + 0.5 + py * scale) for px, py in outline])]


def badge_shapes(kind):
    cx, cy = 22.5, 22.5
    if kind == 'none':
        return []
    if kind == 'crosshair':
        return [ring(cx, cy, 6, 2), segment(cx, cy - 9, cx, cy - 4, 2), segment(cx, cy + 4, cx, cy + 9, 2),
                segment(cx - 9, cy, cx - 4, cy, 2), segment(cx + 4, cy, cx + 9, cy, 2)]
    if kind == 'chevrons':
        return [segment(cx - 6, cy + 1, cx, cy - 5, 2.5), segment(cx, cy - 5, cx + 6, cy + 1, 2.5),
                segment(cx - 6, cy + 7, cx, cy + 1, 2.5), segment(cx, cy + 1, cx + 6, cy + 7, 2.5)]
    if kind == 'star':
        return [polygon([(cx, cy - 8), (cx + 2.5, cy - 2.5), (cx + 8, cy), (cx + 2.5, cy + 2.5), (cx, cy + 8),
                         (cx - 2.5, cy + 2.5), (cx - 8, cy), (cx - 2.5, cy - 2.5)])]
    if kind == 'block':
        body = rectangle(cx - 6, cy - 6, cx + 6, cy + 6)
        notch = rectangle(cx - 2, cy - 2, cx + 2, cy + 2)
        return [lambda x, y: body(x, y) and not notch(x, y)]
    if kind == 'flag':
        return [segment(cx - 5, cy - 8, cx - 5, cy + 8, 2),
                polygon([(cx - 4, cy - 8), (cx + 7, cy - 4.5), (cx - 4, cy - 1)])]
    if kind == 'rings':
        return [ring(cx, cy, 7.5, 1.5), ring(cx, cy, 3.5, 1.5), disc(cx, cy, 1)]
    if kind == 'ringcross':
        return [ring(cx, cy, 8, 1.5), segment(cx, cy - 5, cx, cy + 5, 1.5), segment(cx - 5, cy, cx + 5, cy, 1.5)]
    if kind == 'shield':
        return [polygon([(cx - 7, cy - 7), (cx + 7, cy - 7), (cx + 7, cy), (cx, cy + 8), (cx - 7, cy)])]
    if kind == 'lens':
        return [ring(cx - 1.5, cy - 1.5, 5, 2.5), segment(cx + 2, cy + 2, cx + 6.5, cy + 6.5, 3)]
    if kind == 'forbidden':
        return [ring(cx, cy, 7, 2.5), segment(cx - 5, cy + 5, cx + 5, cy - 5, 2.5)]
    raise ValueError('unknown badge %r' % kind)


def coverage(shapes):
    """The fraction of each pixel's samples that fall in any of the shapes, row by row."""
    cover = [[0.0] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    if any(shape(px, py) for shape in shapes):
                        hits += 1
            cover[y][x] = hits / float(SAMPLES * SAMPLES)
    return cover


def dilate(cover):
    """Each pixel takes the most covered of itself and its eight neighbours."""
    grown = [[0.0] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            best = 0.0
            for ny in range(max(0, y - 1), min(SIZE, y + 2)):
                for nx in range(max(0, x - 1), min(SIZE, x + 2)):
                    best = max(best, cover[ny][nx])
            grown[y][x] = best
    return grown


def over(top, top_alpha, bottom, bottom_alpha):
    """Porter-Duff 'over' of two premultiplied-free colours."""
    alpha = top_alpha + bottom_alpha * (1.0 - top_alpha)
    if alpha <= 0.0:
        return (0.0, 0.0, 0.0), 0.0
    colour = tuple((t * top_alpha + b * bottom_alpha * (1.0 - top_alpha)) / alpha for t, b in zip(top, bottom))
    return colour, alpha


def layer(pixels, shapes, colour):
    """Paints the shapes with their dark outline over the picture."""
    cover = coverage(shapes)
    edge = dilate(cover)
    for y in range(SIZE):
        for x in range(SIZE):
            colour_below, alpha_below = pixels[y][x]
            colour_below, alpha_below = over(OUTLINE, edge[y][x], colour_below, alpha_below)
            pixels[y][x] = over(colour, cover[y][x], colour_below, alpha_below)


def parse_colour(text):
    if len(text) != 6:
        raise ValueError('a colour is RRGGBB: %r' % text)
    try:
        value = int(text, 16)
    except ValueError:
        raise ValueError('a colour is RRGGBB: %r' % text)
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


def build_cursor(pointer, badge, colour):
    pixels = [[((0.0, 0.0, 0.0), 0.0)] * SIZE for _ in range(SIZE)]
    badge_parts = badge_shapes(badge)
    layer(pixels, pointer_shapes(pointer), POINTER_BODY if badge_parts else colour)
    if badge_parts:
        layer(pixels, badge_parts, colour)
    # 32-bit true colour, top row first (descriptor: 8 alpha bits, top-left origin).
    header = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 0x28)
    body = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            (red, green, blue), alpha = pixels[y][x]
            a = int(round(alpha * 255))
            if a == 0:
                body += bytes((0, 0, 0, 0))
            else:
                body += bytes((int(round(blue)), int(round(green)), int(round(red)), a))
    return header + bytes(body)


def read_table(path):
    lines = []
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            fields = line.split('#', 1)[0].split()
            if not fields:
                continue
            if len(fields) != 4:
                sys.exit('%s:%d: expected <name> <pointer> <badge> <colour>' % (path, number))
            lines.append((number, fields[0], fields[1], fields[2], fields[3]))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--table', default=os.path.join(HERE, 'CursorTable.txt'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'DataSource', 'Textures'))
    parser.add_argument('--check', action='store_true', help='compare with the files instead of writing them')
    arguments = parser.parse_args()

    def build(name, pointer, badge, colour_text):
        return build_cursor(pointer, badge, parse_colour(colour_text))

    write_or_check(arguments, read_table(arguments.table), build, '.tga', ('cursor', 'cursors'), __file__)


if __name__ == '__main__':
    main()
