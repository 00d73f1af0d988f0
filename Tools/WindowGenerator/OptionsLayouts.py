"""The layouts of the options screen, its eight tabs and the video confirmation dialog. The option
tabs' layouts serve the escape menu's option tabs too. Used by GenerateWindowData.py."""

from ArchiveText import ArchiveText
from EscapeMenuLayouts import check_box_def, dialog_frame
from FrontEndLayouts import BUTTON_FONT, button, galaxy_info, tab_window

# The controls of a tab stand inside its anchor window, which is the tab moved by this offset.
ANCHOR_OFFSET = (20, 20)
ROW = 28
COLUMN_WIDTH = 350

SOUND_CHECK_BOXES = [
    ("stopSoundsWhenWindowLosesFocusCheckBox", "STOPSOUNDSWHENWINDOWLOSESFOCUS"),
    ("changeMusicVolumeInBattleCheckBox", "CHANGEMUSICVOLUMEINBATTLE"),
]
SOUND_SCROLL_BARS = [
    ("musicVolumeScrollBar", "MUSICVOLUME"),
    ("effectVolumeScrollBar", "EFFECTVOLUME"),
    ("dialogueVolumeScrollBar", "DIALOGUEVOLUME"),
    ("uiVolumeScrollBar", "UIVOLUME"),
]
EFFECT_CHECK_BOXES = [
    ("showAsteroidsCheckBox", "SHOWASTEROIDS"),
    ("showDustCloudsCheckBox", "SHOWDUSTCLOUDS"),
    ("showElevatorsCheckBox", "SHOWELEVATORS"),
    ("showPlanetRingsCheckBox", "SHOWPLANETRINGS"),
    ("showDebrisCheckBox", "SHOWDEBRIS"),
    ("useColoredSkyboxesCheckBox", "USECOLOREDSKYBOXES"),
    ("useDeepSpaceSkyboxesCheckBox", "USEDEEPSPACESKYBOXES"),
    ("shakeCameraCheckBox", "SHAKECAMERA"),
    ("isPostProcessSceneEnabledCheckBox", "POSTPROCESS"),
    ("isShipBrighteningEnabledCheckBox", "SHIPBRIGHTENING"),
    ("showMeshTeamColorCheckBox", "SHOWMESHTEAMCOLOR"),
]
# (layout key, the texture the button sets, as the strings name it)
QUALITY_BUTTONS = [
    ("planetColorTextureQualityButton", "PLANETCOLOR"),
    ("shipColorTextureQualityButton", "SHIPCOLOR"),
    ("shipDataTextureQualityButton", "SHIPDATA"),
    ("shipBumpTextureQualityButton", "SHIPBUMP"),
    ("moduleColorTextureQualityButton", "MODULECOLOR"),
    ("moduleDataTextureQualityButton", "MODULEDATA"),
    ("moduleBumpTextureQualityButton", "MODULEBUMP"),
]
QUALITIES = ["Low", "Medium", "High", "Highest"]
USER_INTERFACE_CHECK_BOXES = [
    ("showInfoCardsCheckBox", "SHOWINFOCARDS"),
    ("showGavWellCheckBox", "SHOWGRAVWELL"),
    ("showConnectionsCheckBox", "SHOWCONNECTIONS"),
    ("showNamesCheckBox", "SHOWNAMES"),
    ("showTeamColorsCheckBox", "SHOWTEAMCOLORS"),
    ("showMainViewIconsCheckBox", "SHOWMAINVIEWICONS"),
    ("showMeshPlayerOwnerIconAlwaysCheckBox", "SHOWOWNERICONALWAYS"),
    ("showEmpireWindowAlliesCheckBox", "EMPIREALLIES"),
    ("showEmpireWindowBackdropCheckBox", "EMPIREBACKDROP"),
    ("showEmpireWindowFleetsCheckBox", "EMPIREFLEETS"),
    ("alwaysShowEmpireWindowFleetsCheckBox", "EMPIREFLEETSALWAYS"),
    ("autoPinPlanetsCheckBox", "AUTOPINPLANETS"),
    ("autoPinCapitalShipsCheckBox", "AUTOPINCAPITALSHIPS"),
    ("autoPinFrigatesCheckBox", "AUTOPINFRIGATES"),
    ("showCargoShipMainViewIconsCheckBox", "CARGOSHIPICONS"),
    ("showTacticalGridCheckBox", "TACTICALGRID"),
    ("alwaysAutoPlaceExtractorsCheckBox", "AUTOPLACEEXTRACTORS"),
    ("invertCameraHorizontalRotationCheckBox", "INVERTHORIZONTAL"),
    ("invertCameraVerticalRotationCheckBox", "INVERTVERTICAL"),
    ("isCameraZoomToCursorCheckBox", "ZOOMTOCURSOR"),
    ("isCameraFreeRotateEnabledCheckBox", "FREEROTATE"),
    ("enableAutoStrafeCheckBox", "AUTOSTRAFE"),
    ("showQuickNPCWindowCheckBox", "QUICKNPCWINDOW"),
]


def text(name):
    return "IDS_OPTIONS_" + name


def tab_keys(a, tab_text):
    a.string("tabButtonIcon", "")
    a.string("tabButtonText", text("TAB_" + tab_text))


def check_box(a, label, x, y, name):
    with a.block(label):
        a.rect("area", x, y, COLUMN_WIDTH - 10, 24)
        a.string("text", text(name))


def scroll_bar(a, label, x, y, name, width=COLUMN_WIDTH - 10):
    with a.block(label):
        a.rect("area", x, y, width, 24)
        a.string("text", text(name))


def label(a, key, x, y, width, name, font="Label"):
    with a.block(key):
        a.rect("area", x, y, width, 24)
        a.string("fontId", font)
        a.string("text", text(name))


def text_list(a, key, x, y, width, height):
    with a.block(key):
        a.rect("area", x, y, width, height)
        a.int("itemGap", 0)


def column_rows(rows, x, top):
    """Places rows down a column from the top: (key, name, x, y)."""
    return [(key, name, x, top + index * ROW) for index, (key, name) in enumerate(rows)]


def options_screen():
    a = ArchiveText()
    tab_window(a, text("TITLE"))
    shared_def(a, "sharedDef")
    return a


def shared_def(a, key):
    with a.block(key):
        check_box_def(a, "screenCheckBoxDef")
        with a.block("screenScrollBarDef"):
            a.string("labelFontId", "Label")
            a.int("labelWidth", 140)
        a._line("anchorOffset [ %d , %d ]" % ANCHOR_OFFSET)


def sound_tab():
    a = ArchiveText()
    tab_keys(a, "SOUND")
    button(a, "resetButton", 0, 540, text("RESET"))
    for key, name, x, y in column_rows(SOUND_CHECK_BOXES, 0, 0):
        check_box(a, key, x, y, name)
    for key, name, x, y in column_rows(SOUND_SCROLL_BARS, 0, 80):
        scroll_bar(a, key, x, y, name, 460)
    return a


def video_tab():
    a = ArchiveText()
    tab_keys(a, "VIDEO")
    a.rect("resolutionListArea", 0, 30, 220, 300)
    a.rect("refreshRateListArea", 240, 30, 160, 300)
    a.rect("multiSampleTypeListArea", 420, 30, 200, 300)
    button(a, "resetButton", 0, 540, text("RESET"))
    button(a, "applyChangesButton", 180, 540, text("APPLY"))
    label(a, "resolutionListLabel", 0, 0, 220, "RESOLUTION")
    label(a, "refreshRateListLabel", 240, 0, 160, "REFRESHRATE")
    label(a, "multiSampleTypeListLabel", 420, 0, 200, "MULTISAMPLETYPE")
    check_box(a, "isWindowedCheckBox", 0, 350, "ISWINDOWED")
    scroll_bar(a, "gammaScrollBar", 0, 390, "GAMMA", 460)
    return a


def effect_tab():
    a = ArchiveText()
    tab_keys(a, "EFFECTS")
    button(a, "resetButton", 0, 540, text("RESET"))
    button(a, "applyChangesButton", 180, 540, text("APPLY"))
    for key, name, x, y in column_rows(EFFECT_CHECK_BOXES, 0, 0):
        check_box(a, key, x, y, name)
    scroll_bar(a, "exhaustTrailDetailScrollBar", 0, len(EFFECT_CHECK_BOXES) * ROW + 8, "EXHAUSTTRAILDETAIL")
    for index, (key, texture) in enumerate(QUALITY_BUTTONS):
        with a.block(key):
            a.rect("area", COLUMN_WIDTH + 20, index * 36, 320, 28)
            a.string("fontId", BUTTON_FONT)
            a.int("iconOffsetFromLeft", 0)
            a.int("textOffsetFromLeft", 0)
            a.string("underlay", "Common_ButtonUnderlay")
            a.string("overlay", "")
            for quality in QUALITIES:
                with a.block("textureQualityInfo-" + quality):
                    a.string("text", text("TEXTUREQUALITY_%s_%s" % (texture, quality.upper())))
                    a.string("icon", "")
    return a


def user_interface_tab():
    a = ArchiveText()
    tab_keys(a, "USERINTERFACE")
    button(a, "resetButton", 0, 540, text("RESET"))
    with a.block("toggleScreenShotModeButton"):
        a.rect("area", 180, 540, 200, 28)
        a.string("fontId", BUTTON_FONT)
        a.int("iconOffsetFromLeft", 0)
        a.int("textOffsetFromLeft", 0)
        a.string("underlay", "Common_ButtonUnderlay")
        a.string("overlay", "")
        a.string("onIcon", "")
        a.string("offIcon", "")
        a.string("onText", text("SCREENSHOTMODE_ON"))
        a.string("offText", text("SCREENSHOTMODE_OFF"))
    half = (len(USER_INTERFACE_CHECK_BOXES) + 1) // 2
    rows = column_rows(USER_INTERFACE_CHECK_BOXES[:half], 0, 0)
    rows += column_rows(USER_INTERFACE_CHECK_BOXES[half:], COLUMN_WIDTH + 20, 0)
    for key, name, x, y in rows:
        check_box(a, key, x, y, name)
    scroll_bar(a, "zoomSensitivityScrollBar", 0, half * ROW + 12, "ZOOMSENSITIVITY")
    return a


def key_bindings_tab():
    a = ArchiveText()
    tab_keys(a, "KEYBINDINGS")
    with a.block("uiMappingList"):
        a.rect("area", 0, 0, 720, 500)
        a.string("fontId", "ListItem")
        a.int("itemHeight", 20)
        a.int("itemTextOffsetFromLeft", 6)
        a.int("nameWidth", 380)
        a.int("scrollBarWidth", 16)
        a.int("scrollWheelDelta", 40)
        a.int("scrollBarDelta", 20)
        a.string("selectedItemBackdrop", "Common_TextListItemSelected")
    button(a, "resetAllMappingsButton", 0, 540, text("RESETALLMAPPINGS"))
    button(a, "addMappingButton", 180, 540, text("ADDMAPPING"))
    button(a, "clearMappingButton", 360, 540, text("CLEARMAPPING"))
    check_box(a, "showMappingsOnInfoCardsCheckBox", 0, 510, "SHOWMAPPINGSONINFOCARDS")
    return a


SAVE_TYPES = ["SavedSinglePlayer", "SavedMultiPlayer", "AutoSavedSinglePlayer", "AutoSavedMultiPlayer",
              "RecordedSinglePlayer", "RecordedMultiPlayer", "AutoRecordedSinglePlayer", "AutoRecordedMultiPlayer"]


def save_games_tab():
    a = ArchiveText()
    tab_keys(a, "SAVEDGAMES")
    with a.block("fileNameListLabel"):
        a.rect("area", 20, 20, 320, 24)
        a.string("fontId", "Label")
    text_list(a, "fileNameList", 20, 60, 320, 460)
    with a.block("selectGameSaveTypeWindow"):
        a.rect("area", 364, 20, 260, 28)
        a.string("fontId", BUTTON_FONT)
        a.int("iconOffsetFromLeft", 0)
        a.int("textOffsetFromLeft", 0)
        a.string("underlay", "Common_ButtonUnderlay")
        a.string("overlay", "")
        for kind in SAVE_TYPES:
            with a.block(kind):
                a.string("icon", "")
                a.string("text", text("SAVETYPE_" + kind.upper()))
    button(a, "eraseButton", 20, 540, text("ERASE"))
    button(a, "eraseAllButton", 200, 540, text("ERASEALL"))
    galaxy_info(a, 364, 60, 380, 200)
    return a


def cinematic_tab():
    a = ArchiveText()
    tab_keys(a, "CINEMATIC")
    check_box(a, "showOpeningCinematicCheckBox", 0, 0, "SHOWOPENINGCINEMATIC")
    return a


def mods_tab():
    a = ArchiveText()
    tab_keys(a, "MODS")
    text_list(a, "availableModNameList", 20, 50, 300, 420)
    text_list(a, "enabledModNameList", 420, 50, 300, 420)
    button(a, "enableModButton", 330, 140, text("ENABLEMOD"), 80)
    button(a, "disableModButton", 330, 180, text("DISABLEMOD"), 80)
    button(a, "increaseModPriorityButton", 420, 480, text("INCREASEMODPRIORITY"), 140)
    button(a, "decreaseModPriorityButton", 580, 480, text("DECREASEMODPRIORITY"), 140)
    button(a, "showModPathButton", 20, 540, text("SHOWMODPATH"))
    button(a, "applyModChangesButton", 560, 540, text("APPLYMODS"))
    label(a, "availableModNameListLabel", 20, 20, 300, "AVAILABLEMODS")
    label(a, "enabledModNameListLabel", 420, 20, 300, "ENABLEDMODS")
    label(a, "enabledModChecksumHeaderLabel", 200, 540, 120, "MODSCHECKSUM")
    with a.block("enabledModChecksumValueLabel"):
        a.rect("area", 320, 540, 200, 24)
        a.string("fontId", "Label")
    a.string("showModPathDialogTitleStringId", text("MODPATHTITLE"))
    a.string("showModPathDialogContentFontId", "Label")
    return a


def confirm_video_changes():
    a = ArchiveText()
    dialog_frame(a, 480, 240, [("cancelButton", 260, "IDS_CANCEL"), ("acceptButton", 60, "IDS_OK")])
    a.string("titleText", text("CONFIRMVIDEOTITLE"))
    with a.block("label"):
        a.rect("area", 0, 0, 0, 0)
        a.string("fontId", "Label")
        a.string("text", text("CONFIRMVIDEOTEXT"))
    return a


def build_layouts():
    return {
        "OptionsScreen": options_screen(),
        "SoundOptionsTabContent": sound_tab(),
        "VideoOptionsTabContent": video_tab(),
        "EffectOptionsTabContent": effect_tab(),
        "UserInterfaceOptionsTabContent": user_interface_tab(),
        "KeyBindingsTabContent": key_bindings_tab(),
        "ManageSaveGames": save_games_tab(),
        "CinematicOptionsTabContent": cinematic_tab(),
        "ManageMods": mods_tab(),
        "ConfirmVideoChangesDialog": confirm_video_changes(),
    }
