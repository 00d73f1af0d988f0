"""The presentation blocks that most entity definitions share: the HUD icons, the closest camera
zoom, what a unit says at its moments and the shadow range it is drawn with. None of them reaches
the simulation."""

from combat_data import f

# The moments a unit speaks at, in the order the game reads them.
UNIT_SOUND_TYPES = ["ONATTACKORDERISSUED", "ONCREATION", "ONGENERALORDERISSUED", "ONSELECTED", "ONSTARTPHASEJUMP"]


def hud_lines(icon):
    """The HUD, small HUD and info card icons, named after one stem; none when the stem is empty."""
    if not icon:
        return ['hudIcon ""', 'smallHudIcon ""', 'infoCardIcon ""']
    return [f'hudIcon "{icon}"', f'smallHudIcon "{icon}Small"', f'infoCardIcon "{icon}InfoCard"']


def user_interface_lines(min_zoom_distance_mult):
    """How close the camera may come, in radii of the entity."""
    return [f"minZoomDistanceMult {f(min_zoom_distance_mult)}"]


def unit_sound_lines(stem, sound_types=UNIT_SOUND_TYPES):
    """One sound for each of the unit's moments, named after the stem; silent moments count 0."""
    lines = []
    for sound_type in UNIT_SOUND_TYPES:
        if sound_type in sound_types:
            lines += [f"NumSoundsFor:{sound_type} 1", f'SoundID "{stem}_{sound_type.title()}"']
        else:
            lines += [f"NumSoundsFor:{sound_type} 0"]
    return lines


def render_lines(min_shadow=0.0, max_shadow=1.0):
    return [f"minShadow {f(min_shadow)}", f"maxShadow {f(max_shadow)}"]
