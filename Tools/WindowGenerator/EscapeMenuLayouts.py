"""The in-game menus' part of the window data: the escape menu's layout (quit, save, load, record,
watch and network status tabs), the overwrite question of its save tabs, the game over dialog and the
record playback panel, and the game over dialog's race pictures (a brush file loaded only while the
dialog is shown). They wear the front end's look (FrontEndLayouts.py) and the common controls'
brushes. Used by GenerateWindowData.py."""

from ArchiveText import ArchiveText
from FrontEndLayouts import BUTTON_FONT, button, button_look, dialog_frame, galaxy_info, tab_window


GAME_OVER_ATLAS_SIZE = 512
GAME_OVER_TEXTURE_NAME = "GameOverSkin.png"
# Loaded only while the game over dialog is shown.
GAME_OVER_BRUSH_FILE = "GameOver.brushes"
GAME_OVER_PICTURE_SIZE = (254, 90)
GAME_OVER_BACKDROP_SIZE = (48, 48)
# (race as the race files name its brushes, its colour)
GAME_OVER_RACES = [("Halden", (90, 170, 230)), ("Sorr", (170, 120, 230)), ("Marauder", (220, 150, 70))]


def draw_game_over_picture(atlas, box, colour, has_won):
    """A sky for the race: light rising to a star when won, a darkening field and a broken ring when lost."""
    left, top, right, bottom = box
    width, height = right - left, bottom - top
    cx, cy = width // 2, height // 2
    for y in range(height):
        for x in range(width):
            t = y / (height - 1)
            fade = (1.0 - t) if has_won else t
            base = tuple(int(c * (0.25 + 0.5 * fade)) if has_won else int(c * 0.15 + 60 * (1.0 - fade)) for c in colour)
            d2 = (x - cx) ** 2 + ((y - cy) * 2) ** 2
            pixel = base
            if has_won and (abs(x - cx) + abs(y - cy) * 4 <= 28 or abs(x - cx) * 4 + abs(y - cy) <= 28):
                pixel = (255, 240, 190)
            elif not has_won and 30 ** 2 <= d2 <= 34 ** 2 and not (x - cx > 0 and abs(y - cy) < 6):
                pixel = (150, 40, 40)
            atlas.put(left + x, top + y, pixel + (255,))


def draw_game_over_backdrop(atlas, box, colour):
    left, top, right, bottom = box
    width, height = right - left, bottom - top
    for y in range(height):
        for x in range(width):
            rim = x < 2 or y < 2 or x >= width - 2 or y >= height - 2
            pixel = colour if rim else tuple(c // 3 for c in colour)
            atlas.put(left + x, top + y, pixel + (255,))


def build_game_over_brushes(b, atlas):
    for race, colour in GAME_OVER_RACES:
        for result, has_won in (("Won", True), ("Lost", False)):
            b.add("GameOver_%s_%s" % (race, result), GAME_OVER_PICTURE_SIZE,
                  lambda box, s, c=colour, w=has_won: draw_game_over_picture(atlas, box, c, w), stateful=False)
        b.add("GameOver_%s_Backdrop" % race, GAME_OVER_BACKDROP_SIZE,
              lambda box, s, c=colour: draw_game_over_backdrop(atlas, box, c), stateful=False)


def check_box_def(a, label):
    with a.block(label):
        a.int("boxWidth", 20)
        a.string("textFontId", "Label")
        a.int("textLeftOffset", 28)
        a.string("boxBackdrop", "Common_CheckBoxBackdrop")
        a.string("boxOverlayWhenOn", "Common_CheckBoxMark")
        a.string("boxOverlayWhenOff", "")


def check_box(a, label, x, y, text):
    with a.block(label):
        a.rect("area", x, y, 320, 24)
        a.string("text", text)


def save_tab(a, label, tab_text, auto_label, auto_text):
    with a.block(label):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", tab_text)
        with a.block("fileNameTextEntry"):
            a.rect("area", 20, 20, 420, 28)
            a.int("labelWidth", 100)
            a.string("labelText", "IDS_ESCAPEMENU_FILENAME")
        with a.block("fileNameListLabel"):
            a.rect("area", 20, 60, 320, 24)
            a.string("fontId", "Label")
            a.string("text", "IDS_ESCAPEMENU_EXISTINGFILES")
        with a.block("fileNameList"):
            a.rect("area", 20, 92, 320, 420)
            a.int("itemGap", 0)
        button(a, "saveButton", 460, 20, "IDS_ESCAPEMENU_SAVE")
        check_box_def(a, auto_label + "Def")
        check_box(a, auto_label, 20, 530, auto_text)
        galaxy_info(a, 364, 92, 380, 200)


def load_tab(a, label, tab_text, action):
    with a.block(label):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", tab_text)
        with a.block("fileNameListLabel"):
            a.rect("area", 20, 20, 320, 24)
            a.string("fontId", "Label")
        with a.block("fileNameList"):
            a.rect("area", 20, 60, 320, 460)
            a.int("itemGap", 0)
        with a.block("selectGameSaveTypeWindow"):
            a.rect("area", 364, 20, 200, 28)
            a.string("fontId", BUTTON_FONT)
            a.int("iconOffsetFromLeft", 0)
            a.int("textOffsetFromLeft", 0)
            a.string("underlay", "Common_ButtonUnderlay")
            a.string("overlay", "")
            for kind in ("Manual", "Automatic"):
                with a.block(kind):
                    a.string("icon", "")
                    a.string("text", "IDS_FRONTEND_SAVEKIND_" + kind.upper())
        button(a, "loadButton", 20, 540, action)
        galaxy_info(a, 364, 60, 380, 200)


def network_status_tab(a):
    with a.block("networkStatus"):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", "IDS_ESCAPEMENU_NETWORKSTATUS")
        a.string("computerSpeedLabelTextId", "IDS_ESCAPEMENU_COMPUTERSPEED")
        a.string("networkSpeedLabelTextId", "IDS_ESCAPEMENU_NETWORKSPEED")
        a.string("playerStatusLabelTextId", "IDS_ESCAPEMENU_PLAYERSTATUS")
        a.rect("computerSpeedLabelArea", 260, 16, 110, 28)
        a.rect("networkSpeedLabelArea", 370, 16, 110, 28)
        a.rect("playerStatusLabelArea", 480, 16, 130, 28)
        a.rect("firstPlayerWindowArea", 16, 52, 736, 40)
        a._line("playerWindowStride [ 0 , 44 ]")
        with a.block("playerWindowDef"):
            for key, text in (("statusOkTextId", "OK"), ("statusLaggingTextId", "LAGGING"),
                              ("statusMigratingTextId", "MIGRATING"), ("statusLoadingTextId", "LOADING"),
                              ("statusDisconnectedTextId", "DISCONNECTED")):
                a.string(key, "IDS_ESCAPEMENU_PLAYERSTATUS_" + text)
            a.string("dropLaggingPlayerTextId", "IDS_ESCAPEMENU_DROPLAGGINGPLAYER")
            a.string("dropMigratingPlayerTextId", "IDS_ESCAPEMENU_DROPMIGRATINGPLAYER")
            a.string("cancelMigrationTextId", "IDS_ESCAPEMENU_CANCELMIGRATION")
            a.string("dropLaggingPlayerIcon", "")
            a.string("dropMigratingPlayerIcon", "")
            a.string("cancelMigrationIcon", "")
            a.rect("themeArea", 4, 4, 32, 32)
            a.rect("nameArea", 44, 0, 200, 40)
            a.rect("computerSpeedArea", 244, 0, 110, 40)
            a.rect("networkSpeedArea", 354, 0, 110, 40)
            a.rect("statusArea", 464, 0, 130, 40)
            with a.block("actionButtonInternals"):
                a.rect("area", 600, 6, 130, 28)
                a.string("fontId", BUTTON_FONT)
                a.int("iconOffsetFromLeft", 0)
                a.int("textOffsetFromLeft", 0)
                a.string("underlay", "Common_ButtonUnderlay")
                a.string("overlay", "")


def escape_menu():
    a = ArchiveText()
    tab_window(a, "IDS_ESCAPEMENU_TITLE")
    with a.block("sharedScreenTextEntryDef"):
        a.string("labelFontId", "Label")
        a.string("textEntryFontId", "TextEntry")
    with a.block("quitGame"):
        a.string("tabButtonIcon", "")
        a.string("tabButtonText", "IDS_ESCAPEMENU_QUITTAB")
        button(a, "quitGameButton", 20, 20, "IDS_ESCAPEMENU_QUITGAME", 220)
        button(a, "surrenderButton", 20, 64, "IDS_ESCAPEMENU_SURRENDER", 220)
    save_tab(a, "saveGame", "IDS_ESCAPEMENU_SAVETAB", "autoSaveCheckBox", "IDS_ESCAPEMENU_AUTOSAVE")
    save_tab(a, "recordGame", "IDS_ESCAPEMENU_RECORDTAB", "autoRecordCheckBox", "IDS_ESCAPEMENU_AUTORECORD")
    load_tab(a, "loadGame", "IDS_ESCAPEMENU_LOADTAB", "IDS_FRONTEND_LOAD")
    load_tab(a, "watchGame", "IDS_ESCAPEMENU_WATCHTAB", "IDS_FRONTEND_WATCH")
    network_status_tab(a)
    # The option tabs read their own layouts; the menu holds only the look they share.
    from OptionsLayouts import shared_def
    shared_def(a, "optionsScreenSharedDef")
    return a


def ask_to_overwrite():
    a = ArchiveText()
    dialog_frame(a, 480, 240, [("cancelButton", 260, "IDS_CANCEL"), ("acceptButton", 60, "IDS_OK")])
    a.string("titleText", "IDS_ESCAPEMENU_OVERWRITETITLE")
    with a.block("label"):
        a.rect("area", 0, 0, 0, 0)
        a.string("fontId", "Label")
        a.string("text", "IDS_ESCAPEMENU_OVERWRITETEXT")
    return a


def game_over():
    a = ArchiveText()
    dialog_frame(a, 560, 440, [("acceptButton", 200, "IDS_GAMEOVER_CONTINUE")])
    a.rect("pictureArea", 24, 56, 512, 180)
    a.rect("themeBackdropArea", 24, 248, 96, 96)
    a.rect("themeIconArea", 40, 264, 64, 64)
    a.rect("textBackdropArea", 132, 248, 404, 130)
    a.rect("playerStatusTextArea", 140, 254, 388, 60)
    a.rect("playerPhraseTextArea", 140, 316, 388, 56)
    a.string("playerStatusTextFont", "WindowTitle")
    a.string("playerPhraseTextFont", "Label")
    a.string("textBackdropBrush", "FrontEnd_Panel")
    a.string("textOverlayBrush", "")
    a.string("pictureOverlayBrush", "")
    return a


def playback():
    a = ArchiveText()
    a.rect("topRightRefArea", -268, 8, 260, 124)
    check_box_def(a, "checkBoxDef")
    check_box(a, "toggleIsAllVisibleCheckBox", 8, 96, "IDS_PLAYBACKWINDOW_ALLVISIBLE")
    for label, y in (("playerButton", 8), ("timeButton", 40)):
        with a.block(label):
            a.rect("area", 8, y, 244, 28)
            a.string("fontId", BUTTON_FONT)
            a.int("iconOffsetFromLeft", 0)
            a.int("textOffsetFromLeft", 0)
            a.string("underlay", "Common_ButtonUnderlay")
            a.string("overlay", "")
    with a.block("timeStatusWindow"):
        a.rect("area", 8, 70, 244, 24)
    return a


def build_layouts():
    return {
        "EscapeMenuScreen": escape_menu(),
        "AskToOverwriteFileDialog": ask_to_overwrite(),
        "GameOverDialog": game_over(),
        "Playback": playback(),
    }
