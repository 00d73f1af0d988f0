"""The texts of the in-game menus: the escape menu and its tabs, the overwrite question, the game
over dialog with each race's verdicts, and the record playback panel, for make_strings.py."""

ESCAPE_MENU_TEXTS = [
    ("IDS_ESCAPEMENU_TITLE", "Game Menu"),
    ("IDS_ESCAPEMENU_QUITTAB", "Quit"),
    ("IDS_ESCAPEMENU_QUITGAME", "Quit to Main Menu"),
    ("IDS_ESCAPEMENU_SURRENDER", "Surrender"),
    ("IDS_ESCAPEMENU_SAVETAB", "Save Game"),
    ("IDS_ESCAPEMENU_LOADTAB", "Load Game"),
    ("IDS_ESCAPEMENU_RECORDTAB", "Save Record"),
    ("IDS_ESCAPEMENU_WATCHTAB", "Watch Record"),
    ("IDS_ESCAPEMENU_FILENAME", "Name"),
    ("IDS_ESCAPEMENU_EXISTINGFILES", "Existing files"),
    ("IDS_ESCAPEMENU_SAVE", "Save"),
    ("IDS_ESCAPEMENU_AUTOSAVE", "Save automatically"),
    ("IDS_ESCAPEMENU_AUTORECORD", "Record automatically"),
    ("IDS_ESCAPEMENU_AUTOSAVEDGAMES", "Games saved automatically"),
    ("IDS_ESCAPEMENU_AUTORECORDEDGAMES", "Games recorded automatically"),
    ("IDS_ESCAPEMENU_OVERWRITETITLE", "Replace File"),
    ("IDS_ESCAPEMENU_OVERWRITETEXT", "A file of this name exists. Replace it?"),
    ("IDS_ESCAPEMENU_NETWORKSTATUS", "Network Status"),
    ("IDS_ESCAPEMENU_COMPUTERSPEED", "Load"),
    ("IDS_ESCAPEMENU_NETWORKSPEED", "Delay (ms)"),
    ("IDS_ESCAPEMENU_PLAYERSTATUS", "Status"),
    ("IDS_ESCAPEMENU_PLAYERSTATUS_OK", "OK"),
    ("IDS_ESCAPEMENU_PLAYERSTATUS_LAGGING", "Lagging"),
    ("IDS_ESCAPEMENU_PLAYERSTATUS_MIGRATING", "Migrating"),
    ("IDS_ESCAPEMENU_PLAYERSTATUS_LOADING", "Loading"),
    ("IDS_ESCAPEMENU_PLAYERSTATUS_DISCONNECTED", "Disconnected"),
    # Arguments: the status text, the whole seconds waited.
    ("IDS_ESCAPEMENU_NETWORKSTATUS_WAITED", "%s (%d s)"),
    ("IDS_ESCAPEMENU_DROPLAGGINGPLAYER", "Drop Player"),
    ("IDS_ESCAPEMENU_DROPMIGRATINGPLAYER", "Drop Player"),
    ("IDS_ESCAPEMENU_CANCELMIGRATION", "Stop Waiting"),
    ("IDS_GAMEOVER_TITLE", "Game Over"),
    ("IDS_GAMEOVER_CONTINUE", "Continue"),
    # Argument: the game speed.
    ("IDS_PLAYBACKWINDOW_TIMESCALE", "Speed x%d"),
    ("IDS_PLAYBACKWINDOW_ALLVISIBLE", "Reveal the galaxy"),
]

# Each race's verdicts: (race, its people, military win, military loss, diplomatic win, diplomatic loss).
RACE_VERDICTS = [
    ("HALDEN", "the Halden Concord", "The fleets of %s hold every sky.", "The last fleet of %s has fallen.",
     "%s leads a galaxy united by treaty.", "%s signs the peace of others."),
    ("SORR", "the Sorr Chorus", "The worlds of %s sing as one.", "The song of %s falls silent.",
     "%s guides every world in harmony.", "%s bows to a harmony not its own."),
    ("MARAUDER", "the Marauder clans", "%s takes every prize.", "The raiders of %s are scattered.",
     "%s rules by the bargains it struck.", "%s is shut out of every bargain."),
]

PHRASES = {
    "WON_MILITARY": "Victory by strength of arms",
    "LOST_MILITARY": "Defeat in battle",
    "WON_DIPLOMATIC": "Victory by alliance",
    "LOST_DIPLOMATIC": "Outplayed at the table",
}


def string_entries():
    entries = list(ESCAPE_MENU_TEXTS)
    for race, people, won_military, lost_military, won_diplomatic, lost_diplomatic in RACE_VERDICTS:
        for result, formats in (("WON", (won_military, won_diplomatic)), ("LOST", (lost_military, lost_diplomatic))):
            for kind, text in zip(("MILITARY", "DIPLOMATIC"), formats):
                # Argument: the player's name.
                entries.append(("IDS_GAMEOVER_HAS_%s_%s_STATUS_FORMAT_%s" % (result, kind, race), text))
                entries.append(("IDS_GAMEOVER_HAS_%s_%s_PHRASE_%s" % (result, kind, race),
                                "%s for %s" % (PHRASES[result + "_" + kind], people)))
    return entries
