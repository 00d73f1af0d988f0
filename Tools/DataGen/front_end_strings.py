"""The front end's texts (logos, main menu, single-player setup and lobby) and the computer players'
difficulty names, for make_strings.py."""

FRONT_END_TEXTS = [
    ("IDS_FRONTEND_TITLE", "Calvorin"),
    ("IDS_FRONTEND_SINGLEPLAYER", "Single Player"),
    ("IDS_FRONTEND_MULTIPLAYER", "Multiplayer"),
    ("IDS_FRONTEND_ONLINE", "Online"),
    ("IDS_FRONTEND_OPTIONS", "Options"),
    ("IDS_FRONTEND_UPDATE", "Update"),
    ("IDS_FRONTEND_QUIT", "Quit"),
    ("IDS_FRONTEND_EARLIEREDITION", "Earlier Edition"),
    ("IDS_FRONTEND_SINGLEPLAYERTITLE", "Single Player"),
    ("IDS_FRONTEND_BACK", "Back"),
    ("IDS_FRONTEND_NEWGAME", "New Game"),
    ("IDS_FRONTEND_LOADSAVEDGAME", "Load Game"),
    ("IDS_FRONTEND_WATCHRECORD", "Watch Record"),
    ("IDS_FRONTEND_PLAY", "Play"),
    ("IDS_FRONTEND_LOAD", "Load"),
    ("IDS_FRONTEND_WATCH", "Watch"),
    ("IDS_FRONTEND_START", "Start"),
    ("IDS_FRONTEND_GAMEOPTIONS", "Game Options"),
    ("IDS_FRONTEND_SAVEDGAMES", "Saved games"),
    ("IDS_FRONTEND_RECORDEDGAMES", "Recorded games"),
    ("IDS_FRONTEND_SAVEKIND_MANUAL", "Saved by hand"),
    ("IDS_FRONTEND_SAVEKIND_AUTOMATIC", "Saved automatically"),
    ("IDS_FRONTEND_ACHIEVEMENTS", "Achievements"),
    ("IDS_ACHIEVEMENTS_PERCENTCOMPLETE", "Completed:"),
    ("IDS_ACHIEVEMENTS_STATE", "State:"),
    ("IDS_ACHIEVEMENTS_COMPLETED", "Completed"),
    ("IDS_ACHIEVEMENTS_NOTCOMPLETED", "Not completed yet"),
    ("IDS_FRONTEND_CHANGESAVETYPE", "Other kind"),
    ("IDS_FRONTEND_SAVETYPE_SAVEDSINGLEPLAYER", "Saved games"),
    ("IDS_FRONTEND_SAVETYPE_SAVEDMULTIPLAYER", "Saved multiplayer games"),
    ("IDS_FRONTEND_SAVETYPE_AUTOSAVEDSINGLEPLAYER", "Games saved automatically"),
    ("IDS_FRONTEND_SAVETYPE_AUTOSAVEDMULTIPLAYER", "Multiplayer games saved automatically"),
    ("IDS_FRONTEND_SAVETYPE_RECORDEDSINGLEPLAYER", "Records"),
    ("IDS_FRONTEND_SAVETYPE_RECORDEDMULTIPLAYER", "Multiplayer records"),
    ("IDS_FRONTEND_SAVETYPE_AUTORECORDEDSINGLEPLAYER", "Records made automatically"),
    ("IDS_FRONTEND_SAVETYPE_AUTORECORDEDMULTIPLAYER", "Multiplayer records made automatically"),
    ("IDS_FRONTEND_MAPSIZE_BUILTINSMALL", "Small maps"),
    ("IDS_FRONTEND_MAPSIZE_BUILTINMEDIUM", "Medium maps"),
    ("IDS_FRONTEND_MAPSIZE_BUILTINLARGE", "Large maps"),
    ("IDS_FRONTEND_MAPSIZE_USERGENERATED", "My maps"),
    ("IDS_FRONTEND_MAPSIZE_STARLOOM", "Shared maps"),
    ("IDS_FRONTEND_GALAXYINFO_PLAYERS", "Players"),
    ("IDS_FRONTEND_GALAXYINFO_STARS", "Stars"),
    ("IDS_FRONTEND_GALAXYINFO_PLANETS", "Planets"),
    ("IDS_FRONTEND_GALAXYINFO_MINUTES", "Minutes played"),
    ("IDS_FRONTEND_GALAXYINFO_UNREADABLE", "This file cannot be loaded by this version of the game."),
    ("IDS_FRONTEND_LOADFAILED", "The saved file could not be read."),
    ("IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR", "File Error"),
    ("IDS_FRONTEND_SLOTSTATUS_OPEN", "Open"),
    ("IDS_FRONTEND_SLOTSTATUS_HUMAN", "Human"),
    ("IDS_FRONTEND_SLOTSTATUS_COMPUTER", "Computer"),
    ("IDS_FRONTEND_SLOTSTATUS_CLOSED", "Closed"),
    ("IDS_FRONTEND_TEAM", "Team"),
    ("IDS_FRONTEND_NOTEAM", "No team"),
    ("IDS_FRONTEND_COLOR", "Colour"),
    ("IDS_FRONTEND_RANDOMRACE", "Random race"),
    ("IDS_FRONTEND_READY", "Ready"),
    ("IDS_FRONTEND_NOTREADY", "Not ready"),
    ("IDS_FRONTEND_MULTIPLAYERTITLE", "Multiplayer"),
    ("IDS_FRONTEND_HOSTGAME", "Host Game"),
    ("IDS_FRONTEND_JOINGAME", "Join Game"),
    ("IDS_FRONTEND_GAMENAME", "Game name"),
    ("IDS_FRONTEND_GAMEPASSWORD", "Password"),
    # the player's name
    ("IDS_FRONTEND_GAMENAMEFORMAT", "%s's game"),
    ("IDS_FRONTEND_HOST", "Host"),
    ("IDS_FRONTEND_HOSTADDRESS", "Host address"),
    ("IDS_FRONTEND_HOSTPORT", "Port"),
    ("IDS_FRONTEND_LANGAMES", "Games on the local network"),
    ("IDS_FRONTEND_SEARCHAGAIN", "Search Again"),
    ("IDS_FRONTEND_JOIN", "Join"),
    ("IDS_FRONTEND_ENTERPASSWORD", "This game asks for a password"),
    ("IDS_FRONTEND_CHAT", "Chat"),
    ("IDS_FRONTEND_HOSTFAILED", "The game could not be hosted: the host port may be in use."),
    ("IDS_FRONTEND_BADHOSTADDRESS", "The host's address or port is not valid."),
    ("IDS_FRONTEND_PLAYERPROFILE", "Profile"),
    ("IDS_FRONTEND_GALAXYRANDOMIZER", "Random Maps"),
    ("IDS_RANDOMIZER_FILES", "Your random maps"),
    ("IDS_RANDOMIZER_PREVIEW", "Preview"),
    ("IDS_RANDOMIZER_CREATE", "New"),
    ("IDS_RANDOMIZER_DELETE", "Delete"),
    ("IDS_RANDOMIZER_COPY", "Copy"),
    ("IDS_RANDOMIZER_RENAME", "Rename"),
    ("IDS_RANDOMIZER_SAVE", "Save"),
    ("IDS_RANDOMIZER_GALAXYSCALE", "Galaxy scale"),
    ("IDS_RANDOMIZER_PLAYERS", "Players:"),
    ("IDS_RANDOMIZER_PLANETS", "Planets:"),
    ("IDS_RANDOMIZER_STARS", "Stars"),
    ("IDS_RANDOMIZER_RINGS", "Rings"),
    ("IDS_RANDOMIZER_PLANETGROUPS", "Planet groups"),
    ("IDS_RANDOMIZER_ADD", "Add"),
    ("IDS_RANDOMIZER_REMOVE", "Remove"),
    ("IDS_RANDOMIZER_STARTYPE", "Star type"),
    ("IDS_RANDOMIZER_PLANETTYPE", "Planet type"),
    ("IDS_RANDOMIZER_STARPLAYERS", "Players here"),
    ("IDS_RANDOMIZER_STARRADIUS", "Star radius"),
    ("IDS_RANDOMIZER_CONNECTIONRANGE", "Lane range"),
    ("IDS_RANDOMIZER_CONNECTIONCHANCE", "Lane chance"),
    ("IDS_RANDOMIZER_RINGMIN", "Ring inner edge"),
    ("IDS_RANDOMIZER_RINGMAX", "Ring outer edge"),
    ("IDS_RANDOMIZER_MILITIA", "Militia planets"),
    ("IDS_RANDOMIZER_MINCOUNT", "At least"),
    ("IDS_RANDOMIZER_MAXCOUNT", "At most"),
    ("IDS_RANDOMIZER_STARITEM", "Star %d"),
    ("IDS_RANDOMIZER_RINGITEM", "Ring %d"),
    ("IDS_RANDOMIZER_RENAMETITLE", "Rename the map"),
    ("IDS_RANDOMIZER_FILENAME", "Name"),
    ("IDS_RANDOMIZER_TYPETITLE", "Choose a type"),
    ("IDS_NOTIFY_FAILED_TO_OPEN_FILE_FOR_SAVE", "The file could not be written."),
    ("IDS_StarType_Yellow", "Yellow star"),
    ("IDS_StarType_Red", "Red star"),
    ("IDS_StarType_Blue", "Blue star"),
    ("IDS_StarType_Random", "Any star"),
    ("IDS_PlanetType_Terran", "Terran"),
    ("IDS_PlanetType_Desert", "Desert"),
    ("IDS_PlanetType_Ice", "Ice"),
    ("IDS_PlanetType_Volcanic", "Volcanic"),
    ("IDS_PlanetType_Ferrous", "Ferrous"),
    ("IDS_PlanetType_GasGiant", "Gas giant"),
    ("IDS_PlanetType_Barren", "Barren"),
    ("IDS_PlanetType_AsteroidBelt", "Asteroid belt"),
    ("IDS_PlanetType_PirateBase", "Pirate base"),
    ("IDS_PlanetType_RandomRocky", "Any rocky planet"),
    ("IDS_FRONTEND_CHANGENAME", "Change Name"),
    ("IDS_FRONTEND_CHANGETHEME", "Emblem and Colour"),
    ("IDS_FRONTEND_CHANGEPICTURE", "Next Portrait"),
    ("IDS_FRONTEND_THEMEPICKERTITLE", "Choose Your Emblem and Colour"),
    ("IDS_FRONTEND_CHANGENAMETITLE", "Choose Your Name"),
    ("IDS_FRONTEND_PLAYERNAME", "Name"),
]

DIFFICULTIES = [("EASY", "Easy"), ("MEDIUM", "Medium"), ("HARD", "Hard"), ("UNFAIR", "Unfair"),
                ("NIGHTMARE", "Nightmare"), ("IMPOSSIBLE", "Impossible")]


PACES = [("Slow", "Slow"), ("Normal", "Normal"), ("Fast", "Fast"), ("Faster", "Faster")]
SWITCH = [("Off", "Off"), ("On", "On")]
VICTORS = [("One", "One"), ("Two", "Two"), ("Three", "Three"), ("Four", "Four"), ("Five", "Five"), ("Six", "Six"),
           ("Seven", "Seven"), ("Eight", "Eight"), ("Nine", "Nine"), ("Locked", "Teams")]

# The game options dialog's buttons, in the order the layout reads them: (layout key, label, values
# as (value name, shown text)). Each value's text says the option and its value, as the buttons
# carry no separate label.
GAME_OPTIONS = [
    ("areTeamsLockedButton", "Locked teams", SWITCH),
    ("arePiratesActiveButton", "Pirates", SWITCH),
    ("useQuickStartButton", "Quick start", SWITCH),
    ("diplomaticVictoryEnabledButton", "Diplomatic victory", SWITCH),
    ("buildSpeedButton", "Build speed", PACES),
    ("cultureSpeedButton", "Culture speed", PACES),
    ("researchSpeedButton", "Research speed", PACES),
    ("incomeSpeedButton", "Income speed", PACES),
    ("shipPhysicsSpeedButton", "Ship speed", PACES),
    ("fleetSupplyScalarButton", "Fleet supply", [("Small", "Small"), ("Normal", "Normal"), ("Large", "Large")]),
    ("numberOfVictorsButton", "Victors", VICTORS),
    ("diplomaticPointsSpeedButton", "Diplomacy speed", PACES),
]


def game_option_string_id(key, value):
    return "IDS_GAMEOPTIONS_%s_%s" % (key[:-len("Button")].upper(), value.upper())


def game_option_entries():
    entries = [("IDS_GAMEOPTIONS_TITLE", "Game Options")]
    for key, label, values in GAME_OPTIONS:
        entries += [(game_option_string_id(key, value), "%s: %s" % (label, text)) for value, text in values]
    return entries


def string_entries():
    return (FRONT_END_TEXTS + [("IDS_PLAYERAIDIFFICULTY_" + name, text) for name, text in DIFFICULTIES] +
            game_option_entries())
