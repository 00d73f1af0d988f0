"""The main view's part of the window data: the pictures its overlays are drawn with
(DataSource/Textures/MainViewSkin.png and DataSource/Window/MainView.brushes, with the pip clouds' overlay
tracks the pip cloud definitions name) and the pip clouds' overlay rings
(DataSource/Window/PipCloudBrush.brushlayout). Used by GenerateWindowData.py."""

import math

from ArchiveText import ArchiveText

ATLAS_SIZE = 256
TEXTURE_NAME = "MainViewSkin.png"
BRUSH_FILE = "MainView.brushes"
PIP_CLOUD_FILE = "PipCloudBrush.brushlayout"

# The parts of a far star system's icon: its planets, capital ships and frigates as small white marks
# that the owner's colour tints.
SOLAR_SYSTEM_ICONS = [("Planet", "drop"), ("CapitalShip", "hull"), ("Frigate", "frame")]

# A pip cloud's overlay is a ring of segments around its holder's icon, in the 48 x 48 icon area of the
# pip cloud definitions; each kind has a ring of its own so that the three never overlap: structures
# nearest the icon, then friendly ships, enemy ships outermost. (kind, ring radius in pixels)
PIP_CLOUD_AREA = 48
PIP_CLOUD_RINGS = [("Modules", 15.0), ("FriendlyShips", 19.0), ("EnemyShips", 23.0)]
PIP_CLOUD_SEGMENT_COUNT = 16
PIP_CLOUD_RING_THICKNESS = 3.0
# Behind a ring, its pip cloud's overlay: a faint track along the whole ring, so that the unlit
# segments still show the ring's extent; while the cursor is on the holder, a brighter and wider one.
# Planets are gathered only in the empire window, but their overlay is drawn like the others'.
# (kind, ring radius in pixels)
PIP_CLOUD_OVERLAY_RINGS = [("Planets", 11.0)] + PIP_CLOUD_RINGS
PIP_CLOUD_OVERLAY_LOOKS = [("PipCloudOverlay_%s", 1.5, 90), ("PipCloudOverlayUnderCursor_%s", 2.0, 255)]
# Each segment's picture is a cell of this side, centred on the middle of its arc.
PIP_CLOUD_CELL = 14
# The share of a segment's angle left clear between neighbours.
PIP_CLOUD_GAP = 0.25


def segment_centre_angle(index):
    """Clockwise from the top, in radians, screen y pointing down."""
    step = 2.0 * math.pi / PIP_CLOUD_SEGMENT_COUNT
    return (index + 0.5) * step - 0.5 * math.pi


def segment_offset(radius, index):
    """The cell's top-left corner inside the icon area."""
    angle = segment_centre_angle(index)
    centre = PIP_CLOUD_AREA / 2.0
    x = centre + radius * math.cos(angle)
    y = centre + radius * math.sin(angle)
    return int(round(x - PIP_CLOUD_CELL / 2.0)), int(round(y - PIP_CLOUD_CELL / 2.0))


def draw_segment(atlas, left, top, radius, index):
    offset_x, offset_y = segment_offset(radius, index)
    centre = PIP_CLOUD_AREA / 2.0
    half_span = math.pi / PIP_CLOUD_SEGMENT_COUNT * (1.0 - PIP_CLOUD_GAP)
    middle = segment_centre_angle(index)
    for y in range(PIP_CLOUD_CELL):
        for x in range(PIP_CLOUD_CELL):
            u = offset_x + x + 0.5 - centre
            v = offset_y + y + 0.5 - centre
            distance = math.hypot(u, v)
            off_middle = math.atan2(v, u) - middle
            off_middle = (off_middle + math.pi) % (2.0 * math.pi) - math.pi
            if abs(distance - radius) <= PIP_CLOUD_RING_THICKNESS / 2.0 and abs(off_middle) <= half_span:
                atlas.put(left + x, top + y, (255, 255, 255, 255))


def draw_overlay(atlas, box, radius, thickness, alpha):
    """A whole ring of the thickness about the icon area's centre, white, edges smoothed."""
    left, top = box[0], box[1]
    centre = PIP_CLOUD_AREA / 2.0
    for y in range(PIP_CLOUD_AREA):
        for x in range(PIP_CLOUD_AREA):
            distance = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
            cover = min(1.0, max(0.0, thickness / 2.0 + 0.5 - abs(distance - radius)))
            if cover > 0.0:
                atlas.put(left + x, top + y, (255, 255, 255, int(round(alpha * cover))))


def build(atlas, brushes, draw_icon):
    """Draws the ring cells (one row per kind, at the atlas's top, where the brush layouts find them
    on a regular grid) and the far system's icon parts; returns the pip clouds' brush layout file."""
    stride = PIP_CLOUD_CELL + 1
    layout = ArchiveText()
    for row, (kind, radius) in enumerate(PIP_CLOUD_RINGS):
        top = row * stride
        for index in range(PIP_CLOUD_SEGMENT_COUNT):
            draw_segment(atlas, index * stride, top, radius, index)
        with layout.block("pipCloud(%s)" % kind):
            layout.int("segmentCount", PIP_CLOUD_SEGMENT_COUNT)
            with layout.block("segmentLayout"):
                layout.string("textureName", TEXTURE_NAME)
                layout._line("startTopLeft [ 0 , %d ]" % top)
                layout.int("width", PIP_CLOUD_CELL)
                layout.int("height", PIP_CLOUD_CELL)
                layout.int("rowItemCount", PIP_CLOUD_SEGMENT_COUNT)
                layout.int("horizontalStride", stride)
                layout.int("verticalStride", stride)
            for index in range(PIP_CLOUD_SEGMENT_COUNT):
                layout._line("segmentOffset [ %d , %d ]" % segment_offset(radius, index))
    # The rest of the atlas is filled below the rings.
    atlas.x = 0
    atlas.y = len(PIP_CLOUD_RINGS) * stride
    atlas.shelf = 0
    for name, shape in SOLAR_SYSTEM_ICONS:
        brushes.add("MainView_SolarSystemIcon" + name, (12, 12),
                    lambda box, state, s=shape: draw_icon(atlas, box, (255, 255, 255, 255), s), stateful=False)
    for kind, radius in PIP_CLOUD_OVERLAY_RINGS:
        for name, thickness, alpha in PIP_CLOUD_OVERLAY_LOOKS:
            brushes.add(name % kind, (PIP_CLOUD_AREA, PIP_CLOUD_AREA),
                        lambda box, state, r=radius, t=thickness, a=alpha: draw_overlay(atlas, box, r, t, a),
                        stateful=False)
    return layout
