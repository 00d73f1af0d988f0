"""The texts of the options screen and its tabs (shared with the escape menu's option tabs), and the
headings of the key-binding list, for make_strings.py."""

OPTIONS_TEXTS = [
    ("IDS_OPTIONS_TITLE", "Options"),
    ("IDS_OPTIONS_TAB_USERINTERFACE", "Interface"),
    ("IDS_OPTIONS_TAB_VIDEO", "Video"),
    ("IDS_OPTIONS_TAB_SOUND", "Sound"),
    ("IDS_OPTIONS_TAB_EFFECTS", "Effects"),
    ("IDS_OPTIONS_TAB_KEYBINDINGS", "Key Bindings"),
    ("IDS_OPTIONS_TAB_SAVEDGAMES", "Saved Games"),
    ("IDS_OPTIONS_TAB_CINEMATIC", "Cinematic"),
    ("IDS_OPTIONS_TAB_MODS", "Mods"),
    ("IDS_OPTIONS_RESET", "Defaults"),
    ("IDS_OPTIONS_APPLY", "Apply"),
    # Sound
    ("IDS_OPTIONS_STOPSOUNDSWHENWINDOWLOSESFOCUS", "Silence when the window is in the background"),
    ("IDS_OPTIONS_CHANGEMUSICVOLUMEINBATTLE", "Raise the music in battle"),
    ("IDS_OPTIONS_MUSICVOLUME", "Music"),
    ("IDS_OPTIONS_EFFECTVOLUME", "Effects"),
    ("IDS_OPTIONS_DIALOGUEVOLUME", "Voices"),
    ("IDS_OPTIONS_UIVOLUME", "Interface"),
    # Video
    ("IDS_OPTIONS_RESOLUTION", "Full-screen resolution"),
    ("IDS_OPTIONS_REFRESHRATE", "Refresh rate"),
    ("IDS_OPTIONS_MULTISAMPLETYPE", "Multisampling"),
    ("IDS_OPTIONS_ISWINDOWED", "Play in a window"),
    ("IDS_OPTIONS_GAMMA", "Gamma"),
    ("IDS_OPTIONS_CONFIRMVIDEOTITLE", "Keep This Display Mode?"),
    ("IDS_OPTIONS_CONFIRMVIDEOTEXT", "The previous mode returns in 15 seconds unless you keep this one."),
    # Effects
    ("IDS_OPTIONS_SHOWASTEROIDS", "Asteroids"),
    ("IDS_OPTIONS_SHOWDUSTCLOUDS", "Dust clouds"),
    ("IDS_OPTIONS_SHOWELEVATORS", "Planet elevators"),
    ("IDS_OPTIONS_SHOWPLANETRINGS", "Planet rings"),
    ("IDS_OPTIONS_SHOWDEBRIS", "Debris"),
    ("IDS_OPTIONS_USECOLOREDSKYBOXES", "Coloured skies"),
    ("IDS_OPTIONS_USEDEEPSPACESKYBOXES", "Deep space skies"),
    ("IDS_OPTIONS_SHAKECAMERA", "Camera shake"),
    ("IDS_OPTIONS_POSTPROCESS", "Glow"),
    ("IDS_OPTIONS_SHIPBRIGHTENING", "Brighten ships"),
    ("IDS_OPTIONS_SHOWMESHTEAMCOLOR", "Team colours on ships"),
    ("IDS_OPTIONS_EXHAUSTTRAILDETAIL", "Engine trails"),
    # Interface
    ("IDS_OPTIONS_SCREENSHOTMODE_ON", "Show the interface"),
    ("IDS_OPTIONS_SCREENSHOTMODE_OFF", "Screenshot mode"),
    ("IDS_OPTIONS_SHOWINFOCARDS", "Info cards"),
    ("IDS_OPTIONS_SHOWGRAVWELL", "Gravity wells"),
    ("IDS_OPTIONS_SHOWCONNECTIONS", "Phase lanes"),
    ("IDS_OPTIONS_SHOWNAMES", "Names"),
    ("IDS_OPTIONS_SHOWTEAMCOLORS", "Team colours"),
    ("IDS_OPTIONS_SHOWMAINVIEWICONS", "Icons in the main view"),
    ("IDS_OPTIONS_SHOWOWNERICONALWAYS", "Owner icons always"),
    ("IDS_OPTIONS_EMPIREALLIES", "Empire list: allies"),
    ("IDS_OPTIONS_EMPIREBACKDROP", "Empire list: backdrop"),
    ("IDS_OPTIONS_EMPIREFLEETS", "Empire list: fleets"),
    ("IDS_OPTIONS_EMPIREFLEETSALWAYS", "Empire list: fleets always"),
    ("IDS_OPTIONS_AUTOPINPLANETS", "Pin new planets"),
    ("IDS_OPTIONS_AUTOPINCAPITALSHIPS", "Pin new capital ships"),
    ("IDS_OPTIONS_AUTOPINFRIGATES", "Pin new frigates"),
    ("IDS_OPTIONS_CARGOSHIPICONS", "Cargo ship icons"),
    ("IDS_OPTIONS_TACTICALGRID", "Tactical grid"),
    ("IDS_OPTIONS_AUTOPLACEEXTRACTORS", "Place extractors automatically"),
    ("IDS_OPTIONS_INVERTHORIZONTAL", "Invert horizontal camera turn"),
    ("IDS_OPTIONS_INVERTVERTICAL", "Invert vertical camera turn"),
    ("IDS_OPTIONS_ZOOMTOCURSOR", "Zoom towards the cursor"),
    ("IDS_OPTIONS_FREEROTATE", "Free camera rotation"),
    ("IDS_OPTIONS_AUTOSTRAFE", "Strafe at the screen edge"),
    ("IDS_OPTIONS_QUICKNPCWINDOW", "Quick market window"),
    ("IDS_OPTIONS_ZOOMSENSITIVITY", "Zoom speed"),
    # Key bindings
    ("IDS_OPTIONS_RESETALLMAPPINGS", "All Defaults"),
    ("IDS_OPTIONS_ADDMAPPING", "Bind Next Key"),
    ("IDS_OPTIONS_CLEARMAPPING", "Clear"),
    ("IDS_OPTIONS_SHOWMAPPINGSONINFOCARDS", "Show keys on info cards"),
    # Saved games
    ("IDS_OPTIONS_ERASE", "Erase"),
    ("IDS_OPTIONS_ERASEALL", "Erase All"),
    ("IDS_OPTIONS_SAVETYPE_SAVEDSINGLEPLAYER", "Single player saves"),
    ("IDS_OPTIONS_SAVETYPE_SAVEDMULTIPLAYER", "Multiplayer saves"),
    ("IDS_OPTIONS_SAVETYPE_AUTOSAVEDSINGLEPLAYER", "Single player autosaves"),
    ("IDS_OPTIONS_SAVETYPE_AUTOSAVEDMULTIPLAYER", "Multiplayer autosaves"),
    ("IDS_OPTIONS_SAVETYPE_RECORDEDSINGLEPLAYER", "Single player records"),
    ("IDS_OPTIONS_SAVETYPE_RECORDEDMULTIPLAYER", "Multiplayer records"),
    ("IDS_OPTIONS_SAVETYPE_AUTORECORDEDSINGLEPLAYER", "Single player autorecords"),
    ("IDS_OPTIONS_SAVETYPE_AUTORECORDEDMULTIPLAYER", "Multiplayer autorecords"),
    # Cinematic
    ("IDS_OPTIONS_SHOWOPENINGCINEMATIC", "Play the opening at start"),
    # Mods
    ("IDS_OPTIONS_AVAILABLEMODS", "Available mods"),
    ("IDS_OPTIONS_ENABLEDMODS", "Enabled mods (first wins)"),
    ("IDS_OPTIONS_ENABLEMOD", "Enable"),
    ("IDS_OPTIONS_DISABLEMOD", "Disable"),
    ("IDS_OPTIONS_INCREASEMODPRIORITY", "Move Up"),
    ("IDS_OPTIONS_DECREASEMODPRIORITY", "Move Down"),
    ("IDS_OPTIONS_SHOWMODPATH", "Mods Folder"),
    ("IDS_OPTIONS_APPLYMODS", "Apply"),
    ("IDS_OPTIONS_MODSCHECKSUM", "Checksum"),
    ("IDS_OPTIONS_MODPATHTITLE", "Mods Folder"),
]

# The key-binding list's headings, one per category of bindable inputs, in category order.
KEY_BINDING_CATEGORIES = [
    ("Screens", "Screens"),
    ("ActionGrid", "Action Grid"),
    ("Globals", "Game"),
    ("EmpireWindow", "Empire List"),
    ("Market", "Market"),
    ("Pirates", "Pirates"),
    ("Camera", "Camera"),
    ("QuickSelect", "Quick Select"),
    ("HotKeyGroups", "Groups"),
    ("Overlays", "Overlays"),
    ("CoreActions", "Orders"),
    ("FleetActions", "Fleet Orders"),
    ("CapitalShipActions", "Capital Ship Abilities"),
    ("SquadActions", "Squadrons"),
    ("PlanetCapitalShips", "Planet: Capital Ships"),
    ("PlanetFrigates", "Planet: Frigates"),
    ("PlanetModules", "Planet: Structures"),
    ("PlanetUpgrades", "Planet: Upgrades"),
    ("AIControl", "Computer Control"),
    ("StarBaseUpgrades", "Star Base Upgrades"),
]


# What each texture quality button sets, and the four qualities it steps through.
TEXTURE_QUALITY_BUTTONS = [
    ("PLANETCOLOR", "Planet surfaces"),
    ("SHIPCOLOR", "Ship colours"),
    ("SHIPDATA", "Ship details"),
    ("SHIPBUMP", "Ship relief"),
    ("MODULECOLOR", "Structure colours"),
    ("MODULEDATA", "Structure details"),
    ("MODULEBUMP", "Structure relief"),
]
TEXTURE_QUALITIES = [("LOW", "Low"), ("MEDIUM", "Medium"), ("HIGH", "High"), ("HIGHEST", "Highest")]


def string_entries():
    entries = list(OPTIONS_TEXTS)
    for texture, name in TEXTURE_QUALITY_BUTTONS:
        entries += [("IDS_OPTIONS_TEXTUREQUALITY_%s_%s" % (texture, quality), "%s: %s" % (name, text))
                    for quality, text in TEXTURE_QUALITIES]
    entries += [("IDSUserInputIDCategory" + name, text) for name, text in KEY_BINDING_CATEGORIES]
    return entries
