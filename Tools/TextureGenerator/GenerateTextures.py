#!/usr/bin/env python3
"""Writes the game's own procedural textures as DDS files, one per line of the texture table.

Run from the repository root (Python 3, standard library only):

    python3 Tools/TextureGenerator/GenerateTextures.py

Reads Tools/TextureGenerator/TextureTable.txt and writes DataSource/Textures/<name>.dds for every
line; the files are committed. The output depends only on the table (the noise is a hash of the
texel and the line's seed, never a random generator), so running it again on an unchanged table
rewrites identical files. --table and --out choose other paths; --check writes nothing and fails
when a file differs from what the table makes, is missing, or has no line.

Table lines (blank lines and text after '#' are ignored):

    <name> <kind> <size> <seed> [<colour> ...]

  kind    turbulence  a tileable volume of turbulence (the sum of |noise| over octaves), the same
                      value in all four channels; size is the cube's edge ("16")
          cloud       a soft round puff of noise tinted by the colour, alpha falling off to the
                      rim; size is the square's edge ("64")
          checker     squares of 8 texels in the two colours, opaque; size is the square's edge
          surface     tileable noise blended between the two colours, opaque (the skins of stars,
                      planets, rocks and hulls); size is the square's edge
          lights      black with a scatter of small lit windows in the colour, the light in every
                      channel (a hull's self-illumination); size is the square's edge
          stripe      a band across the middle third whose alpha marks where a hull takes its
                      owner's colour, clear elsewhere; size is the square's edge
          stars       black with a scatter of single-texel stars of varied brightness in the
                      colour, opaque (the skybox's own star field); size is the square's edge
          cloudlayer  tileable wisps of the colour, alpha rising with the noise above a floor and
                      clear below it (a planet's cloud layer, tinted again by the planet's cloud
                      colour); size is the square's edge
          nebula      tileable noise of the colour on black, opaque and dim where the noise is low
                      (a star's coloured sky); size is the square's edge
          ring        bands of the colour around the centre, clear inside the inner 45% of the radius
                      (where the planet is) and past the rim, alpha following the bands (a
                      planet's rings, tinted by the planet); size is the square's edge
          cube        a cube map whose six faces fade from the first colour above to the second
                      below (the skybox's reflection); size is a face's edge; one level
          glow        a point of light: a white-hot core fading through the colour to black at
                      the rim, with alpha following the brightness (for additive sprites: far
                      stars, coronas); size is the square's edge; the seed adds faint rays
          beam        a band of light across the texture, brightest down its middle column and fading
                      to clear at the left and right edges, tiling from top to bottom (a beam
                      weapon's texture, the band across the beam and its length down the texture);
                      seed 0 makes a clean, narrow core, any other seed a wider glow whose
                      brightness runs in tileable lumps along the beam; size is the square's edge
          icon        a flat white main-view icon, tinted when drawn: the seed picks the shape (0 a
                      ring with a filled centre: planets; 1 an upward wedge: ships; 2 a diamond:
                      structures; 3 a small filled dot: shells, mines and pips; 4 a pennant on
                      its staff: fleets); a dark outline
                      keeps it readable over bright backdrops; size is the square's edge
          well        a gravity well seen from above: a faint disc of the colour, brighter toward
                      the rim, with thin rings every eighth of the radius and clear past the rim
                      (drawn additively under a planet's range rings); size is the square's edge
  size    a power of two
  seed    an integer that varies the noise
  colour  RRGGBB in hexadecimal

Every 2D texture carries its whole chain of mip levels, each the 2x2 average of the one above (as
the game makes them for pictures without one); volumes are one level.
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


def hash_value(x, y, z, seed):
    """A value in [0, 1) from integer coordinates: the same on every machine."""
    h = (x * 374761393 + y * 668265263 + z * 1274126177 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return h / 4294967296.0


def smooth(t):
    return t * t * (3.0 - 2.0 * t)


def value_noise(x, y, z, period, seed):
    """Trilinear value noise on a lattice that repeats every period cells, in [-1, 1)."""
    x0 = math.floor(x)
    y0 = math.floor(y)
    z0 = math.floor(z)
    fx = smooth(x - x0)
    fy = smooth(y - y0)
    fz = smooth(z - z0)

    def corner(dx, dy, dz):
        return hash_value((x0 + dx) % period, (y0 + dy) % period, (z0 + dz) % period, seed) * 2.0 - 1.0

    def lerp(a, b, t):
        return a + (b - a) * t

    c00 = lerp(corner(0, 0, 0), corner(1, 0, 0), fx)
    c10 = lerp(corner(0, 1, 0), corner(1, 1, 0), fx)
    c01 = lerp(corner(0, 0, 1), corner(1, 0, 1), fx)
    c11 = lerp(corner(0, 1, 1), corner(1, 1, 1), fx)
    return lerp(lerp(c00, c10, fy), lerp(c01, c11, fy), fz)


def turbulence(x, y, z, size, seed, octaves=4):
    """Tileable over size texels: each octave's lattice divides the size evenly."""
    total = 0.0
    amplitude = 1.0
    norm = 0.0
    cells = 2
    for octave in range(octaves):
        scale = cells / size
        total += abs(value_noise(x * scale, y * scale, z * scale, cells, seed + octave)) * amplitude
        norm += amplitude
        amplitude *= 0.5
        cells *= 2
    return total / norm


def to_byte(value):
    return max(0, min(255, int(value * 255.0 + 0.5)))


def parse_colour(text):
    if len(text) != 6:
        raise ValueError('colour %s is not RRGGBB' % text)
    value = int(text, 16)
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def build_turbulence(size, seed):
    pixels = bytearray()
    for z in range(size):
        for y in range(size):
            for x in range(size):
                value = to_byte(min(1.0, turbulence(x, y, z, size, seed) * 1.6))
                pixels += bytes((value, value, value, value))
    return [pixels]


def build_cloud(size, seed, colour):
    pixels = bytearray()
    half = size / 2.0
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5 - half) / half
            dy = (y + 0.5 - half) / half
            falloff = max(0.0, 1.0 - math.sqrt(dx * dx + dy * dy))
            noise = 0.55 + 0.45 * turbulence(x, y, 0, size, seed)
            alpha = to_byte(smooth(falloff) * noise)
            shade = 0.75 + 0.25 * noise
            pixels += bytes((to_byte(colour[2] / 255.0 * shade), to_byte(colour[1] / 255.0 * shade),
                             to_byte(colour[0] / 255.0 * shade), alpha))
    return pixels


def build_glow(size, seed, colour):
    pixels = bytearray()
    half = size / 2.0
    rays = seed % 7
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5 - half) / half
            dy = (y + 0.5 - half) / half
            r = math.sqrt(dx * dx + dy * dy)
            falloff = max(0.0, 1.0 - r)
            glow = falloff ** 3
            if rays:
                angle = math.atan2(dy, dx)
                glow += 0.25 * falloff ** 6 * abs(math.cos(angle * rays))
            core = max(0.0, 1.0 - r * 6.0)
            glow = min(1.0, glow)
            channels = [min(1.0, colour[c] / 255.0 * glow + core) for c in range(3)]
            pixels += bytes((to_byte(channels[2]), to_byte(channels[1]), to_byte(channels[0]),
                             to_byte(min(1.0, glow + core))))
    return pixels


def build_beam(size, seed, colour):
    pixels = bytearray()
    for y in range(size):
        lumps = 1.0
        if seed:
            # Lumps that repeat every texture length, so a beam scrolling through them never seams.
            lumps = 0.65 + 0.35 * value_noise(0.5, y * 8.0 / size, 0.5, 8, seed)
        for x in range(size):
            across = abs((x + 0.5) / size * 2.0 - 1.0)
            band = max(0.0, 1.0 - across) ** (2.0 if seed else 6.0)
            glow = min(1.0, band * lumps)
            channels = [min(1.0, colour[c] / 255.0 * glow) for c in range(3)]
            pixels += bytes((to_byte(channels[2]), to_byte(channels[1]), to_byte(channels[0]), to_byte(glow)))
    return pixels


def build_surface(size, seed, first, second):
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            t = min(1.0, turbulence(x, y, 0, size, seed) * 1.4)
            colour = [first[c] / 255.0 * (1.0 - t) + second[c] / 255.0 * t for c in range(3)]
            pixels += bytes((to_byte(colour[2]), to_byte(colour[1]), to_byte(colour[0]), 255))
    return pixels


def build_lights(size, seed, colour):
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            lit = (x // 2) % 4 == 0 and (y // 2) % 6 == 0 and hash_value(x // 2, y // 2, 0, seed) < 0.3
            value = 1.0 if lit else 0.0
            pixels += bytes((to_byte(colour[2] / 255.0 * value), to_byte(colour[1] / 255.0 * value),
                             to_byte(colour[0] / 255.0 * value), to_byte(value)))
    return pixels


def build_stars(size, seed, colour):
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            chance = hash_value(x, y, 1, seed)
            value = 0.0
            if chance < 0.006:
                value = 0.25 + 0.75 * hash_value(x, y, 2, seed) ** 2
            pixels += bytes((to_byte(colour[2] / 255.0 * value), to_byte(colour[1] / 255.0 * value),
                             to_byte(colour[0] / 255.0 * value), 255))
    return pixels


def build_nebula(size, seed, colour):
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            t = min(1.0, turbulence(x, y, 0, size, seed) * 1.6)
            t = t * t
            pixels += bytes((to_byte(colour[2] / 255.0 * t), to_byte(colour[1] / 255.0 * t),
                             to_byte(colour[0] / 255.0 * t), 255))
    return pixels


def build_cloud_layer(size, seed, colour):
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            t = turbulence(x, y, 0, size, seed, octaves=5) * 1.5
            alpha = min(1.0, max(0.0, (t - 0.35) / 0.45))
            pixels += bytes((colour[2], colour[1], colour[0], to_byte(alpha)))
    return pixels


# The six faces in file order (+x, -x, +y, -y, +z, -z): each texel's direction from the centre.
CUBE_FACES = [
    lambda u, v: (1.0, -v, -u),
    lambda u, v: (-1.0, -v, u),
    lambda u, v: (u, 1.0, v),
    lambda u, v: (u, -1.0, -v),
    lambda u, v: (u, -v, 1.0),
    lambda u, v: (-u, -v, -1.0),
]


def build_cube(size, above, below):
    faces = []
    for face in CUBE_FACES:
        pixels = bytearray()
        for y in range(size):
            for x in range(size):
                u = (x + 0.5) / size * 2.0 - 1.0
                v = (y + 0.5) / size * 2.0 - 1.0
                d = face(u, v)
                t = 0.5 - 0.5 * d[1] / math.sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])
                colour = [above[c] / 255.0 * (1.0 - t) + below[c] / 255.0 * t for c in range(3)]
                pixels += bytes((to_byte(colour[2]), to_byte(colour[1]), to_byte(colour[0]), 255))
        faces.append(pixels)
    return faces


def dds_cube_file(size, faces):
    """An A8R8G8B8 DDS cube map of six one-level faces."""
    header = struct.pack('<4sIIIIIII', b'DDS ', 124, 0x1007, size, size, size * 4, 0, 1)
    header += b'\0' * 44
    header += struct.pack('<IIIIIIII', 32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack('<IIIII', 0x1008, 0x200 | 0xFC00, 0, 0, 0)
    return header + b''.join(bytes(face) for face in faces)


def build_ring(size, seed, colour):
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5) / size * 2.0 - 1.0
            dy = (y + 0.5) / size * 2.0 - 1.0
            r = math.sqrt(dx * dx + dy * dy)
            value = 0.0
            if 0.45 <= r <= 0.98:
                band = int((r - 0.45) * 64.0)
                value = 0.35 + 0.65 * hash_value(band, 0, 3, seed)
                # Soft at both edges of the ring.
                value *= min(1.0, (r - 0.45) * 20.0, (0.98 - r) * 20.0)
            pixels += bytes((to_byte(colour[2] / 255.0 * value), to_byte(colour[1] / 255.0 * value),
                             to_byte(colour[0] / 255.0 * value), to_byte(value)))
    return pixels


def build_well(size, colour):
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5) / size * 2.0 - 1.0
            dy = (y + 0.5) / size * 2.0 - 1.0
            r = math.sqrt(dx * dx + dy * dy)
            value = 0.0
            if r <= 0.99:
                # A wash that deepens toward the rim, and a thin ring every eighth of the radius.
                value = 0.06 + 0.22 * r * r
                ring = abs(r * 8.0 - round(r * 8.0))
                if ring < 0.06:
                    value += 0.25 * (1.0 - ring / 0.06)
                value *= min(1.0, (0.99 - r) * 40.0)
            pixels += bytes((to_byte(colour[2] / 255.0 * value), to_byte(colour[1] / 255.0 * value),
                             to_byte(colour[0] / 255.0 * value), to_byte(value)))
    return pixels


def build_stripe(size):
    pixels = bytearray()
    for y in range(size):
        alpha = 255 if size // 3 <= y < 2 * size // 3 else 0
        for x in range(size):
            pixels += bytes((255, 255, 255, alpha))
    return pixels


def build_checker(size, first, second):
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            colour = first if ((x // 8) + (y // 8)) % 2 == 0 else second
            pixels += bytes((colour[2], colour[1], colour[0], 255))
    return pixels


def icon_coverage(shape, dx, dy):
    """How much of the icon's shape covers the point (-1..1 on each axis, y down): 0..1."""
    r = math.sqrt(dx * dx + dy * dy)
    if shape == 0:
        ring = 1.0 - abs(r - 0.8) / 0.12
        core = (0.5 - r) / 0.08
        return max(0.0, min(1.0, max(ring, core)))
    if shape == 1:
        # A wedge pointing up: inside when below both slanted edges and above the base.
        edge = min((dy + 0.85 - 1.7 * abs(dx)) / 0.1, (0.75 - dy) / 0.1)
        return max(0.0, min(1.0, edge))
    if shape == 2:
        return max(0.0, min(1.0, (0.85 - abs(dx) - abs(dy)) / 0.1))
    if shape == 3:
        return max(0.0, min(1.0, (0.6 - r) / 0.12))
    if shape == 4:
        # A staff on the left and a pennant flying right from its top.
        staff = min((0.1 - abs(dx + 0.6)) / 0.1, (0.9 - abs(dy)) / 0.1)
        pennant = min((dx + 0.6) / 0.1, (dy + 0.85) / 0.1, (0.15 - dy - 0.714 * (dx + 0.6)) / 0.1)
        return max(0.0, min(1.0, max(staff, pennant)))
    raise ValueError('unknown icon shape %d' % shape)


def build_icon(size, shape):
    pixels = bytearray()
    half = size / 2.0
    outline = 3.0 / half
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5 - half) / half
            dy = (y + 0.5 - half) / half
            fill = icon_coverage(shape, dx, dy)
            # The outline: the shape grown by a few texels, drawn dark under the fill.
            grown = max(icon_coverage(shape, dx * (1.0 - outline), dy * (1.0 - outline)),
                        icon_coverage(shape, dx / (1.0 + outline), dy / (1.0 + outline)))
            alpha = max(fill, 0.6 * grown)
            shade = fill / alpha if alpha > 0.0 else 0.0
            pixels += bytes((to_byte(shade), to_byte(shade), to_byte(shade), to_byte(alpha)))
    return pixels


def mip_chain(pixels, size):
    """The level and every level below it, each the rounded 2x2 average of the one above."""
    levels = [pixels]
    while size > 1:
        half = size // 2
        source = levels[-1]
        level = bytearray()
        for y in range(half):
            for x in range(half):
                for c in range(4):
                    total = 0
                    for dy in range(2):
                        for dx in range(2):
                            total += source[((y * 2 + dy) * size + x * 2 + dx) * 4 + c]
                    level.append((total + 2) // 4)
        levels.append(level)
        size = half
    return levels


def dds_file(size, levels, depth=0):
    """An A8R8G8B8 DDS of square levels (a volume of the given depth when depth > 0)."""
    flags = 0x1007 | (0x20000 if len(levels) > 1 else 0) | (0x800000 if depth else 0)
    header = struct.pack('<4sIIIIIII', b'DDS ', 124, flags, size, size, size * 4, depth, len(levels))
    header += b'\0' * 44
    header += struct.pack('<IIIIIIII', 32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    caps = 0x1000 | (0x400008 if len(levels) > 1 else 0)
    header += struct.pack('<IIIII', caps, 0x200000 if depth else 0, 0, 0, 0)
    return header + b''.join(bytes(level) for level in levels)


def build_texture(kind, size, seed, colours):
    if size < 1 or size & (size - 1):
        raise ValueError('size %d is not a power of two' % size)
    if kind == 'turbulence':
        return dds_file(size, build_turbulence(size, seed), depth=size)
    if kind == 'cloud':
        if len(colours) != 1:
            raise ValueError('a cloud has one colour')
        return dds_file(size, mip_chain(build_cloud(size, seed, colours[0]), size))
    if kind == 'glow':
        if len(colours) != 1:
            raise ValueError('a glow has one colour')
        return dds_file(size, mip_chain(build_glow(size, seed, colours[0]), size))
    if kind == 'beam':
        if len(colours) != 1:
            raise ValueError('a beam has one colour')
        return dds_file(size, mip_chain(build_beam(size, seed, colours[0]), size))
    if kind == 'surface':
        if len(colours) != 2:
            raise ValueError('a surface has two colours')
        return dds_file(size, mip_chain(build_surface(size, seed, colours[0], colours[1]), size))
    if kind == 'lights':
        if len(colours) != 1:
            raise ValueError('lights have one colour')
        return dds_file(size, mip_chain(build_lights(size, seed, colours[0]), size))
    if kind == 'stars':
        if len(colours) != 1:
            raise ValueError('stars have one colour')
        return dds_file(size, mip_chain(build_stars(size, seed, colours[0]), size))
    if kind == 'cloudlayer':
        if len(colours) != 1:
            raise ValueError('a cloud layer has one colour')
        return dds_file(size, mip_chain(build_cloud_layer(size, seed, colours[0]), size))
    if kind == 'nebula':
        if len(colours) != 1:
            raise ValueError('a nebula has one colour')
        return dds_file(size, mip_chain(build_nebula(size, seed, colours[0]), size))
    if kind == 'ring':
        if len(colours) != 1:
            raise ValueError('a ring has one colour')
        return dds_file(size, mip_chain(build_ring(size, seed, colours[0]), size))
    if kind == 'cube':
        if len(colours) != 2:
            raise ValueError('a cube has two colours')
        return dds_cube_file(size, build_cube(size, colours[0], colours[1]))
    if kind == 'well':
        if len(colours) != 1:
            raise ValueError('a well has one colour')
        return dds_file(size, mip_chain(build_well(size, colours[0]), size))
    if kind == 'stripe':
        return dds_file(size, mip_chain(build_stripe(size), size))
    if kind == 'icon':
        if colours:
            raise ValueError('an icon takes no colour')
        return dds_file(size, mip_chain(build_icon(size, seed), size))
    if kind == 'checker':
        if len(colours) != 2:
            raise ValueError('a checker has two colours')
        return dds_file(size, mip_chain(build_checker(size, colours[0], colours[1]), size))
    raise ValueError('unknown kind %s' % kind)


def read_table(path):
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            words = line.split('#', 1)[0].split()
            if not words:
                continue
            if len(words) < 4:
                sys.exit('%s:%d: expected <name> <kind> <size> <seed> [<colour> ...]' % (path, number))
            yield number, words[0], words[1], words[2], words[3], words[4:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--table', default=os.path.join(HERE, 'TextureTable.txt'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'DataSource', 'Textures'))
    parser.add_argument('--check', action='store_true', help='compare with the files instead of writing them')
    arguments = parser.parse_args()

    def build(name, kind, size_text, seed_text, colour_texts):
        return build_texture(kind, int(size_text), int(seed_text), [parse_colour(c) for c in colour_texts])

    write_or_check(arguments, read_table(arguments.table), build, '.dds', ('texture', 'textures'), __file__)


if __name__ == '__main__':
    main()
