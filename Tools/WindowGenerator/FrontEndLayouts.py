"""The front end's part of the window data: its skin's pictures (the three logos, the backdrops and
the tab look) and the layouts of its screens (main menu, single-player setup, single-player lobby)
and of the message box, all on the 1024 x 768 box every screen is laid out in. Used by
GenerateWindowData.py."""

from ArchiveText import ArchiveText
from front_end_strings import GAME_OPTIONS, SWITCH, game_option_string_id

ATLAS_SIZE = 512
TEXTURE_NAME = "FrontEndSkin.png"

# Capital letters five pixels wide and seven high, for the logos' names.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
}

LOGO_SIZE = (480, 120)
# (brush, name, letter colour, emblem colour)
LOGOS = [
    ("TAVRELLOGO", "TAVREL", (214, 226, 240, 255), (90, 170, 230, 255)),
    ("PELMORALOGO", "PELMORA", (240, 224, 196, 255), (220, 150, 70, 255)),
    ("GAMELOGO_OPENING", "CALVORIN", (225, 238, 255, 255), (120, 200, 255, 255)),
]

BACKDROP = ((10, 16, 30, 230), (60, 90, 130, 255))
PANEL = ((16, 24, 42, 220), (70, 100, 140, 255))
TAB_ACTIVE = {
    "Disabled": ((40, 44, 54, 235), (90, 90, 100, 255)),
    "Pressed": ((30, 62, 96, 245), (170, 220, 255, 255)),
    "CursorOver": ((44, 80, 120, 245), (180, 225, 255, 255)),
    "Focused": ((40, 74, 112, 245), (150, 225, 255, 255)),
    "Normal": ((36, 66, 104, 240), (130, 200, 250, 255)),
}


def draw_logo(atlas, box, name, letter, emblem):
    """The name in block letters beside a ringed emblem, on nothing (the screen paints black under it)."""
    left, top, right, bottom = box
    width, height = right - left, bottom - top
    # The emblem: a ring with a star at its centre.
    cx, cy, radius = 60, height // 2, 44
    for y in range(height):
        for x in range(120):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if (radius - 5) ** 2 <= d2 <= radius ** 2:
                atlas.put(left + x, top + y, emblem)
            elif abs(x - cx) + abs(y - cy) * 3 <= 18 or abs(x - cx) * 3 + abs(y - cy) <= 18:
                atlas.put(left + x, top + y, letter)
    scale = 7
    pitch = 6 * scale
    text_left = 130 + max(0, (width - 130 - pitch * len(name)) // 2)
    text_top = (height - 7 * scale) // 2
    for index, character in enumerate(name):
        rows = GLYPHS[character]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit != "1":
                    continue
                for y in range(scale):
                    for x in range(scale):
                        px = text_left + index * pitch + gx * scale + x
                        py = text_top + gy * scale + y
                        if px < width:
                            # A lighter top half gives the letters a little depth.
                            shade = 0 if y < scale // 2 else 24
                            r, g, b, a = letter
                            atlas.put(left + px, top + py, (max(0, r - shade), max(0, g - shade), max(0, b - shade), a))


def build_brushes(b, atlas, draw_panel, panel_states):
    for brush, name, letter, emblem in LOGOS:
        b.add(brush, LOGO_SIZE, lambda box, s, n=name, l=letter, e=emblem: draw_logo(atlas, box, n, l, e),
              stateful=False)
    b.add("FrontEnd_Backdrop", (64, 64), lambda box, s: draw_panel(atlas, box, "Normal", rim_width=2, corner=4,
                                                                    look=BACKDROP),
          stretch=(8, 8, 8, 8), content=(0, 0, 0, 0), stateful=False)
    b.add("FrontEnd_Panel", (32, 32), lambda box, s: draw_panel(atlas, box, "Normal", corner=3, look=PANEL),
          stretch=(6, 6, 6, 6), content=(0, 0, 0, 0), stateful=False)
    b.add("FrontEnd_TabButtonActive", (160, 28), lambda box, s: draw_panel(atlas, box, s, corner=3,
                                                                           look=TAB_ACTIVE[s]))
    # The theme picker's buttons: a plain well, and a lit one for the chosen theme or colour.
    b.add("FrontEnd_ThemeButtonOff", THEME_BUTTON_SIZE, lambda box, s: draw_panel(atlas, box, "Normal", corner=3,
                                                                                  look=PANEL),
          stateful=False)
    b.add("FrontEnd_ThemeButtonOn", THEME_BUTTON_SIZE,
          lambda box, s: draw_panel(atlas, box, "Normal", rim_width=2, corner=3, look=TAB_ACTIVE["CursorOver"]),
          stateful=False)


BUTTON_FONT = "ButtonLabel"
THEME_BUTTON_SIZE = (44, 44)


def button(a, label, x, y, text, width=160, height=28, underlay="Common_ButtonUnderlay"):
    """A screen button's block: its area inside its parent, font, offsets, underlay, overlay, icon, text."""
    with a.block(label):
        a.rect("area", x, y, width, height)
        a.string("fontId", BUTTON_FONT)
        a.int("iconOffsetFromLeft", 0)
        a.int("textOffsetFromLeft", 0)
        a.string("underlay", underlay)
        a.string("overlay", "")
        a.string("icon", "")
        a.string("text", text)


def button_look(a, label, underlay):
    with a.block(label):
        a.string("fontId", BUTTON_FONT)
        a.int("iconOffsetFromLeft", 0)
        a.int("textOffsetFromLeft", 0)
        a.string("underlay", underlay)
        a.string("overlay", "")


def main_menu():
    a = ArchiveText()
    a.string("backdrop", "")
    a.rect("logoIconRefArea", 272, 120, 480, 120)
    a.string("logoIcon", "GAMELOGO_OPENING")
    a.string("logoIconAlternate", "")
    a.rect("titleRefArea", 0, 0, 0, 0)
    a.string("titleStringId", "")
    a.string("titleFont", "WindowTitle")
    a.rect("titleOverlayRefArea", 0, 0, 0, 0)
    a.string("titleOverlay", "")
    # The updater's and the earlier edition's buttons stay hidden: this build starts no other program.
    buttons = [("singlePlayerButton", "IDS_FRONTEND_SINGLEPLAYER"), ("multiPlayerButton", "IDS_FRONTEND_MULTIPLAYER"),
               ("qelButton", "IDS_FRONTEND_ONLINE"), ("optionsButton", "IDS_FRONTEND_OPTIONS"),
               ("updateButton", "IDS_FRONTEND_UPDATE"), ("quitButton", "IDS_FRONTEND_QUIT"),
               ("helvathButton", "IDS_FRONTEND_EARLIEREDITION")]
    row = 0
    for label, text in buttons:
        if label in ("updateButton", "helvathButton"):
            button(a, label, 0, 0, text, 0, 0)
            continue
        button(a, label, 432, 320 + row * 44, text)
        row += 1
    a.string("updateProcessCommandLine", "")
    a.string("helvathProcessCommandLine", "")
    return a


def tab_window(a, title):
    with a.block("tabWindow"):
        a._line("topLeftOffset [ 32 , 24 ]")
        a._line("buttonTopLeftOffset [ 12 , 60 ]")
        a._line("buttonSize [ 160 , 32 ]")
        a.rect("buttonIndicatorArea", 0, 0, 0, 0)
        a.string("buttonIndicatorBackdrop", "")
        a.string("titleStringId", title)
        a.string("titleFontId", "TabbedScreenTitle")
        a.rect("titleArea", 12, 8, 600, 40)
        a.rect("titleOverlayArea", 0, 0, 0, 0)
        a.string("titleOverlay", "")
        a.rect("buttonsBackdropArea", 0, 48, 184, 620)
        a.rect("buttonsBackdropDetailArea", 0, 0, 0, 0)
        a.rect("contentArea", 196, 48, 764, 620)
        a.string("buttonsBackdrop", "FrontEnd_Panel")
        a.string("buttonsBackdropDetail", "")
        a.string("contentBackdrop", "FrontEnd_Panel")
        button_look(a, "nonActiveButtonInternals", "Common_ButtonUnderlay")
        button_look(a, "activeButtonInternals", "FrontEnd_TabButtonActive")
        button(a, "closeButton", 12, 680, "IDS_FRONTEND_BACK")


def galaxy_info(a, x, y, width, height):
    with a.block("galaxyInfoWindow"):
        a.rect("area", x, y, width, height)


LOCATIONS = ["BuiltInSmall", "BuiltInMedium", "BuiltInLarge", "UserGenerated", "Starloom"]


def single_player_setup():
    a = ArchiveText()
    tab_window(a, "IDS_FRONTEND_SINGLEPLAYERTITLE")
    with a.block("newGame"):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", "IDS_FRONTEND_NEWGAME")
        with a.block("galaxySetupWindow"):
            a.rect("area", 20, 20, 724, 520)
            with a.block("ScenarioFileLocationButton"):
                a.rect("area", 0, 0, 160, 28)
                a.string("fontId", BUTTON_FONT)
                a.int("iconOffsetFromLeft", 0)
                a.int("textOffsetFromLeft", 0)
                a.string("underlay", "Common_ButtonUnderlay")
                a.string("overlay", "")
                for location in LOCATIONS:
                    with a.block(location):
                        a.string("icon", "")
                        a.string("text", "IDS_FRONTEND_MAPSIZE_" + location.upper())
            with a.block("scenarioList"):
                a.rect("area", 0, 40, 320, 440)
                a.int("itemGap", 0)
            galaxy_info(a, 344, 40, 380, 200)
            button(a, "openGameOptionsDialogButton", 344, 452, "IDS_FRONTEND_GAMEOPTIONS", width=200)
        button(a, "playNewGameButton", 20, 560, "IDS_FRONTEND_PLAY")
    for label, text, action in (("loadSavedGame", "IDS_FRONTEND_LOADSAVEDGAME", "IDS_FRONTEND_LOAD"),
                                ("loadRecordedGame", "IDS_FRONTEND_WATCHRECORD", "IDS_FRONTEND_WATCH")):
        with a.block(label):
            a.string("tabButtonIcon", "")
            a.string("tabButtonText", text)
            with a.block("fileNameListLabel"):
                a.rect("area", 20, 20, 320, 24)
                a.string("fontId", "Label")
            with a.block("fileNameList"):
                a.rect("area", 20, 60, 320, 460)
                a.int("itemGap", 0)
            with a.block("selectGameSaveTypeWindow"):
                a.rect("area", 364, 20, 200, 28)
            button(a, "loadButton", 20, 560, action)
            galaxy_info(a, 364, 60, 380, 200)
    profile_tab(a)
    galaxy_randomizer_tab(a)
    with a.block("achievements"):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", "IDS_FRONTEND_ACHIEVEMENTS")
        with a.block("achievementsWindow"):
            a.rect("area", 20, 20, 724, 580)
    return a


def galaxy_randomizer_tab(a):
    """The random map editor's tab in a setup screen's layout: the tab's keys and the editor's place
    (the editor has its file)."""
    with a.block("galaxyRandomizer"):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", "IDS_FRONTEND_GALAXYRANDOMIZER")
        with a.block("galaxyRandomizerWindow"):
            a.rect("area", 20, 20, 724, 580)


def star_params(a, key, star_type, radius, player_count):
    with a.block(key):
        a.string("type", star_type)
        a.float("radius", radius)
        a.float("connectionStarRadiusRange", 0.6)
        a.float("connectionChance", 0.5)
        a.int("maxPlayerCount", player_count)
        a.int("ringCount", 0)


def planet_group(a, key, min_count, max_count, types):
    with a.block(key):
        a.int("minCount", min_count)
        a.int("maxCount", max_count)
        a.int("planetTypeCount", len(types))
        for planet_type in types:
            a.string("planetType", planet_type)


def ring_params(a, key):
    with a.block(key):
        with a.block("starRadiusRange"):
            a.float("minPercentage", 0.4)
            a.float("maxPercentage", 0.9)
        a.float("militiaColonizationPerc", 0.0)
        a.int("planetGroupCount", 1)
        planet_group(a, "planetGroup", 1, 2, ["Desert"])


def galaxy_randomizer():
    """The random map editor: the files and their buttons at the left; the map's scale and counts,
    the stars, the rings of the chosen star and the planet groups of the chosen ring at the right."""
    a = ArchiveText()
    text_entry_def(a, "textEntryDef")
    with a.block("scrollBarDef"):
        a.string("labelFontId", "Label")
        a.int("labelWidth", 150)
    label(a, "fileListLabel", 0, 0, 200, 24, text="IDS_RANDOMIZER_FILES")
    with a.block("fileList"):
        a.rect("area", 0, 28, 200, 300)
        a.int("itemGap", 0)
    # Buttons are drawn at their underlay's width of 160, centred in their area.
    for index, (key, text) in enumerate((("previewButton", "IDS_RANDOMIZER_PREVIEW"),
                                         ("createScenarioButton", "IDS_RANDOMIZER_CREATE"),
                                         ("deleteScenarioButton", "IDS_RANDOMIZER_DELETE"),
                                         ("copyScenarioButton", "IDS_RANDOMIZER_COPY"),
                                         ("renameScenarioButton", "IDS_RANDOMIZER_RENAME"),
                                         ("saveScenarioButton", "IDS_RANDOMIZER_SAVE"))):
        button(a, key, 20, 340 + index * 36, text)
    with a.block("galaxyScaleScrollBarDef"):
        a.string("labelFontId", "Label")
        a.int("labelWidth", 150)
    with a.block("galaxyScaleScrollBar"):
        a.rect("area", 220, 0, 504, 24)
        a.string("text", "IDS_RANDOMIZER_GALAXYSCALE")
    label(a, "galaxyPlayerCountLabel", 220, 30, 130, 24, text="IDS_RANDOMIZER_PLAYERS")
    label(a, "galaxyPlanetCountLabel", 440, 30, 130, 24, text="IDS_RANDOMIZER_PLANETS")
    label(a, "galaxyPlayerCount", 350, 30, 70, 24)
    label(a, "galaxyPlanetCount", 570, 30, 150, 24)
    label(a, "starListLabel", 220, 64, 160, 24, text="IDS_RANDOMIZER_STARS")
    with a.block("starList"):
        a.rect("area", 220, 92, 160, 150)
        a.int("itemGap", 0)
    button(a, "addStarButton", 220, 250, "IDS_RANDOMIZER_ADD")
    button(a, "removeStarButton", 220, 282, "IDS_RANDOMIZER_REMOVE")
    button(a, "selectStarTypeButton", 400, 64, "IDS_RANDOMIZER_STARTYPE")
    text_entry(a, "starPlayerCountTextEntry", 574, 64, 150, 110, "IDS_RANDOMIZER_STARPLAYERS")
    for index, (key, text) in enumerate((("starRadiusScrollBar", "IDS_RANDOMIZER_STARRADIUS"),
                                         ("starConnectionsRangeScrollBar", "IDS_RANDOMIZER_CONNECTIONRANGE"),
                                         ("starConnectionsChanceScrollBar", "IDS_RANDOMIZER_CONNECTIONCHANCE"))):
        with a.block(key):
            a.rect("area", 400, 104 + index * 30, 324, 24)
            a.string("text", text)
    label(a, "ringListLabel", 220, 320, 160, 24, text="IDS_RANDOMIZER_RINGS")
    with a.block("ringList"):
        a.rect("area", 220, 348, 160, 120)
        a.int("itemGap", 0)
    button(a, "addRingButton", 220, 476, "IDS_RANDOMIZER_ADD")
    button(a, "removeRingButton", 220, 508, "IDS_RANDOMIZER_REMOVE")
    for index, (key, text) in enumerate((("ringMinRangeScrollBar", "IDS_RANDOMIZER_RINGMIN"),
                                         ("ringMaxRangeScrollBar", "IDS_RANDOMIZER_RINGMAX"),
                                         ("militiaColonizationPercScrollBar", "IDS_RANDOMIZER_MILITIA"))):
        with a.block(key):
            a.rect("area", 400, 320 + index * 30, 324, 24)
            a.string("text", text)
    label(a, "planetListLabel", 400, 414, 160, 24, text="IDS_RANDOMIZER_PLANETGROUPS")
    with a.block("planetList"):
        a.rect("area", 400, 442, 160, 70)
        a.int("itemGap", 0)
    button(a, "addPlanetButton", 400, 520, "IDS_RANDOMIZER_ADD")
    button(a, "removePlanetButton", 400, 552, "IDS_RANDOMIZER_REMOVE")
    button(a, "selectPlanetTypeButton", 564, 442, "IDS_RANDOMIZER_PLANETTYPE")
    text_entry(a, "planetMinCountTextEntry", 574, 478, 150, 110, "IDS_RANDOMIZER_MINCOUNT")
    text_entry(a, "planetMaxCountTextEntry", 574, 512, 150, 110, "IDS_RANDOMIZER_MAXCOUNT")
    a.int("minGalaxyScale", 250)
    a.int("maxGalaxyScale", 4000)
    a.int("minStarRadius", 50)
    a.int("maxStarRadius", 400)
    a.string("starListItemStringId", "IDS_RANDOMIZER_STARITEM")
    a.string("ringListItemStringId", "IDS_RANDOMIZER_RINGITEM")
    a.string("newScenarioTemplateName", "Random-Small")
    star_params(a, "newStarTemplate", "RandomStar", 160.0, 1)
    ring_params(a, "newRingTemplate")
    planet_group(a, "newPlanetTemplate", 1, 2, ["Desert"])
    return a


def galaxy_randomizer_rename_dialog():
    a = ArchiveText()
    dialog_keys(a, 460, 200, "IDS_RANDOMIZER_RENAMETITLE")
    text_entry_def(a, "textEntryDef")
    text_entry(a, "textEntry", 0, 10, 412, 100, "IDS_RANDOMIZER_FILENAME")
    return a


def galaxy_randomizer_type_dialog():
    a = ArchiveText()
    dialog_keys(a, 400, 460, "IDS_RANDOMIZER_TYPETITLE")
    with a.block("typeList"):
        a.rect("area", 0, 0, 352, 330)
        a.int("itemGap", 0)
    return a


def profile_tab(a, key="playerSetup"):
    """The profile tab's block in a setup screen's layout: the tab's own keys (the page has its file)."""
    with a.block(key):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", "IDS_FRONTEND_PLAYERPROFILE")


def player_setup_content():
    """The profile page: the emblem and name large at the top, the three races' portraits under them,
    and the buttons that change name, emblem and portrait."""
    a = ArchiveText()
    with a.block("picturePreviewWindow"):
        a.rect("area", 20, 200, 724, 300)
        a.string("backdrop", "FrontEnd_Panel")
        a.string("overlay", "")
        for d in range(3):
            a.rect("racePictureArea-%d" % d, 22 + d * 240, 22, 200, 256)
    button(a, "changeNameButton", 20, 560, "IDS_FRONTEND_CHANGENAME", width=200)
    button(a, "changeThemeButton", 240, 560, "IDS_FRONTEND_CHANGETHEME", width=200)
    button(a, "changePictureButton", 460, 560, "IDS_FRONTEND_CHANGEPICTURE", width=200)
    with a.block("bigNameAndIconWindow"):
        a.rect("area", 20, 20, 724, 160)
        a.rect("iconBackdropArea", 0, 0, 160, 160)
        a.rect("iconArea", 16, 16, 128, 128)
        a.rect("nameArea", 184, 56, 520, 48)
        a.string("nameFont", "TabbedScreenTitle")
        backdrops = [("FrontEnd_Panel", 0, 4), ("FrontEnd_Backdrop", 5, 9)]
        a.int("iconBackdropDefCount", len(backdrops))
        for brush, start, stop in backdrops:
            with a.block("iconBackdropDef"):
                a.string("backdropBrush", brush)
                a.int("themeIndexStart", start)
                a.int("themeIndexStop", stop)
    return a


def player_theme_button():
    """The look of every theme and colour button of the picker and the lobby rows."""
    a = ArchiveText()
    a.string("underlayOn", "FrontEnd_ThemeButtonOn")
    a.string("underlayOff", "FrontEnd_ThemeButtonOff")
    a.string("overlayOn", "")
    a.string("overlayOff", "")
    a._line("themeOffset [ 0 , 0 ]")
    a._line("themeOffsetWhenButtonDown [ 1 , 1 ]")
    return a


def dialog_frame(a, width, height, buttons):
    """The look every front-end dialog shares: the dimmed backdrop, the panel, the title and content
    areas, and its buttons (label, left edge, text) along the bottom."""
    a.float("backdropDimPercentage", 0.5)
    a.string("backdropBrush", "FrontEnd_Panel")
    a.string("titleOverlayBrush", "")
    a._line("size [ %d , %d ]" % (width, height))
    a.rect("contentRefArea", 24, 60, width - 48, height - 120)
    a.rect("titleRefArea", 24, 12, width - 48, 40)
    a.rect("titleOverlayRefArea", 0, 0, 0, 0)
    for label, x, text in buttons:
        button(a, label, x, height - 44, text)


def dialog_keys(a, width, height, title):
    dialog_frame(a, width, height, [("cancelButton", width // 2 + 20, "IDS_CANCEL"),
                                    ("acceptButton", width // 2 - 180, "IDS_OK")])
    a.string("titleStringId", title)


def player_theme_picker():
    """The emblems in rows of five, the ten colours in one row under them."""
    a = ArchiveText()
    dialog_keys(a, 520, 400, "IDS_FRONTEND_THEMEPICKERTITLE")
    size, stride = THEME_BUTTON_SIZE, (52, 52)
    for grid, offset, row_count in (("themeButton", (106, 0), 5), ("colorButton", (106, 130), 5)):
        a._line("%sSize [ %d , %d ]" % (grid, size[0], size[1]))
        a._line("%sStride [ %d , %d ]" % (grid, stride[0], stride[1]))
        a._line("%sTopLeftOffset [ %d , %d ]" % (grid, offset[0], offset[1]))
        a.int(grid + "MaxRowCount", row_count)
    return a


def change_player_name_dialog():
    a = ArchiveText()
    dialog_keys(a, 460, 200, "IDS_FRONTEND_CHANGENAMETITLE")
    text_entry_def(a, "textEntryDef")
    text_entry(a, "nameTextEntry", 0, 10, 412, 100, "IDS_FRONTEND_PLAYERNAME")
    return a


def label(a, key, x, y, width, height, font="Label", text=None):
    with a.block(key):
        a.rect("area", x, y, width, height)
        a.string("fontId", font)
        if text is not None:
            a.string("text", text)


def achievements():
    """The achievements tab's window: the list at the left, the share and the chosen one at the right."""
    a = ArchiveText()
    with a.block("achievementsList"):
        a.rect("area", 0, 0, 320, 560)
        a.int("itemGap", 0)
    label(a, "percCompleteLabel", 344, 0, 200, 24, text="IDS_ACHIEVEMENTS_PERCENTCOMPLETE")
    label(a, "percCompleteValue", 552, 0, 120, 24)
    label(a, "selectedName", 344, 48, 380, 28, font="WindowSubTitle")
    label(a, "selectedIsCompletedLabel", 344, 84, 200, 24)
    label(a, "selectedIsCompletedValue", 552, 84, 172, 24)
    with a.block("selectedDesc"):
        a.rect("area", 464, 124, 260, 140)
        a.string("font", "Label")
    a.string("selectedIsCompletedLabelString", "IDS_ACHIEVEMENTS_STATE")
    a.string("isCompletedString", "IDS_ACHIEVEMENTS_COMPLETED")
    a.string("isNotCompletedString", "IDS_ACHIEVEMENTS_NOTCOMPLETED")
    a.string("iconBackdrop", "FrontEnd_Panel")
    a.string("notCompletedIcon", "Achievement_NotCompleted")
    a.rect("iconArea", 352, 132, 88, 88)
    a.rect("iconBackdropArea", 344, 124, 104, 104)
    return a


def player_setup_window(a, area, row_height, name_width, widths):
    """The seats' rows: the name, then the status, difficulty, team, theme, race and ready columns."""
    with a.block("playerSetupWindow"):
        a.rect("area", *area)
        a.int("rowHeight", row_height)
        a.int("nameColumnWidth", name_width)
        a.string("nameFont", "PlayerName")
        for column, width in zip(("status", "difficulty", "team", "theme", "race", "ready"), widths):
            a.int(column + "ColumnWidth", width)
        button_look(a, "buttonInternals", "Common_ButtonUnderlay")


def single_player_lobby():
    a = ArchiveText()
    a.string("backdrop", "FrontEnd_Backdrop")
    button(a, "backButton", 44, 704, "IDS_FRONTEND_BACK")
    button(a, "startGameButton", 820, 704, "IDS_FRONTEND_START")
    button(a, "openGameOptionsDialogButton", 432, 704, "IDS_FRONTEND_GAMEOPTIONS")
    # Alone nobody waits for anybody: no ready column.
    player_setup_window(a, (44, 60, 936, 400), 36, 196, (148, 148, 148, 148, 148, 0))
    galaxy_info(a, 44, 480, 600, 200)
    return a


def text_entry(a, label, x, y, width, label_width, label_text, height=28):
    with a.block(label):
        a.rect("area", x, y, width, height)
        a.int("labelWidth", label_width)
        a.string("labelText", label_text)


def text_entry_def(a, label):
    with a.block(label):
        a.string("labelFontId", "Label")
        a.string("textEntryFontId", "TextEntry")


def game_name_and_password(a):
    with a.block("gameNameAndPasswordEntryWindow"):
        a.rect("area", 20, 12, 724, 72)
        text_entry(a, "gameNameTextEntry", 0, 0, 420, 140, "IDS_FRONTEND_GAMENAME")
        text_entry(a, "gamePasswordTextEntry", 0, 36, 420, 140, "IDS_FRONTEND_GAMEPASSWORD")
        a.string("gameNameFormat", "IDS_FRONTEND_GAMENAMEFORMAT")


def multi_player_setup():
    a = ArchiveText()
    tab_window(a, "IDS_FRONTEND_MULTIPLAYERTITLE")
    text_entry_def(a, "sharedScreenTextEntryDef")
    with a.block("newGameContentWindow"):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", "IDS_FRONTEND_HOSTGAME")
        game_name_and_password(a)
        with a.block("galaxySetupWindow"):
            a.rect("area", 20, 96, 724, 450)
            with a.block("ScenarioFileLocationButton"):
                a.rect("area", 0, 0, 160, 28)
                a.string("fontId", BUTTON_FONT)
                a.int("iconOffsetFromLeft", 0)
                a.int("textOffsetFromLeft", 0)
                a.string("underlay", "Common_ButtonUnderlay")
                a.string("overlay", "")
                for location in LOCATIONS:
                    with a.block(location):
                        a.string("icon", "")
                        a.string("text", "IDS_FRONTEND_MAPSIZE_" + location.upper())
            with a.block("scenarioList"):
                a.rect("area", 0, 40, 320, 400)
                a.int("itemGap", 0)
            galaxy_info(a, 344, 40, 380, 200)
            button(a, "openGameOptionsDialogButton", 344, 412, "IDS_FRONTEND_GAMEOPTIONS", width=200)
        button(a, "playNewGameButton", 20, 560, "IDS_FRONTEND_HOST")
    with a.block("loadGameContentWindow"):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", "IDS_FRONTEND_LOADSAVEDGAME")
        game_name_and_password(a)
        with a.block("fileNameListLabel"):
            a.rect("area", 20, 96, 320, 24)
            a.string("fontId", "Label")
        with a.block("fileNameList"):
            a.rect("area", 20, 128, 320, 412)
            a.int("itemGap", 0)
        with a.block("selectGameSaveTypeWindow"):
            a.rect("area", 364, 96, 200, 28)
        button(a, "loadButton", 20, 560, "IDS_FRONTEND_HOST")
        galaxy_info(a, 364, 136, 380, 200)
    with a.block("joinGameContentWindow"):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", "IDS_FRONTEND_JOINGAME")
        text_entry(a, "hostAddressTextEntry", 20, 12, 420, 140, "IDS_FRONTEND_HOSTADDRESS")
        text_entry(a, "hostPortTextEntry", 20, 48, 260, 140, "IDS_FRONTEND_HOSTPORT")
        with a.block("gameBroadcastResponseLabel"):
            a.rect("area", 20, 96, 420, 24)
            a.string("fontId", "Label")
            a.string("text", "IDS_FRONTEND_LANGAMES")
        with a.block("gameBroadcastResponseList"):
            a.rect("area", 20, 124, 420, 400)
            a.int("itemGap", 0)
        button(a, "resetGameBroadcastButton", 460, 124, "IDS_FRONTEND_SEARCHAGAIN")
        button(a, "joinGameButton", 20, 560, "IDS_FRONTEND_JOIN")
        with a.block("passwordDialog"):
            a.float("backdropDimPercentage", 0.5)
            a.string("backdropBrush", "FrontEnd_Panel")
            a.string("titleOverlayBrush", "")
            a._line("size [ 420 , 200 ]")
            a.rect("contentRefArea", 24, 60, 372, 80)
            a.rect("titleRefArea", 24, 12, 372, 40)
            a.rect("titleOverlayRefArea", 0, 0, 0, 0)
            button(a, "cancelButton", 230, 150, "IDS_CANCEL")
            button(a, "acceptButton", 30, 150, "IDS_OK")
            a.string("titleStringId", "IDS_FRONTEND_ENTERPASSWORD")
            text_entry(a, "passwordTextEntry", 24, 80, 372, 120, "IDS_FRONTEND_GAMEPASSWORD")
    profile_tab(a, "playerSetupContentWindow")
    galaxy_randomizer_tab(a)
    return a


def multi_player_lobby():
    a = ArchiveText()
    a.string("backdrop", "FrontEnd_Backdrop")
    text_entry_def(a, "textEntryDef")
    button(a, "backButton", 44, 704, "IDS_FRONTEND_BACK")
    button(a, "startGameButton", 820, 704, "IDS_FRONTEND_START")
    button(a, "openGameOptionsDialogButton", 432, 704, "IDS_FRONTEND_GAMEOPTIONS")
    with a.block("chatReceivedTextList"):
        a.rect("area", 520, 420, 460, 230)
        a.int("itemGap", 0)
    text_entry(a, "chatEntry", 520, 660, 460, 60, "IDS_FRONTEND_CHAT")
    player_setup_window(a, (44, 40, 936, 370), 36, 176, (134, 120, 110, 120, 160, 116))
    galaxy_info(a, 44, 420, 460, 200)
    return a


def message_dialog():
    """The message box: a title, a text and OK, over a dimmed screen."""
    a = ArchiveText()
    a.float("backdropDimPercentage", 0.5)
    a.string("backdropBrush", "FrontEnd_Panel")
    a.string("titleOverlayBrush", "")
    a._line("size [ 480 , 240 ]")
    a.rect("contentRefArea", 24, 60, 432, 120)
    a.rect("titleRefArea", 24, 12, 432, 40)
    a.rect("titleOverlayRefArea", 0, 0, 0, 0)
    button(a, "acceptButton", 160, 196, "IDS_OK")
    return a


SAVE_TYPES = ["SavedSinglePlayer", "SavedMultiPlayer", "AutoSavedSinglePlayer", "AutoSavedMultiPlayer",
              "RecordedSinglePlayer", "RecordedMultiPlayer", "AutoRecordedSinglePlayer", "AutoRecordedMultiPlayer"]


def select_game_save_type():
    """The save-kind selector: its button, inside the selector's area, and each kind's label."""
    a = ArchiveText()
    button(a, "changeTypeButton", 0, 0, "IDS_FRONTEND_CHANGESAVETYPE", width=200)
    for name in SAVE_TYPES:
        a.string("labelText-" + name, "IDS_FRONTEND_SAVETYPE_" + name.upper())
    return a


GAME_OPTIONS_SIZE = (600, 420)


def game_options_dialog():
    """The game options: twelve buttons in two columns, each flipping or stepping through its option's values."""
    a = ArchiveText()
    width, height = GAME_OPTIONS_SIZE
    dialog_frame(a, width, height, [("cancelButton", 320, "IDS_CANCEL"), ("acceptButton", 120, "IDS_OK")])
    a.string("titleStringId", "IDS_GAMEOPTIONS_TITLE")
    for index, (key, _, values) in enumerate(GAME_OPTIONS):
        # The switches fill the left column's top, the paces follow; inside the content area.
        column, row = index // 6, index % 6
        with a.block(key):
            a.rect("area", column * 284, row * 40, 268, 30)
            a.string("fontId", BUTTON_FONT)
            a.int("iconOffsetFromLeft", 0)
            a.int("textOffsetFromLeft", 0)
            a.string("underlay", "Common_ButtonUnderlay")
            a.string("overlay", "")
            # A yes/no option reads its two states as "true" then "false"; the others one block per value.
            states = [("true", "On"), ("false", "Off")] if values is SWITCH else [(v, v) for v, _ in values]
            for block, value in states:
                with a.block(block):
                    a.string("icon", "")
                    a.string("text", game_option_string_id(key, value))
    return a


def build_layouts():
    return {
        "MessageDialog": message_dialog(),
        "MainMenuScreen": main_menu(),
        "SinglePlayerSetupScreen": single_player_setup(),
        "SinglePlayerGameLobbyScreen": single_player_lobby(),
        "MultiPlayerSetupScreen": multi_player_setup(),
        "MultiPlayerGameLobbyScreen": multi_player_lobby(),
        "GameOptionsDialog": game_options_dialog(),
        "SelectGameSaveType": select_game_save_type(),
        "Achievements": achievements(),
        "PlayerSetupContentWindow": player_setup_content(),
        "PlayerThemeButton": player_theme_button(),
        "PlayerThemePickerDialog": player_theme_picker(),
        "ChangePlayerNameDialog": change_player_name_dialog(),
        "GalaxyRandomizer": galaxy_randomizer(),
        "GalaxyRandomizerRenameFileDialog": galaxy_randomizer_rename_dialog(),
        "GalaxyRandomizerEntityTypeDialog": galaxy_randomizer_type_dialog(),
    }
