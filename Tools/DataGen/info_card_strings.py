"""The texts of the HUD's entity icons and of its info cards (the cards of the action grid's and the
bars' buttons), for make_strings.py. A text that takes values names them "*VALUE0*", "*VALUE1*"..."""

import os
import re

# The HUD icons' number texts: a count, and a count with its maximum.
HUD_ICON_TEXTS = [
    ("IDS_HUDICON_NUMENTITIES_FORMAT", "*VALUE0*"),
    ("IDS_HUDICON_NUMENTITIESWITHMAX_FORMAT", "*VALUE0*/*VALUE1*"),
]

# The cards of user actions: (the id's middle part, name, description). "_DESC" or "_DESCRIPTION"
# follows the middle part as the action's row of the card table names it.
ACTION_CARDS = [
    ("INCREASEGAMESPEED", "DESC", "Faster", "Makes the game run faster."),
    ("DECREASEGAMESPEED", "DESC", "Slower", "Makes the game run slower."),
    ("OPENESCAPEMENUSCREEN", "DESC", "Game Menu", "Save, load or leave the game."),
    ("OPENPLAYERSCREEN", "DESC", "Players", "Treaties, gifts and quests with the other players."),
    ("OPENRESEARCHSCREEN", "DESC", "Research", "Choose what your empire researches next."),
    ("OPENNPCSCREEN", "DESC", "Traders and Pirates", "Trade on the market and set bounties for the pirates."),
    ("OPENRELATIONSHIPSSCREEN", "DESC", "Relationships", "How every player stands towards every other."),
    ("TOGGLESCREENSHOTMODE", "DESC", "Screenshot Mode", "Hides the interface to take pictures of the galaxy."),
    ("CAMERATOGGLEZOOMTOCURSOR", "DESC", "Zoom to Cursor",
     "Zooming moves the camera towards the cursor instead of the centre of the view."),
    ("OPENSQUADRONMANAGEMENT", "DESC", "Squadrons", "Build, launch and dock the ship's strike craft squadrons."),
    ("CLOSESQUADRONMANAGEMENT", "DESC", "Back", "Returns to the ship's orders."),
    ("CAPITALSHIPOPENCAPITALABILITYMANAGEMENT", "DESCRIPTION", "Abilities",
     "Spend the ship's ability points to learn and improve its abilities."),
    ("CAPITALSHIPCLOSECAPITALABILITYMANAGEMENT", "DESCRIPTION", "Back", "Returns to the ship's orders."),
    ("CAPITALSHIPOPENMANAGETACTICS", "DESCRIPTION", "Tactics",
     "How far the ships chase enemies on their own, and how closely a fleet keeps together."),
    ("OPENRENAMEWINDOW", "DESC", "Rename", "Gives the selected ship or planet a name of your choice."),
    ("CAPITALSHIPATTACK", "DESCRIPTION", "Attack", "Orders the selected ships to attack a target."),
    ("CAPITALSHIPCHANGEAUTOATTACKRANGE", "DESCRIPTION", "Engagement Range",
     "How far the ships go on their own to attack enemies they see."),
    ("CAPITALSHIPCHANGECOHESIONRANGE", "DESCRIPTION", "Fleet Cohesion",
     "How far the ships of a fleet may stray from their leader."),
    ("CAPITALSHIPMOVE", "DESCRIPTION", "Move", "Orders the selected ships to move to a place."),
    ("CAPITALSHIPSTOP", "DESCRIPTION", "Stop", "The selected ships stop what they are doing."),
    ("SQUADOWNERLAUNCHALL", "DESC", "Launch All", "Launches every squadron of this kind."),
    ("SQUADOWNERDOCKALL", "DESC", "Dock All", "Calls every squadron of this kind back to its carrier."),
    ("SQUADDOCK", "DESC", "Dock", "The squadron returns to its carrier."),
    ("SQUADLAUNCH", "DESC", "Launch", "The squadron leaves its carrier."),
    ("CAPITALSHIPPURCHASENEXTLEVEL", "DESCRIPTION", "Train",
     "Buys the ship's next experience level: it trains for a while, then gains the level."),
    ("PLANETOPENCAPITALSHIPMANAGEMENT", "DESC", "Capital Ships", "Build capital ships at this planet."),
    ("PLANETCLOSECAPITALSHIPMANAGEMENT", "DESC", "Back", "Returns to the planet's pages."),
    ("PLANETOPENFRIGATEMANAGEMENT0", "DESC", "Frigates", "Build frigates at this planet."),
    ("PLANETCLOSEFRIGATEMANAGEMENT0", "DESC", "Back", "Returns to the planet's pages."),
    ("PLANETOPENFRIGATEMANAGEMENT1", "DESC", "More Frigates", "Build the other frigates at this planet."),
    ("PLANETCLOSEFRIGATEMANAGEMENT1", "DESC", "Back", "Returns to the planet's pages."),
    ("PLANETOPENORBITMODULEMANAGEMENT0", "DESC", "Civilian Structures",
     "Build structures that serve the economy in orbit."),
    ("PLANETCLOSEORBITMODULEMANAGEMENT0", "DESC", "Back", "Returns to the planet's pages."),
    ("PLANETOPENORBITMODULEMANAGEMENT1", "DESC", "Tactical Structures",
     "Build structures that defend the planet in orbit."),
    ("PLANETCLOSEORBITMODULEMANAGEMENT1", "DESC", "Back", "Returns to the planet's pages."),
    ("PLANETOPENUPGRADEMANAGEMENT", "DESC", "Planet Upgrades", "Develop the planet."),
    ("PLANETCLOSEUPGRADEMANAGEMENT", "DESC", "Back", "Returns to the planet's pages."),
    ("PLANETUPGRADEPOPULATION", "DESC", "Population", "More people live here and pay taxes."),
    ("PLANETUPGRADEINFRASTRUCTURE", "DESC", "Infrastructure", "Sturdier buildings: the planet holds out longer."),
    ("PLANETUPGRADECIVILIANMODULES", "DESC", "Civilian Slots", "Room for more civilian structures."),
    ("PLANETUPGRADETACTICALMODULES", "DESC", "Tactical Slots", "Room for more tactical structures."),
    ("PLANETUPGRADEHOME", "DESC", "Home Defence", "Hardens the planet that founded your empire."),
    ("PLANETUPGRADEARTIFACTLEVEL", "DESC", "Excavation", "Digs deeper for what the planet hides."),
    ("BUILDRESOURCEASTEROIDEXTRACTOR", "DESCRIPTION", "Extractor",
     "Builds an extractor on a resource asteroid of the planet."),
    ("TOGGLEISAUTOPLACEMODULEACTIVE", "DESC", "Place Automatically",
     "New structures are placed around the planet for you."),
    ("TOGGLEEMPIREWINDOWSTACKED", "DESC", "Stack Icons", "Groups alike icons in the empire list."),
    ("PING", "DESC", "Ping", "Points your allies to a place."),
    ("ACTIONICONPINGALLYATTACK", "DESC", "Ask to Attack", "Asks your allies to attack here."),
    ("ACTIONICONPINGALLYDEFEND", "DESC", "Ask to Defend", "Asks your allies to defend here."),
    ("ACTIONICONPINGALLYSTOP", "DESC", "Call Off", "Tells your allies to stop."),
    ("SETRALLYPOINT", "DESC", "Rally Point", "New ships built here gather at this place."),
    ("STARBASEOPENUPGRADEMANAGEMENT", "DESC", "Star Base Upgrades", "Spend the star base's upgrade points."),
    ("STARBASECLOSEUPGRADEMANAGEMENT", "DESC", "Back", "Returns to the star base's orders."),
    ("TOGGLESCUTTLEPLANET", "DESC", "Abandon Planet",
     "The planet is given up after a while; part of what it cost is refunded. Press again to keep it."),
    ("TOGGLESCUTTLE", "DESC", "Scuttle", "The ship or structure is scuttled after a while. Press again to keep it."),
]

FLEET_CARDS = [
    ("IDS_InfoCardCreateFleetName", "Form Fleet"),
    ("IDS_InfoCardCreateFleetDescription", "The selected ships form a fleet that moves together."),
    ("IDS_InfoCardDisbandFleetName", "Disband Fleet"),
    ("IDS_InfoCardDisbandFleetDescription", "The fleet's ships go their own ways."),
    ("IDS_InfoCardRetreatName", "Retreat"),
    ("IDS_InfoCardRetreatDescription", "The selected ships jump to the nearest safe planet."),
]

# The labels listed beside a key on cards.
MAPPING_LABELS = [
    ("TOGGLEZOOMTOCURSOR", "zoom to cursor"), ("MANAGESQUADRONS", "squadrons"),
    ("MANAGEINTERNALS", "abilities"), ("MANAGETACTICS", "tactics"), ("ATTACK", "attack"),
    ("CHANGEAUTOATTACKRANGE", "engagement range"), ("CHANGECOHESIONRANGE", "fleet cohesion"),
    ("TOGGLEAUTOATTACK", "attack on its own"), ("TOGGLEAUTOJOINFLEET", "join fleets on its own"),
    ("TOGGLEGROUPHYPERSPACE", "jump as a group"), ("ABILITY", "use"), ("TOGGLEABILITYAUTOCAST", "use on its own"),
    ("BUILDSQUAD", "build"), ("REMOVESQUAD", "remove"), ("LAUNCHALLSQUADS", "launch all"),
    ("DOCKALLSQUADS", "dock all"), ("DOCK", "dock"), ("LAUNCH", "launch"), ("TOGGLESCUTTLE", "scuttle"),
    ("TOGGLESCUTTLEPLANET", "abandon"), ("TOGGLEAUTOABILITYUPGRADE", "spend points on its own"),
    ("PURCHASENEXTCAPITALSHIPLEVEL", "train"), ("CANCELPURCHASENEXTCAPITALSHIPLEVEL", "cancel training"),
    ("BUILDCAPITALSHIP", "build"), ("CANCELBUILDCAPITALSHIP", "cancel"), ("BUILDFRIGATE", "build"),
    ("CANCELBUILDFRIGATE", "cancel"), ("BUILDPLANETMODULE", "build"), ("CANCELBUILDPLANETMODULE", "cancel"),
    ("PLANETOPENUPGRADEMANAGEMENT", "planet upgrades"), ("PLANETCLOSEUPGRADEMANAGEMENT", "back"),
    ("PLANETSTARTUPGRADE", "upgrade"), ("PLANETCANCELUPGRADE", "cancel"),
    ("BUILDRESOURCEASTEROIDEXTRACTOR", "build"), ("CANCELBUILDRESOURCEASTEROIDEXTRACTOR", "cancel"),
    ("CLEARRALLYPOINT", "clear"), ("STARBASEOPENUPGRADEMANAGEMENT", "star base upgrades"),
    ("STARBASECLOSEUPGRADEMANAGEMENT", "back"), ("BUILDSTARBASEUPGRADE", "upgrade"),
    ("CANCELBUILDSTARBASEUPGRADE", "cancel"),
]

# The lines of cards, with the values they take.
CARD_LINES = [
    # the key, its label
    ("IDS_INFOCARD_STRINGINFO_USERINPUT0_MAPPING", "Key: *VALUE0* (*VALUE1*)"),
    ("IDS_INFOCARD_STRINGINFO_USERINPUT_MAPPINGWITHNOLABEL", "Key: *VALUE0*"),
    # the label
    ("IDS_INFOCARD_STRINGINFO_USERINPUT0_EMPTYMAPPING", "No key (*VALUE0*)"),
    # the key, its label
    ("IDS_INFOCARD_STRINGINFO_USERINPUT1_MAPPING", "Right click or *VALUE0*: *VALUE1*"),
    # the label
    ("IDS_INFOCARD_STRINGINFO_USERINPUT1_EMPTYMAPPING", "Right click: *VALUE0*"),
    # on or off
    ("IDS_INFOCARD_STRINGINFO_SETTINGVALUE", "Now: *VALUE0*"),
    ("IDS_INFOCARD_STRINGINFO_SETTINGON", "on"),
    ("IDS_INFOCARD_STRINGINFO_SETTINGOFF", "off"),
    # enabled or disabled
    ("IDS_INFOCARD_CAMERA_ZOOMTOCURSOR", "Zoom to cursor: *VALUE0*"),
    ("IDS_INFOCARD_CAMERA_ZOOMTOCURSOR_ENABLED", "on"),
    ("IDS_INFOCARD_CAMERA_ZOOMTOCURSOR_DISABLED", "off"),
    ("IDS_INFOCARD_SCREENSHOTMODESTATUSSTRING", "Screenshot mode: *VALUE0*"),
    ("IDS_INFOCARD_SCREENSHOTMODE_ENABLED", "on"),
    ("IDS_INFOCARD_SCREENSHOTMODE_DISABLED", "off"),
    # the selection's state
    ("IDS_INFOCARD_CAPITALSHIPATTACK_AUTOATTACK", "Attacking on their own: *VALUE0*"),
    ("IDS_INFOCARD_CAPITALSHIPATTACK_AUTOATTACKRANGE", "Engagement range: *VALUE0*"),
    ("IDS_INFOCARD_CAPITALSHIPATTACK_COHESIONRANGE", "Fleet cohesion: *VALUE0*"),
    ("IDS_INFOCARD_CAPITALSHIPMOVE_GROUPHYPERSPACESTATUS", "Jumping as a group: *VALUE0*"),
    ("IDS_AUTOATTACKSTATE_NONE", "none"),
    ("IDS_AUTOATTACKSTATE_SOME", "some"),
    ("IDS_AUTOATTACKSTATE_ALL", "all"),
    ("IDS_CAPITALSHIPAUTOATTACKRANGESTATE_MIXED", "mixed"),
    ("IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLNONE", "hold position"),
    ("IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLLOCALAREA", "nearby"),
    ("IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLGRAVITYWELL", "whole gravity well"),
    ("IDS_FLEETCOHESIONRANGESTATE_MIXED", "mixed"),
    ("IDS_FLEETCOHESIONRANGESTATE_ALLNONE", "none"),
    ("IDS_FLEETCOHESIONRANGESTATE_ALLNEAR", "close"),
    ("IDS_FLEETCOHESIONRANGESTATE_ALLFAR", "loose"),
    ("IDS_GROUPMOVESTATE_ALL_GROUPED", "all"),
    ("IDS_GROUPMOVESTATE_SOME_GROUPED", "some"),
    ("IDS_GROUPMOVESTATE_NONE_GROUPED", "none"),
    ("IDS_UNDETECTED_ENTITY_NAME", "Unknown"),
    ("IDS_ITEMSEPERATOR_MIDDLE", ", "),
    ("IDS_ITEMSEPERATOR_LAST", " and "),
    # the card of a game event button of the bottom bar: the category's name
    ("IDS_INFOCARD_GAMEEVENTCATEGORYTITLEFORMAT", "*VALUE0*"),
]

# The titles of the cards of the bottom bar's value lines.
BOTTOM_BAR_CARD_TITLES = [
    ("IDSBottomEntityInfoWindowInfoCardNameShipHull", "Hull"),
    ("IDSBottomEntityInfoWindowInfoCardNameShipShield", "Shields"),
    ("IDSBottomEntityInfoWindowInfoCardNameShipAntiMatter", "Antimatter"),
    ("IDSBottomEntityInfoWindowInfoCardNamePlanetAllegiance", "Allegiance"),
    ("IDSBottomEntityInfoWindowInfoCardNamePlanetBonus", "Planet Bonus"),
    ("IDSBottomEntityInfoWindowInfoCardNamePlanetHealth", "Planet Health"),
    # an ability that waits for antimatter: the seconds until the pool holds its cost, and its name
    ("IDSBottomEntityInfoWindowInfoCardAbilityStatus", "*VALUE0* s until *VALUE1*"),
    # the allegiance card
    ("IDSBottomEntityInfoWindowInfoCardHomePlanetDistance", "Jumps to your home planet: *VALUE0*"),
    ("IDSBottomEntityInfoWindowInfoCardNoHomePlanet", "You have no home planet"),
    ("IDSBottomEntityInfoWindowInfoCardMaxAllegiance", "Highest allegiance: *VALUE0*"),
    ("IDSBottomEntityInfoWindowInfoCardCurrentAllegiance", "Allegiance: *VALUE0*"),
    ("IDSBottomEntityInfoWindowInfoCardAllegianceRate", "Change a second: *VALUE0*"),
    ("IDSBottomEntityInfoWindowInfoCardTaxIncomeLostToAllegiance", "Tax income lost: *VALUE0*"),
    ("IDSBottomEntityInfoWindowInfoCardExtractorIncomeLostToAllegiance", "Extractor income lost: *VALUE0*"),
    ("IDSBottomEntityInfoWindowInfoCardTaxIncomeGainedFromAllegiance", "Tax income gained: *VALUE0*"),
    ("IDSBottomEntityInfoWindowInfoCardExtractorIncomeGainedFromAllegiance", "Extractor income gained: *VALUE0*"),
]

# The players' rankings: the bottom bar's lines and cards with nothing selected.
PLAYER_RANKING_TEXTS = [
    ("IDSPlayerRankingNameMilitary", "Military"),
    ("IDSPlayerRankingNameCivilian", "Civilian"),
    ("IDSPlayerRankingNameEconomy", "Economy"),
    ("IDSPlayerRankingNameDiplomacy", "Diplomacy"),
    ("IDSPlayerRankingNameCapitalShip", "Capital ships"),
    ("IDSPlayerRankingNameFleet", "Fleet"),
    ("IDSPlayerRankingNameTacticalModule", "Tactical structures"),
    ("IDSPlayerRankingNameCulture", "Culture"),
    ("IDSPlayerRankingNamePlanetsOwned", "Planets held"),
    ("IDSPlayerRankingNameResearch", "Research"),
    ("IDSPlayerRankingNameCreditIncome", "Credit income"),
    ("IDSPlayerRankingNameMetalIncome", "Metal income"),
    ("IDSPlayerRankingNameCrystalIncome", "Crystal income"),
    ("IDSPlayerRankingNameRelationship", "Relationships"),
    ("IDSPlayerRankingNameDiplomaticPoints", "Diplomatic points"),
    ("IDSPlayerRankingNameEnvoyBonuses", "Envoy bonuses"),
    ("IDSPlayerRankingNameCombined", "Overall"),
    # the ranking category's name
    ("IDSPlayerRankingNameHeaderFormat", "*VALUE0* Ranking"),
    # a ranking's name and the place in it
    ("IDSPlayerRankingString", "*VALUE0*:*SPACING150* *VALUE1*"),
    ("IDSPlayerRankingNumberInvalid", "-"),
]

# The action cards' lines about the selection: the level purchase, the factories a page needs, the
# planet's upgrade paths, the zoom keys and the rally point.
ACTION_CARD_LINES = [
    ("IDS_INFOCARD_STRINGINFO_CAPITALSHIPMAXLEVELREACHED", "This ship has reached its highest level."),
    # the level
    ("IDS_INFOCARD_CAPITALSHIPCURRENTLEVEL", "Level: *VALUE0*"),
    # the progress of the level under way
    ("IDS_INFOCARD_CURRENTLYUPGRADING_STATUS", "Training: *VALUE0*"),
    # the credits of the next level
    ("IDS_INFOCARD_UPGRADECOST", "Cost:*SPACING100* *VALUE0*"),
    # seconds
    ("IDS_INFOCARD_UPGRADETIME", "Training time:*SPACING100* *VALUE0* s"),
    ("IDS_INFOCARD_NEEDCAPITALSHIPFACTORIES", "Needs two capital ship factories at this planet."),
    ("IDS_INFOCARD_NEEDFRIGATEFACTORIES", "Needs a frigate factory at this planet."),
    # the path, "n + " of the queued stages or nothing, the stage, the highest stage
    ("IDS_USERINPUTINFOCARD_PLANETUPGRADEPATHSTATUS", "*VALUE0*:*SPACING130* *VALUE1**VALUE2* / *VALUE3*"),
    ("IDS_PLANETUPGRADEPATHTYPE_POPULATION", "Population"),
    ("IDS_PLANETUPGRADEPATHTYPE_CIVILIANMODULES", "Civilian slots"),
    ("IDS_PLANETUPGRADEPATHTYPE_TACTICALMODULES", "Tactical slots"),
    ("IDS_PLANETUPGRADEPATHTYPE_HOME", "Home"),
    ("IDS_PLANETUPGRADEPATHTYPE_ARTIFACTLEVEL", "Artifact"),
    ("IDS_PLANETUPGRADEPATHTYPE_INFRASTRUCTURE", "Infrastructure"),
    # the key of an instant zoom
    ("IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT0", "*VALUE0*: zoom to level 1"),
    ("IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT1", "*VALUE0*: zoom to level 2"),
    ("IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT2", "*VALUE0*: zoom to level 3"),
    # the rally target's name
    ("IDS_INFOCARD_CURRENTRALLYPOINT", "Rally point: *VALUE0*"),
    ("IDS_INFOCARD_NORALLYPOINT", "No rally point"),
    # the slot type, the slots used, the slots the planet allows
    ("IDS_USERINPUTINFOCARD_PLANETMODULEMAXSLOTCOUNT", "*VALUE0* slots: *VALUE1* / *VALUE2*"),
    # the price given back
    ("IDS_INFOCARD_STRINGINFO_REFUNDAMOUNT", "Refund: *VALUE0*"),
    # a squad's name, docked or launched (and its hull)
    ("IDS_INFOCARD_SQUADOWNER_SQUADISDOCKEDSTATUS", "*VALUE0*:*SPACING150* *VALUE1*"),
    ("IDS_INFOCARD_SQUADOWNER_SQUADHEALTHSTATUS", "*VALUE0*:*SPACING150* *VALUE1**SPACING230* *VALUE2*"),
    ("IDS_INFOCARD_SQUADOWNER_SQUADISDOCKED", "docked"),
    ("IDS_INFOCARD_SQUADOWNER_SQUADISLAUNCHED", "launched"),
]

# The card of several entities: whose they are and what, then one line per kind.
ENTITY_GROUP_TEXTS = [
    # the owner (a name, allied or enemy, or nothing), what the entities are
    ("IDS_ENTITYGROUPINFOCARD_HEADER", "*VALUE1*: *VALUE0*"),
    ("IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ALLIED", "allied"),
    ("IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ENEMY", "enemy"),
    ("IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_SHIPS", "Ships"),
    ("IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETS", "Planets"),
    ("IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETMODULES", "Structures"),
    # the icon, the name, two statistics
    ("IDS_ENTITYGROUPINFOCARD_ITEMWITHOUTCOUNT", "*VALUE0* *VALUE1*:*SPACING200* *VALUE2* *VALUE3*"),
    # the icon, the name, the count, two statistics
    ("IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT", "*VALUE0* *VALUE2* x *VALUE1*:*SPACING200* *VALUE3* *VALUE4*"),
    ("IDS_ENTITYGROUPINFOCARD_EXCEEDEDMAXITEMCOUNT", "More kinds than this card can list"),
]

GAME_INFO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "DataSource", "GameInfo")
NAME_STRING_ID = re.compile(r'^NameStringID "([^"]+)"', re.MULTILINE)


def definition_name_entries():
    """The names cards show for definitions (ships, modules, abilities, research): the name string
    of each entity file, made from the last word of the file's name with its capitals spaced out
    ("PlanetModule_Halden_FrigateFactory" gives "Frigate Factory")."""
    entries = []
    for file_name in sorted(os.listdir(GAME_INFO)):
        if not file_name.endswith(".entity"):
            continue
        with open(os.path.join(GAME_INFO, file_name), encoding="utf-8-sig") as entity:
            found = NAME_STRING_ID.search(entity.read())
        # The artifacts' names come with the research texts.
        if found is None or not found.group(1) or found.group(1).startswith("IDS_RESEARCH_ARTIFACT_"):
            continue
        last_word = file_name[:-len(".entity")].split("_")[-1]
        entries.append((found.group(1), re.sub(r"(?<=[a-z0-9])(?=[A-Z])", " ", last_word)))
    return entries


DEFINITION_NAMES = definition_name_entries()

OWNED_PREFIXES = tuple(string_id for string_id, _ in DEFINITION_NAMES) + ("IDS_HUDICON_", "IDS_INFOCARD_", "IDS_InfoCard", "IDS_USERINPUTID_MAPPINGLABEL_",
                  "IDS_UNDETECTED_ENTITY_NAME", "IDS_ITEMSEPERATOR_", "IDS_AUTOATTACKSTATE_",
                  "IDS_CAPITALSHIPAUTOATTACKRANGESTATE_", "IDS_FLEETCOHESIONRANGESTATE_", "IDS_GROUPMOVESTATE_",
                  "IDSPlayerRanking", "IDS_USERINPUTINFOCARD_", "IDS_PLANETUPGRADEPATHTYPE_",
                  "IDS_ENTITYGROUPINFOCARD_")


def string_entries():
    entries = list(HUD_ICON_TEXTS)
    for middle, description_suffix, name, description in ACTION_CARDS:
        entries.append(("IDS_INFOCARD_%s_NAME" % middle, name))
        entries.append(("IDS_INFOCARD_%s_%s" % (middle, description_suffix), description))
    entries += FLEET_CARDS
    entries += [("IDS_USERINPUTID_MAPPINGLABEL_" + name, text) for name, text in MAPPING_LABELS]
    entries += CARD_LINES
    entries += BOTTOM_BAR_CARD_TITLES
    entries += PLAYER_RANKING_TEXTS
    entries += ACTION_CARD_LINES
    entries += ENTITY_GROUP_TEXTS
    entries += DEFINITION_NAMES
    return entries
