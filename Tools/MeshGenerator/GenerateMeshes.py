#!/usr/bin/env python3
"""Writes the game's own simple meshes as binary ".mesh" archives, one per line of the mesh table.

Run from the repository root (Python 3, standard library only):

    python3 Tools/MeshGenerator/GenerateMeshes.py

Reads Tools/MeshGenerator/MeshTable.txt and writes DataSource/Mesh/<name>.mesh for every line;
the files are committed. The output depends only on the table, so running it again on an
unchanged table rewrites identical files. --table and --out choose other paths; --check writes
nothing and fails when a file differs from what the table makes, is missing, or has no line.

Table lines (blank lines and text after '#' are ignored):

    <name> <shape> <size> [<point> ...]

  shape  sphere | rock | box | hull | spindle | skybox | shield
  size   a radius for sphere, rock and skybox ("120"), the name of the hull it wraps for shield
         ("Frigate_Halden_Light"), width x height x length for the others ("80x40x320"; x across,
         y up, z forward, the bow at +z)
  point  <PointName>@<x>,<y>,<z>[><facing>]
         the position in fractions of the half size along each axis (-1 to 1; 0,0,1 is the
         bow; an engine's exhaust lies a tenth beyond the stern, at -1.1, so that its glow is
         not buried in the hull), the facing one of front, back, left, right, up, down (front when left out): the
         point's forward axis, which weapon points use to find their bank.

A skybox is a sphere seen from inside (its normals point to the centre), drawn around the camera.
A shield is the bubble drawn around a shielded ship or planet: an ellipsoid made from the vertices of
the mesh it wraps (listed earlier in the table), through the same proportions as the hull's extents and a
tenth wider than its farthest vertex, closed, smooth and without textures (its colour is its
owner's). Its vertex lists by facing are where shots on the shield land.
Each mesh has one material whose textures (TextureGenerator's table) follow its name: skyboxes their
star field or nebula, stars and planets their own surface, rocks and rocky planets the rock surface, everything else the hull of its
race with lit windows and a stripe in its owner's colour.

Point names are read by the game as they stand: "Weapon-<n>" (a weapon point of weapon n),
"Hangar", "Bomb", "Exhaust", "Above", "Aura", "Center", "Ability-<n>" (effect attach points),
"Extractor", "Build", "ShipBuild".
"""
import argparse
import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from GeneratedFiles import write_or_check  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))

FACINGS = {
    'front': (0.0, 0.0, 1.0),
    'back': (0.0, 0.0, -1.0),
    'left': (-1.0, 0.0, 0.0),
    'right': (1.0, 0.0, 0.0),
    'up': (0.0, 1.0, 0.0),
    'down': (0.0, -1.0, 0.0),
}

# The six cached vertex lists, in file order, with their axes.
DIRECTIONS = [
    ('UP', (0.0, 1.0, 0.0)),
    ('DOWN', (0.0, -1.0, 0.0)),
    ('LEFT', (-1.0, 0.0, 0.0)),
    ('RIGHT', (1.0, 0.0, 0.0)),
    ('FRONT', (0.0, 0.0, 1.0)),
    ('BACK', (0.0, 0.0, -1.0)),
]


def f32(value):
    """The value rounded to a 32-bit float, as the game holds it."""
    return struct.unpack('<f', struct.pack('<f', value))[0]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalized(a):
    length = math.sqrt(dot(a, a))
    if length == 0.0:
        return (0.0, 0.0, 0.0)
    return (a[0] / length, a[1] / length, a[2] / length)


class MeshBuilder:
    """Vertices (position, normal, u, v) and triangles, every triangle wound clockwise as seen from
    the side its vertex normals face."""

    def __init__(self):
        self.vertices = []
        self.triangles = []

    def add_vertex(self, position, normal, u, v):
        self.vertices.append((tuple(f32(c) for c in position), tuple(f32(c) for c in normalized(normal)),
                              f32(u), f32(v)))
        return len(self.vertices) - 1

    def add_triangle(self, i0, i1, i2):
        p0, p1, p2 = (self.vertices[i][0] for i in (i0, i1, i2))
        facing = cross(sub(p1, p0), sub(p2, p0))
        if dot(facing, facing) == 0.0:
            return
        outward = self.vertices[i0][1]
        if dot(facing, outward) < 0.0:
            i1, i2 = i2, i1
        self.triangles.append((i0, i1, i2))

    def add_quad(self, corners, normal):
        """A flat quad from four corners in order around it."""
        indices = [self.add_vertex(c, normal, u, v) for c, (u, v) in zip(corners, [(0, 0), (1, 0), (1, 1), (0, 1)])]
        self.add_triangle(indices[0], indices[1], indices[2])
        self.add_triangle(indices[0], indices[2], indices[3])

    def add_polygon(self, corners, normal):
        """A flat convex polygon, fanned from its first corner."""
        indices = [self.add_vertex(c, normal, 0.5, 0.5) for c in corners]
        for i in range(1, len(indices) - 1):
            self.add_triangle(indices[0], indices[i], indices[i + 1])


def build_sphere(builder, radius, rings, segments, jitter=None, inward=False):
    grid = []
    for ring in range(rings + 1):
        theta = math.pi * ring / rings
        row = []
        for segment in range(segments + 1):
            phi = 2.0 * math.pi * (segment % segments) / segments
            direction = (math.sin(theta) * math.sin(phi), math.cos(theta), math.sin(theta) * math.cos(phi))
            scale = radius
            if jitter is not None and 0 < ring < rings:
                scale = radius * jitter[(ring, segment % segments)]
            position = (direction[0] * scale, direction[1] * scale, direction[2] * scale)
            normal = tuple(-c for c in direction) if inward else direction
            row.append(builder.add_vertex(position, normal, segment / segments, ring / rings))
        grid.append(row)
    for ring in range(rings):
        for segment in range(segments):
            a, b = grid[ring][segment], grid[ring][segment + 1]
            c, d = grid[ring + 1][segment + 1], grid[ring + 1][segment]
            if ring > 0:
                builder.add_triangle(a, b, c)
            if ring < rings - 1:
                builder.add_triangle(a, c, d)


def build_rock(builder, radius, name):
    # The name seeds the lumps, so every rock of the table has its own shape and keeps it.
    rings, segments = 6, 10
    generator = random.Random(name)
    jitter = {(ring, segment): generator.uniform(0.75, 1.0) for ring in range(1, rings) for segment in range(segments)}
    build_sphere(builder, radius, rings, segments, jitter)


def build_box(builder, width, height, length):
    x, y, z = width / 2.0, height / 2.0, length / 2.0
    faces = [
        ((1, 0, 0), [(x, -y, -z), (x, y, -z), (x, y, z), (x, -y, z)]),
        ((-1, 0, 0), [(-x, -y, z), (-x, y, z), (-x, y, -z), (-x, -y, -z)]),
        ((0, 1, 0), [(-x, y, -z), (-x, y, z), (x, y, z), (x, y, -z)]),
        ((0, -1, 0), [(-x, -y, z), (-x, -y, -z), (x, -y, -z), (x, -y, z)]),
        ((0, 0, 1), [(x, -y, z), (x, y, z), (-x, y, z), (-x, -y, z)]),
        ((0, 0, -1), [(-x, -y, -z), (-x, y, -z), (x, y, -z), (x, -y, -z)]),
    ]
    for normal, corners in faces:
        builder.add_quad(corners, normal)


def build_loft(builder, width, height, length, stations, sides, angle_offset):
    """A flat-shaded hull through cross sections along z: stations are (z fraction from -0.5 to 0.5,
    width scale, height scale); the sections are regular polygons stretched to the size."""
    angles = [angle_offset + 2.0 * math.pi * i / sides for i in range(sides)]
    extent_x = max(abs(math.cos(a)) for a in angles)
    extent_y = max(abs(math.sin(a)) for a in angles)
    rings = []
    for z_fraction, width_scale, height_scale in stations:
        rings.append([(math.cos(a) / extent_x * width / 2.0 * width_scale,
                       math.sin(a) / extent_y * height / 2.0 * height_scale, z_fraction * length) for a in angles])
    for near, far in zip(rings, rings[1:]):
        for i in range(sides):
            j = (i + 1) % sides
            corners = [near[i], near[j], far[j], far[i]]
            mid = [sum(c[k] for c in corners) / 4.0 for k in range(3)]
            normal = normalized(cross(sub(corners[1], corners[0]), sub(corners[3], corners[0])))
            if dot(normal, (mid[0], mid[1], 0.0)) < 0.0:
                normal = (-normal[0], -normal[1], -normal[2])
            builder.add_quad(corners, normal)
    builder.add_polygon(list(reversed(rings[0])), (0.0, 0.0, -1.0))
    builder.add_polygon(rings[-1], (0.0, 0.0, 1.0))


def build_hull(builder, width, height, length):
    stations = [(-0.5, 0.8, 0.7), (-0.25, 1.0, 1.0), (0.2, 1.0, 1.0), (0.5, 0.25, 0.4)]
    build_loft(builder, width, height, length, stations, 4, math.pi / 4.0)


def build_spindle(builder, width, height, length):
    stations = [(-0.5, 0.35, 0.35), (-0.15, 1.0, 1.0), (0.15, 0.8, 0.8), (0.5, 0.05, 0.05)]
    build_loft(builder, width, height, length, stations, 6, 0.0)


def build_ellipsoid(builder, axes, subdivisions):
    """A closed ellipsoid with the semi-axes, from an icosahedron whose faces are split in four
    the given number of times: every vertex is shared by the triangles around it, and its normal
    is the ellipsoid's own."""
    t = (1.0 + math.sqrt(5.0)) / 2.0
    corners = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
               (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    directions = [normalized(c) for c in corners]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11),
             (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    for _ in range(subdivisions):
        middles = {}

        def middle(i, j):
            key = (min(i, j), max(i, j))
            if key not in middles:
                middles[key] = len(directions)
                directions.append(normalized(tuple((directions[i][k] + directions[j][k]) / 2.0 for k in range(3))))
            return middles[key]

        split = []
        for a, b, c in faces:
            ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
            split += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        faces = split
    for d in directions:
        position = (d[0] * axes[0], d[1] * axes[1], d[2] * axes[2])
        normal = (d[0] / axes[0], d[1] / axes[1], d[2] / axes[2])
        u = 0.5 + math.atan2(d[0], d[2]) / (2.0 * math.pi)
        builder.add_vertex(position, normal, u, math.acos(max(-1.0, min(1.0, d[1]))) / math.pi)
    for a, b, c in faces:
        builder.add_triangle(a, b, c)


def build_shield(builder, hull):
    """The bubble around the hull's vertices: the hull's extents give the proportions, its farthest
    vertex in those proportions the size, and a tenth more the room between hull and shield."""
    positions = [v[0] for v in hull.vertices]
    extents = [max(max(abs(p[k]) for p in positions), 1.0) for k in range(3)]
    reach = max(math.sqrt(sum((p[k] / extents[k]) ** 2 for k in range(3))) for p in positions)
    build_ellipsoid(builder, tuple(e * reach * 1.1 for e in extents), 2)


def parse_size(shape, text):
    if shape == 'shield':
        return (0.0, 0.0, 0.0)
    if shape in ('sphere', 'rock', 'skybox'):
        radius = float(text)
        return (2.0 * radius, 2.0 * radius, 2.0 * radius)
    parts = text.split('x')
    if len(parts) != 3:
        raise ValueError('size must be <width>x<height>x<length>: ' + text)
    return tuple(float(p) for p in parts)


def parse_point(text, half_size):
    name, _, rest = text.partition('@')
    position_text, _, facing_name = rest.partition('>')
    facing_name = facing_name or 'front'
    fractions = [float(p) for p in position_text.split(',')]
    if not name or len(fractions) != 3 or facing_name not in FACINGS:
        raise ValueError('point must be <Name>@<x>,<y>,<z>[><facing>]: ' + text)
    position = tuple(f * h for f, h in zip(fractions, half_size))
    forward = FACINGS[facing_name]
    # The rows cross, up, forward of a left-handed orthonormal basis: cross = up x forward.
    up = (0.0, 0.0, 1.0) if forward[1] < 0.0 else (0.0, 0.0, -1.0) if forward[1] > 0.0 else (0.0, 1.0, 0.0)
    right = cross(up, forward)
    return (name, position, (right, up, forward))


def compute_bounds(builder):
    positions = [v[0] for v in builder.vertices]
    maximum = tuple(max(p[k] for p in positions) for k in range(3))
    minimum = tuple(min(p[k] for p in positions) for k in range(3))
    # In 32-bit floats, as the game computes the radius of a mesh it builds.
    radius = max(f32(math.sqrt(f32(f32(f32(p[0] * p[0]) + f32(p[1] * p[1])) + f32(p[2] * p[2])))) for p in positions)
    return radius, maximum, minimum


def compute_direction_lists(builder, radius):
    """The vertices facing each direction, nearest the far end of the sort axis first, with the
    ones closer than a hundredth of the radius to the last one kept left out. The arithmetic is
    done in 32-bit floats, as the game does it when it writes a mesh."""
    cone = f32(f32(f32(math.pi) / 180.0) * 67.5)
    spacing = f32(f32(0.01) * radius)
    lists = []
    for name, axis in DIRECTIONS:
        facing = []
        for index, (position, normal, _, _) in enumerate(builder.vertices):
            d = f32(f32(f32(normal[0] * axis[0]) + f32(normal[1] * axis[1])) + f32(normal[2] * axis[2]))
            d = min(1.0, max(-1.0, d))
            if f32(math.acos(d)) <= cone:
                facing.append(index)
        sort_component = 2 if name in ('UP', 'DOWN', 'LEFT', 'RIGHT') else 0
        facing.sort(key=lambda i: abs(f32(radius - builder.vertices[i][0][sort_component])))
        kept = []
        for index in facing:
            if kept:
                a, b = builder.vertices[index][0], builder.vertices[kept[-1]][0]
                dx, dy, dz = f32(a[0] - b[0]), f32(a[1] - b[1]), f32(a[2] - b[2])
                distance = f32(math.sqrt(f32(f32(f32(dx * dx) + f32(dy * dy)) + f32(dz * dz))))
                if distance < spacing:
                    continue
            kept.append(index)
        lists.append((name, kept))
    return lists


class BinaryWriter:
    """The binary archive form: a "BIN" line, then the values in order, little-endian."""

    def __init__(self):
        self.data = bytearray(b'BIN\n')

    def int(self, value):
        self.data += struct.pack('<i', value)

    def float(self, value):
        self.data += struct.pack('<f', value)

    def floats(self, values):
        for value in values:
            self.float(value)

    def bool(self, value):
        self.data += b'\x01' if value else b'\x00'

    def string(self, text):
        units = text.encode('utf-16-le')
        self.int(len(units) // 2)
        self.data += units


# The skins of TextureGenerator's table, by the first part of the mesh's name.
ROCKS = ('Debris', 'ResourceAsteroid', 'Asteroid')
ROCK_PLANETS = ('Barren', 'AsteroidBelt')


def material_textures(name):
    """The diffuse, self-illumination, normal, displacement and team colour texture names."""
    parts = name.split('_')
    kind = parts[0]
    if kind == 'Shield':
        return ('', '', '', '', '')
    if kind == 'Skybox':
        return ('SkyboxStars', '', '', '', '')
    if kind == 'SkyboxColored':
        return ('SkyboxNebula_' + parts[1], '', '', '', '')
    if kind.startswith('SkyboxBackdrop'):
        return ('SkyboxNebula_' + kind[len('Skybox'):], '', '', '', '')
    if kind == 'Star':
        return ('StarSurface_' + parts[1], '', '', '', '')
    if kind == 'Planet':
        if parts[1] in ROCK_PLANETS:
            return ('RockSurface', '', '', '', '')
        return ('PlanetSurface_' + parts[1], '', '', '', '')
    if kind in ROCKS and (kind != 'Debris' or len(parts) < 2):
        return ('RockSurface', '', '', '', '')
    race = parts[1] if len(parts) > 1 and parts[1] in ('Halden', 'Sorr', 'Marauder') else 'Marauder'
    return ('Hull_' + race, 'HullLights', '', '', 'HullTeamStripe')


def write_mesh(builder, points, name):
    radius, maximum, minimum = compute_bounds(builder)
    writer = BinaryWriter()
    writer.bool(False)  # tangents are made when the mesh is prepared for drawing
    writer.float(radius)
    writer.floats(maximum)
    writer.floats(minimum)
    writer.int(1)
    for texture in material_textures(name):
        writer.string(texture)
    writer.floats((0.8, 0.8, 0.8, 1.0))  # diffuse
    writer.floats((0.3, 0.3, 0.3, 1.0))  # ambient
    writer.floats((0.5, 0.5, 0.5, 1.0))  # specular
    writer.floats((0.0, 0.0, 0.0, 1.0))  # emissive
    writer.float(20.0)  # glossiness
    writer.int(len(points))
    for name, position, rows in points:
        writer.string(name)
        writer.floats(position)
        for row in rows:
            writer.floats(row)
    writer.int(len(builder.vertices))
    for position, normal, u, v in builder.vertices:
        writer.floats(position)
        writer.floats(normal)
        writer.floats((0.0, 0.0, 0.0))  # tangent
        writer.floats((0.0, 0.0, 0.0, 0.0))  # colour, unused
        writer.floats((u, v, u, v))
    writer.int(len(builder.triangles))
    for triangle in builder.triangles:
        for index in triangle:
            writer.int(index)
        writer.int(0)
    for name, indices in compute_direction_lists(builder, radius):
        writer.int(len(indices))
        for index in indices:
            writer.int(index)
    return bytes(writer.data)


def build_shape(name, shape, size_text):
    size = parse_size(shape, size_text)
    builder = MeshBuilder()
    if shape == 'shield':
        if size_text not in TABLE_SHAPES:
            raise ValueError('a shield wraps a hull listed before it: ' + size_text)
        build_shield(builder, build_shape(size_text, *TABLE_SHAPES[size_text])[0])
    elif shape == 'sphere':
        # Small spheres are seen small: fewer rings keep their files short. Steps of 30 and 20
        # degrees put no normal at the edge of a facing cone (67.5 degrees), where the game's arc
        # cosine and this one could round apart.
        if size[0] < 400.0:
            build_sphere(builder, size[0] / 2.0, 6, 12)
        else:
            build_sphere(builder, size[0] / 2.0, 9, 18)
    elif shape == 'skybox':
        build_sphere(builder, size[0] / 2.0, 12, 24, inward=True)
    elif shape == 'rock':
        build_rock(builder, size[0] / 2.0, name)
    elif shape == 'box':
        build_box(builder, *size)
    elif shape == 'hull':
        build_hull(builder, *size)
    elif shape == 'spindle':
        build_spindle(builder, *size)
    else:
        raise ValueError('unknown shape: ' + shape)
    return builder, size


# The shape and size of every line read so far, by name: a shield finds its hull here.
TABLE_SHAPES = {}


def build_mesh(name, shape, size_text, point_texts):
    builder, size = build_shape(name, shape, size_text)
    TABLE_SHAPES[name] = (shape, size_text)
    half_size = tuple(s / 2.0 for s in size)
    points = [parse_point(text, half_size) for text in point_texts]
    return write_mesh(builder, points, name)


def read_table(path):
    entries = []
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            fields = line.split('#', 1)[0].split()
            if not fields:
                continue
            if len(fields) < 3:
                raise ValueError('%s:%d: expected <name> <shape> <size> [<point> ...]' % (path, number))
            entries.append((number, fields[0], fields[1], fields[2], fields[3:]))
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--table', default=os.path.join(HERE, 'MeshTable.txt'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'DataSource', 'Mesh'))
    parser.add_argument('--check', action='store_true', help='compare with the files instead of writing them')
    arguments = parser.parse_args()

    write_or_check(arguments, read_table(arguments.table), build_mesh, '.mesh', ('mesh', 'meshes'), __file__)


if __name__ == '__main__':
    main()
