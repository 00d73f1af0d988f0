#!/usr/bin/env python3
"""Writes the notices' texts, the treaties' and pacts' names, the status texts, the races' taunt
lines, the names of research modifiers, star base upgrade properties, weapon classes and bindable
inputs, and the network game's and online service's messages into DataSource/String/English.str.

The rest of the table is written by hand; this script owns every entry whose id begins with one of
OWNED_PREFIXES. It keeps the hand-written entries in their order (the star,
planet and ship name pools are drawn by table index, so they must not move), drops its own entries
wherever they stand and writes them again after the hand-written ones, and sets "NumStrings".

A text's "%s" takes a name, "%d" a whole number; each text takes its arguments in the order the
raiser passes them (see the comment beside the entries that take any).

Run from anywhere: python3 Tools/DataGen/make_strings.py [--check]"""

import argparse
import os
import re
import sys

from escape_menu_strings import string_entries as escape_menu_string_entries
from front_end_strings import string_entries as front_end_string_entries
from info_card_strings import OWNED_PREFIXES as INFO_CARD_PREFIXES
from info_card_strings import string_entries as info_card_string_entries
from make_achievements import string_entries as achievement_string_entries
from options_strings import string_entries as options_string_entries

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TABLE = os.path.join(ROOT, "DataSource", "String", "English.str")

OWNED_PREFIXES = ("IDS_GAMEMESSAGE_", "IDS_TAUNT_", "IDS_GAMEEVENTCATEGORY_", "IDSAllianceTypeName",
                  "IDSAllianceTypeDesc", "IDS_RESEARCHSUBJECT_PACT_", "IDS_RESEARCH_ARTIFACT_", "IDS_PLANETBONUS_", "IDS_CANREQUESTSHIPSTATUS_",
                  "IDS_CANUSEABILITYSTATUS_", "IDS_CANBUILDPLANETMODULESTATUS_", "IDS_CANADDSQUADREQUEST_",
                  "IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_", "IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_",
                  "IDS_PIRATEFLEETSTRENGTH_",
                  "IDS_PLANETUPGRADEMODULESLOTTYPE_", "IDS_RESOURCENAME_", "IDS_PLANETTYPE_",
                  "IDS_RESEARCHFLOATMODIFIER_", "IDS_STARBASEUPGRADEPROPERTYTYPE_", "IDS_WEAPONCLASSTYPE_",
                  "IDS_UIMAPPINGNAME_", "IDS_NETWORKERROR_", "IDS_CONNECTFAILED_", "IDS_MESSAGEWINDOW_TITLETEXT_",
                  "IDS_QELLOGINSCREEN_", "IDS_QELJOINCUSTOMGAMEFAILED", "IDS_QELCREATECUSTOMGAMEFAILED",
                  "IDS_PLAYERQUITGAME_", "IDS_ACHIEVEMENT_",
                  "IDS_LOADSCREEN_TIP", "IDSBottomEntityInfoWindow", "IDSPaused", "IDSUnpaused",
                  "IDS_CHANGEGAMESPEED", "IDS_SCUTTLEWINDOW_", "IDS_FRONTEND_", "IDS_PLAYERAIDIFFICULTY_",
                  "IDS_ESCAPEMENU_", "IDS_GAMEOVER_", "IDS_PLAYBACKWINDOW_", "IDSEconomyInfoCard",
                  "IDSMarketScreenInfoCard",
                  "IDSChatFormat", "IDS_CHATDISABLEDWHENLOST", "IDS_NOTIFY_", "IDS_OPTIONS_",
                  "IDSUserInputIDCategory", "IDS_GAMEOPTIONS_", "IDS_ACHIEVEMENTS_", "IDS_RANDOMIZER_",
                  "IDS_StarType_", "IDS_PlanetType_", "IDS_RACE_") + INFO_CARD_PREFIXES

# The game's notices. Arguments are named in the comment before an entry when it takes any.
GAME_MESSAGES = [
    # ability name
    ("ABILITYUPGRADEALREADYMAXLEVEL", "%s is already at its highest level."),
    ("ABILITYUPGRADENOUNSPENTPOINTS", "This ship has no ability points to spend."),
    # needed ship level, ability name
    ("ABILITYUPGRADEREQUIRESHIGHERLEVEL", "The ship must reach level %d to improve %s."),
    # achievement name
    ("ACHIEVEMENTCOMPLETED", "Achievement earned: %s"),
    # player, treaty
    ("ALLIANCEBROKEN", "%s has broken the %s."),
    ("ALLIANCEFORMED", "%s and you now share a %s."),
    ("ALLIANCEOFFERED", "%s offers you a %s."),
    # refusing player's name, alliance type name
    ("ALLIANCEREJECTED", "%s has refused your offer of a %s."),
    # gravity well
    ("ALLYBACKUPARRIVED", "Allied reinforcements have reached %s."),
    ("ALLYBACKUPENROUTE", "Allied reinforcements are on their way to %s."),
    # ship, level, ship type, gravity well
    ("ALLYCAPITALSHIPLOST", "Our ally lost %s (level %d %s) at %s."),
    # gravity well
    ("ALLYFLEETARRIVED", "An allied fleet has arrived at %s."),
    # planet
    ("ALLYPLANETLOST", "Our ally has lost %s."),
    ("ALLYPLANETUNDERATTACK", "Allied planet %s is under attack."),
    ("ALLYREQUESTATTACKPLANET", "An ally asks for help attacking %s."),
    ("ALLYREQUESTDEFENDPLANET", "An ally asks for help defending %s."),
    # fleet kind
    ("ALLYUNITUNDERATTACK", "An allied %s is under attack."),
    # artifact, planet
    ("ARTIFACTDISCOVERED", "Artifact %s found on %s."),
    # planet (which artifact it was stays the finder's secret)
    ("ARTIFACTDISCOVEREDOTHER", "Another empire has found an artifact on %s."),
    ("ATTACKTARGETINVALIDASCANONLYATTACKSTRUCTURES", "These ships can only attack structures."),
    ("ATTACKTARGETINVALIDASCANTFIREATFIGHTERS", "These ships cannot fire at fighters."),
    ("ATTACKTARGETINVALIDASCANTMOVEANDTARGETNOTINRANGE", "The target is out of range of this structure."),
    ("ATTACKTARGETINVALIDASCANTMOVETOTARGET", "These ships cannot reach the target."),
    ("ATTACKTARGETINVALIDASMUSTBEINSAMEORBITWELL", "The target must be in the same gravity well."),
    ("ATTACKTARGETINVALIDASNOTDAMAGABLEDUETOBUFFS", "The target cannot be damaged right now."),
    ("ATTACKTARGETINVALIDASNOTENEMY", "The target is not an enemy."),
    ("ATTACKTARGETINVALIDASNOWEAPONSTOBOMBPLANET", "These ships carry no weapons that can bomb a planet."),
    ("ATTACKTARGETINVALIDASPLANETCANTBEBOMBED", "This planet cannot be bombed."),
    ("ATTACKTARGETINVALIDWITHNOREASON", "That cannot be attacked."),
    # bonus, planet
    ("BONUSDISCOVERED", "%s discovered on %s."),
    # player
    ("BOUNTYALLDEPLETED", "The bounty on %s has been claimed in full."),
    ("BOUNTYINCREASEDOTHER", "The pirates raise the bounty on %s."),
    ("BOUNTYINCREASEDPLAYER", "The pirates raise the bounty on you."),
    # shell
    ("CANNONSHELLDETECTED", "Incoming %s detected!"),
    # planet
    ("CANNONUNDERCONSTRUCTION", "A cannon is being built at %s."),
    # ship, level
    ("CAPITALSHIPLEVELEDUP", "%s has reached level %d."),
    # research subject
    ("COLONIZENEEDPREREQUISITERESEARCH", "Colonising this planet needs %s."),
    # planet
    ("COLONIZEPLANETALREADYBEINGCOLONIZED", "%s is already being colonised."),
    ("COLONIZEPLANETALREADYOWNED", "%s is already owned."),
    ("COLONIZEPLANETBLOCKEDBYENEMYSTARBASE", "An enemy star base blocks the colonisation of %s."),
    ("COLONIZEPLANETHASDEBUFF", "%s cannot be colonised while it is afflicted."),
    ("COLONIZEPLANETHASTAKEOVERCULTURE", "Hostile culture on %s prevents colonisation."),
    ("COLONIZEPLANETNOTCOLONIZABLE", "%s cannot be colonised."),
    ("ENVOYTARGETPLANETISNOWINVALID", "The envoy's destination can no longer receive it."),
    ("GAMESTART", "The game begins."),
    # home planet
    ("GAMESTARTDETAILS", "Your empire begins at %s."),
    # planet
    ("HOMEPLANETCHANGED", "%s is now your capital."),
    # gravity well
    ("HOSTILEFLEETARRIVED", "A hostile fleet has arrived at %s!"),
    ("HOSTILEFLEETENROUTE", "A hostile fleet is on its way to %s!"),
    ("HOSTILEPLANETDESTROYED", "A hostile planet has been destroyed."),
    ("INVALIDMODULEPLACEMENTPOSITION", "A structure cannot be placed there."),
    ("LAUNCHSQUADSDISABLEDBYDEBUFF", "Squadrons cannot launch right now."),
    # resource
    ("MARKETBOOM", "The %s market is booming."),
    ("MARKETCRASH", "The %s market has crashed."),
    # module
    ("MODULECOMPLETE", "%s complete."),
    # slot type
    ("MOREMODULESLOTSNEEDED", "More %s slots are needed."),
    ("MOVECANNOTTRAVELBETWEENPLANETS", "These ships cannot travel between planets."),
    # planet
    ("NEWPLANETDISCOVERED", "New planet discovered: %s"),
    # planet type, star
    ("NEWPLANETDISCOVEREDDETAILS", "A %s planet near %s."),
    # planet
    ("NEWPLANETDISCOVERED_ENEMY", "Enemy planet discovered: %s"),
    ("NOAVAILABLECAPITALSHIPSLOTS", "No capital ship crews are available."),
    ("NOAVAILABLESHIPSLOTS", "No ship supply is left."),
    ("NOCAPITALSHIPFACTORY", "A capital ship factory is needed."),
    ("NOCREDITS", "Not enough credits."),
    ("NOCRYSTAL", "Not enough crystal."),
    ("NOFRIGATEFACTORY", "A frigate factory is needed."),
    ("NOMETAL", "Not enough metal."),
    # planet
    ("NOTHINGDISCOVERED", "Nothing was found on %s."),
    ("NOVALIDPATH", "No route leads there."),
    ("NOVALIDPATHBETWEENSTARS", "No route leads to that star."),
    ("NOVALIDPATHOBSERVED", "No known route leads there."),
    # player, place
    ("PING", "%s pings %s."),
    ("PING_NOTDETECTED", "%s pings %s."),
    ("PING_NOTEXPLORED", "%s pings an unexplored place."),
    ("PING_UNKNOWN", "%s pings an unknown place."),
    # gravity well
    ("PIRATEFLEETARRIVED", "Pirates have arrived at %s!"),
    ("PIRATERAIDIMMINENT", "A pirate raid is coming."),
    # player
    ("PIRATERAIDIMMINENT_DETAILS", "The pirates are about to raid %s."),
    ("PIRATERAIDIMMINENT_DETAILS_ACTIVEPLAYER", "The pirates are about to raid you, %s!"),
    ("PIRATERAIDLAUNCHED", "The pirate raid has begun."),
    ("PIRATERAIDLAUNCHED_DETAILS", "The pirates are raiding %s."),
    ("PIRATERAIDLAUNCHED_DETAILS_ACTIVEPLAYER", "The pirates are raiding you, %s!"),
    # planet
    ("PLANETUPGRADEALREADYMAXLEVEL", "%s cannot be upgraded further."),
    ("PLANETUPGRADECOMPLETE", "Upgrade of %s complete."),
    ("PLANETUPGRADEMAXLEVELQUEUED", "The last upgrade of %s is already queued."),
    # gravity well
    ("PLAYERBACKUPARRIVED", "Reinforcements have reached %s."),
    # ship type
    ("PLAYERCAPITALSHIPCREATED", "%s ready."),
    ("PLAYERCAPITALSHIPHULLSEVERELYDAMAGED", "A capital ship's hull is badly damaged!"),
    # ship
    ("PLAYERCAPITALSHIPLOST", "%s has been destroyed."),
    # level, ship type, gravity well
    ("PLAYERCAPITALSHIPLOSTDETAILS", "A level %d %s, lost at %s."),
    ("PLAYERCAPITALSHIPSHIELDSDOWN", "A capital ship's shields are down!"),
    # planet
    ("PLAYERCULTUREFLIPPEDENEMYPLANET", "Our culture has turned %s against its rulers."),
    # gravity well
    ("PLAYERFLEETARRIVED", "Our fleet has arrived at %s."),
    ("PLAYERFLEETARRIVEDTOFLEETBEACON", "Our fleet has reached the beacon at %s."),
    ("PLAYERFLEETTYPE_CAPITALSHIP", "capital ship"),
    ("PLAYERFLEETTYPE_DEFENSE", "defence"),
    ("PLAYERFLEETTYPE_FLEET", "fleet"),
    ("PLAYERFLEETTYPE_HUGE", "huge fleet"),
    ("PLAYERFLEETTYPE_LARGE", "large fleet"),
    ("PLAYERFLEETTYPE_SCOUT", "scout"),
    ("PLAYERFLEETTYPE_SCOUTINGPARTY", "scouting party"),
    ("PLAYERFLEETTYPE_SHIP", "ship"),
    ("PLAYERFLEETTYPE_SMALL", "small fleet"),
    # fleet kind
    ("PLAYERFLEETUNDERATTACK", "Our %s is under attack!"),
    # factory
    ("PLAYERFRIGATECREATED", "Frigates ready at %s."),
    # planet
    ("PLAYERPLANETCOLONIZED", "%s has been colonised."),
    ("PLAYERPLANETLOST", "We have lost %s!"),
    ("PLAYERPLANETLOSTTOCULTURE", "%s has fallen to foreign culture!"),
    ("PLAYERPLANETSOONLOSTTOCULTURE", "%s will soon fall to foreign culture."),
    ("PLAYERPLANETUNDERATTACK", "%s is under attack!"),
    ("PLAYERQUESTCOMPLETED", "Mission for %s completed."),
    ("PLAYERQUESTFAILED", "Mission for %s failed."),
    ("PLAYERQUESTREJECTED", "%s has turned down the mission."),
    # player, amount, resource
    ("PLAYERRECEIVEDRESOURCESFROMALLY", "%s has sent you %s %s."),
    # star base
    ("PLAYERSTARBASELOST", "%s has been destroyed."),
    # gravity well
    ("PLAYERSTARBASELOSTDETAILS", "It was lost at %s."),
    # player
    ("QUESTADDED", "%s offers a mission."),
    ("QUESTCOMPLETED", "%s's mission is completed."),
    ("QUESTFAILED", "%s's mission has failed."),
    # gravity well
    ("REBELFLEETARRIVED", "Rebels have arrived at %s!"),
    # research subject
    ("RESEARCHALREADYMAXLEVEL", "%s is fully researched."),
    ("RESEARCHCOMPLETE", "Research complete: %s"),
    ("RESEARCHMAXLEVELQUEUED", "The last level of %s is already queued."),
    # number missing, lab module
    ("RESEARCHNEEDMORELABMODULES", "%d more %s are needed."),
    # number missing, lab module, second lab module
    ("RESEARCHNEEDMORELABMODULESMANYTYPES", "%d more %s or %s are needed."),
    # lab module
    ("RESEARCHNEEDONEMORELABMODULE", "%d more %s is needed."),
    ("RESEARCHNEEDONEMORELABMODULEMANYTYPES", "%d more %s or %s is needed."),
    # points, research subject
    ("RESEARCHNEEDPREREQUISITEMANYPOINTS", "%d levels of %s are needed first."),
    ("RESEARCHNEEDPREREQUISITEONEPOINT", "%d level of %s is needed first."),
    # name, seconds
    ("SCUTTLEPLANETSTARTED", "%s will be abandoned in %d seconds."),
    ("SCUTTLEPLANETSTOPPED", "%s will no longer be abandoned."),
    ("SCUTTLESHIPSTARTED", "%s will be scuttled in %d seconds."),
    ("SCUTTLESHIPSTOPPED", "%s will no longer be scuttled."),
    ("SHIPUPGRADEALREADYMAXLEVEL", "This ship cannot be trained further."),
    ("SHIPUPGRADEALREADYQUEUEDMAXLEVEL", "The last training of this ship is already queued."),
    ("SPACEMINELIMITREACHED", "No more mines can be laid in this gravity well."),
    ("STARBASEUPGRADEALREADYMAXLEVEL", "This star base cannot be upgraded further."),
    ("STARBASEUPGRADEMAXLEVELQUEUED", "The last upgrade of this star base is already queued."),
    # star base
    ("STARBASEUPGRADENOTENOUGHUPGRADEPOINTS", "%s has no upgrade points left."),
    ("USEABILITYCANNOTUSEABITRARYLOCATIONONENTITY", "This ability must be aimed at open space."),
    ("USEABILITYCOOLDOWNNOTEXPIRED", "The ability is not ready yet."),
    ("USEABILITYDISABLEDBYDEBUFF", "Abilities are disabled right now."),
    ("USEABILITYMINEISNOTACTIVATED", "The mine is not armed yet."),
    ("USEABILITYNOANTIMATTER", "Not enough antimatter."),
    ("USEABILITYNORMALSPACETARGET", "The target must be in normal space."),
    ("USEABILITYNOTENOUGHROOMFORSTARBASE", "There is no room for a star base here."),
    ("USEABILITYNOUNDOCKEDSQUADMEMBERS", "None of the squadron's fighters are out."),
    ("USEABILITYNOVALIDOBJECTTYPE", "The ability cannot be used on that."),
    ("USEABILITYPHASESPACETARGET", "The target must be in phase space."),
    ("USEABILITYTARGETNOTINRANGE", "The target is out of range."),
    ("USEABILITYTOOMANYSTARBASES", "No more star bases can be built here."),
    ("USEABILITYUNMETOWNERALLIEDORENEMY", "The target must belong to another empire."),
    ("USEABILITYUNMETOWNERFRIENDLY", "The target must be friendly."),
    ("USEABILITYUNMETOWNERHOSTILE", "The target must be hostile."),
    ("USEABILITYUNMETOWNERNOOWNER", "The target must have no owner."),
    ("USEABILITYUNMETOWNERPLAYER", "The target must be your own."),
]

# What the target lacks for an ability: "UseAbilityUnmetConstraint" + the suffix, text id in capitals.
UNMET_CONSTRAINTS = [
    ("CanBeCaptured", "be capturable"), ("CanHaveFighters", "carry fighters"), ("CanHaveShields", "have shields"),
    ("CanSpreadWeaponDamage", "be able to spread weapon damage"), ("CanPhaseDodge", "be able to phase-dodge"),
    ("HasAbilityWithCooldown", "have an ability cooling down"), ("HasAntimatter", "have antimatter"),
    ("HasPhaseMissiles", "carry phase missiles"), ("HasPopulation", "have population"),
    ("HasEnergyWeapons", "carry energy weapons"), ("HasHullDamage", "have hull damage"),
    ("HasShieldDamage", "have shield damage"), ("HasAntiMatterShortage", "be short of antimatter"),
    ("HasWeapons", "carry weapons"), ("IsCargoShip", "be a cargo ship"), ("IsExplored", "be explored"),
    ("IsResourceExtractor", "be a resource extractor"), ("IsMovingToLocalOrbitBody", "be moving within its well"),
    ("IsPsi", "be psionic"), ("LinkedCargoShip", "be linked to a cargo ship"),
    ("LinkedSquad", "belong to a squadron"), ("NotSelf", "be another ship"),
    ("WithinSolarSystem", "be within this star system"), ("ModuleUnderConstruction", "be under construction"),
    ("ModuleIsActivelyBeingConstructed", "be actively under construction"),
    ("ModuleNotActivelyBeingConstructed", "not be actively under construction"),
    ("IsNotHomeworld", "not be a capital"), ("NotInvulnerable", "not be invulnerable"),
]

CATEGORIES = [("DEFAULT", "Notices"), ("PING", "Pings"), ("PRODUCTION", "Production"), ("ALLIANCE", "Diplomacy"),
              ("THREAT", "Threats")]

TREATIES = [("Trade", "trade agreement"), ("ExternalVision", "shared sight of the galaxy"),
            ("InternalVision", "shared sight of each other's wells"), ("CeaseFire", "cease-fire"),
            ("PeaceTreaty", "peace treaty"), ("ResearchPact", "research pact"), ("MetalPact", "metal pact")]

TREATY_DESCRIPTIONS = [
    ("Trade", "Trade ports of both empires trade with each other's ports."),
    ("ExternalVision", "Each empire sees what the other sees of the galaxy."),
    ("InternalVision", "Each empire sees into the other's gravity wells."),
    ("CeaseFire", "Neither empire's ships or structures fire on the other's."),
    ("PeaceTreaty", "The empires are at peace and may share in a victory."),
    ("ResearchPact", "Both empires research faster while the pact holds."),
    ("MetalPact", "Both empires mine more metal while the pact holds."),
]

# The artifacts hidden on planets (make_research.py writes their definitions): the name, and what
# holding one gives.
ARTIFACTS = [
    ("ECHOSTONE", "Echo Stone", "A stone that repeats every word spoken near it. Our culture spreads 15 per cent faster."),
    ("FORGECORE", "Forge Core", "The still-warm heart of an ancient smelter. Metal extraction rises by a fifth."),
    ("GLASSCHOIR", "Glass Choir", "Crystal spires that hum where crystal lies. Crystal extraction rises by a fifth."),
    ("STILLENGINE", "Still Engine", "A drive that never turned. Ships charge their phase jumps 15 per cent faster."),
    ("AEGISSHARD", "Aegis Shard", "A splinter of a lost shield array. Ship shields rise by a tenth and hulls by a twentieth."),
    ("SEEDVAULT", "Seed Vault", "Seeds of a thousand worlds. Populations grow a quarter faster and pay a tenth more tax."),
]

# The planet bonuses (their definitions are in DataSource/GameInfo/PlanetBonus*.entity): the name
# a discovery notice gives, and what the bonus does.
PLANET_BONUSES = [
    ("DEEPORE", "Deep ore", "Rich veins under the crust: the planet's metal income rises by 30 per cent."),
    ("SPACEPONY", "Space ponies", "A herd of space ponies grazes in orbit: the planet grows faster and pays more tax."),
]

# Pacts beyond the basic treaties: the name as a notice names it, and what it is for.
PACTS = [
    ("ANTIMATTER", "antimatter pact", "A pact that strengthens both empires' antimatter reserves."),
    ("ARMOR", "armour pact", "A pact that strengthens both empires' ship armour."),
    ("BEAM", "beam weapon pact", "A pact that strengthens both empires' beam weapons."),
    ("CULTURE", "culture pact", "A pact that strengthens both empires' culture."),
    ("METALCRYSTAL", "metal and crystal pact", "A pact that raises both empires' metal and crystal income."),
    ("MISSILE", "missile weapon pact", "A pact that strengthens both empires' missile weapons."),
    ("PHASEJUMP", "phase jump pact", "A pact that speeds both empires' phase jumps."),
    ("PLANETBOMBING", "planet bombing pact", "A pact that strengthens both empires' planet bombing."),
    ("SHIELD", "shield pact", "A pact that strengthens both empires' ship shields."),
    ("SHIPSTRUCTUREMAX", "hull pact", "A pact that strengthens both empires' ship hulls."),
    ("SHIPSTRUCTUREREGEN", "hull repair pact", "A pact that speeds the repair of both empires' hulls."),
    ("STRIKECRAFT", "strike craft pact", "A pact that strengthens both empires' fighters and bombers."),
    ("SUPPLY", "supply pact", "A pact that raises both empires' fleet supply."),
    ("TACTICALSLOTS", "tactical slot pact", "A pact that gives both empires' planets more tactical slots."),
    ("WEAPONCOOLDOWN", "weapon readiness pact", "A pact that makes both empires' weapons fire more often."),
    ("TRADE", "trade income pact", "A pact that raises both empires' trade income."),
]

# Why something can or cannot be done now, as the interface tells the player.
STATUS_TEXTS = [
    ("IDS_CANREQUESTSHIPSTATUS_", [
        ("CANREQUEST", "Can be built."),
        ("NOFRIGATEFACTORIES", "Needs a frigate factory here."),
        ("NOCAPITALSHIPFACTORIES", "Needs a capital ship factory here."),
        ("NOPLAYEROWNER", "Nobody owns this planet."),
        ("NOTENOUGHCAPITALSHIPSLOTS", "Not enough capital ship slots."),
        ("NOTENOUGHSHIPSLOTS", "Not enough fleet supply."),
        ("NOTENOUGHCREDITS", "Not enough credits."),
        ("NOTENOUGHMETAL", "Not enough metal."),
        ("NOTENOUGHCRYSTAL", "Not enough crystal."),
        ("RESEARCHNEEDED", "Research needed."),
    ]),
    ("IDS_CANUSEABILITYSTATUS_", [
        ("CANUSE", "Ready."),
        ("COOLDOWNNOTEXPIRED", "Still recharging."),
        ("DISABLEDBYBUFFS", "Disabled for now."),
        ("INVALIDLEVEL", "Not learned yet."),
        ("ISPASSIVE", "Always active."),
        ("ISSQUADNOTIN3DSPACE", "The squad is docked."),
        ("MINEISNOTACTIVATED", "The mine is not armed yet."),
        ("MINELIMITREACHED", "No more mines can be laid here."),
        ("NOTENOUGHANTIMATTER", "Not enough antimatter."),
        ("NOTENOUGHRESOURCES", "Not enough resources."),
        ("OWNERNOTBUILT", "Not finished building."),
        ("RESEARCHPREREQUISITESNOTMET", "Research needed."),
    ]),
    ("IDS_CANBUILDPLANETMODULESTATUS_", [
        ("CAN_BUILD", "Can be built."),
        ("NOAVAILABLERESOURCEASTEROIDS", "No free resource asteroid here."),
        ("NOCIVILIANSLOTAVAILABLE", "No civilian slot free."),
        ("NOTACTICALSLOTAVAILABLE", "No tactical slot free."),
        ("NOSPACEMINESLOTAVAILABLE", "No more mines can be laid here."),
        ("NOTENOUGHCREDITS", "Not enough credits."),
        ("NOTENOUGHMETAL", "Not enough metal."),
        ("NOTENOUGHCRYSTAL", "Not enough crystal."),
        ("NOT_OWNED_BY_PLAYER", "You do not own this planet."),
        ("NOT_RESEARCHED", "Research needed."),
        ("NO_SPACE_AVAILABLE", "No room left around this planet."),
    ]),
    ("IDS_CANADDSQUADREQUEST_", [
        ("CANADD", "Can be built."),
        ("NOTENOUGHCOMMANDPOINTS", "Not enough command points."),
        ("RESEARCHPREREQUISITESNOTMET", "Research needed."),
        ("SQUADTYPEUNAVAILABLE", "This hangar holds no such squad."),
    ]),
    ("IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_", [
        ("CANQUEUE", "Can be upgraded."),
        ("LASTSTAGEQUEUED", "The last stage is already queued."),
        ("LASTSTAGEUPGRADED", "Fully upgraded."),
        ("NOTENOUGHCREDITS", "Not enough credits."),
        ("NOTENOUGHMETAL", "Not enough metal."),
        ("NOTENOUGHCRYSTAL", "Not enough crystal."),
        ("NOTOWNEDBYPLAYER", "You do not own this planet."),
    ]),
    ("IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_", [
        ("CANQUEUE", "Can be upgraded."),
        ("LASTSTAGEQUEUED", "The last stage is already queued."),
        ("LASTSTAGEUPGRADED", "Fully upgraded."),
        ("NOTENOUGHCREDITS", "Not enough credits."),
        ("NOTENOUGHMETAL", "Not enough metal."),
        ("NOTENOUGHCRYSTAL", "Not enough crystal."),
        ("NOTENOUGHUPGRADEPOINTS", "No upgrade points left."),
        ("RESEARCHNEEDED", "Research needed."),
    ]),
    ("IDS_PIRATEFLEETSTRENGTH_", [
        ("WEAK", "Weak"),
        ("MODERATE", "Moderate"),
        ("STRONG", "Strong"),
        ("MASSIVE", "Massive"),
        ("OVERWHELMING", "Overwhelming"),
    ]),
]

SLOT_TYPES = [("CIVILIAN", "civilian"), ("TACTICAL", "tactical")]

RESOURCES = [("CREDITS", "credits"), ("METAL", "metal"), ("CRYSTAL", "crystal")]

# The races' names, by their definitions' "raceNameStringID".
RACES = [("HALDEN", "Halden"), ("SORR", "Sorr"), ("MARAUDER", "Marauders")]

PLANET_TYPES = [("ASTEROIDBELT", "Asteroid Belt"), ("BARREN", "Barren"), ("DESERT", "Desert"), ("FERROUS", "Ferrous"),
                ("GASGIANT", "Gas Giant"), ("ICE", "Ice"), ("PIRATEBASE", "Pirate Base"), ("TERRAN", "Terran"),
                ("VOLCANIC", "Volcanic")]

# What each research float modifier changes, as the research screen and info cards name it. Two
# kinds (the slot levels) are never shown and have no text.
RESEARCH_MODIFIERS = [
    ("ALLEGIANCEFROMCULTUREMAXPERC", "Most allegiance from culture"),
    ("ANTIMATTERCAPACITYADJUSTMENT", "Antimatter capacity"),
    ("ANTIMATTERREGENADJUSTMENT", "Antimatter restore rate"),
    ("ARMORBASEADJUSTMENT", "Armor"),
    ("BOMBINGDAMAGEASDAMAGEDEALERADJUSTMENT", "Bombing damage dealt"),
    ("BOMBINGDAMAGEASDAMAGETARGETADJUSTMENT", "Bombing damage taken by our planets"),
    ("BOMBINGPOPULATIONKILLEDASDAMAGEDEALERADJUSTMENT", "Population killed by our bombing"),
    ("BOMBINGPOPULATIONKILLEDPERCASDAMAGETARGET", "Population lost to enemy bombing"),
    ("BOMBINGRANGEADJUSTMENT", "Bombing range"),
    ("BOUNTYBOUGHTADJUSTMENT", "Bounty bought per credit"),
    ("BOUNTYCOLLECTEDADJUSTMENT", "Bounty collected"),
    ("CULTUREANTIMATTERREGENAMOUNT", "Antimatter restored within our culture"),
    ("CULTURERESISTPERCENT", "Resistance to foreign culture"),
    ("CULTURESHIELDMITIGATIONADJUSTMENT", "Shield mitigation within our culture"),
    ("CULTURESPREADDECAYADJUSTMENT", "Culture decay"),
    ("CULTURESPREADRATEADJUSTMENT", "Culture spread rate"),
    ("CULTUREWEAPONDAMAGEADJUSTMENT", "Weapon damage within our culture"),
    ("CULTUREENEMYBUILDRATEADJUSTMENT", "Enemy build rate within our culture"),
    ("CAPITALSHIPANGULARTHRUSTADJUSTMENT", "Capital ship turn rate"),
    ("CAPITALSHIPCULTUREPROTECTRATEADJUSTMENT", "Culture protection by capital ships"),
    ("CAPITALSHIPMAXSLOTS", "Capital ship crews"),
    ("CAPITALSHIPMAXTRAINABLELEVEL", "Highest trainable capital ship level"),
    ("EXTRACTIONRATEMETALADJUSTMENT", "Metal extraction rate"),
    ("EXTRACTIONRATECRYSTALADJUSTMENT", "Crystal extraction rate"),
    ("EXTRACTIONRATERESOURCEFOCUS", "Extraction rate at resource focus planets"),
    ("CREDITCOSTADJUSTMENT", "Credit cost"),
    ("RESOURCECOSTADJUSTMENT", "Metal and crystal cost"),
    ("DERIVATIVECREDITSFROMPURCHASESPERCENT", "Credits back from purchases"),
    ("DERIVATIVECREDITSFROMTRADEPERCENT", "Credits from allied trade"),
    ("EXPERIENCEAWARDEDADJUSTMENT", "Experience gained"),
    ("EXPERIENCECONSTANTGAINRATE", "Experience gained over time"),
    ("EXPERIENCECONSTANTGAINLEVELCAP", "Highest level gained over time"),
    ("HANGARFIGHTERSPERSQUADADJUSTMENT", "Fighters per hangar squad"),
    ("CARRIERFIGHTERSPERSQUADADJUSTMENT", "Fighters per carrier squad"),
    ("HULLPOINTSMAXADJUSTMENT", "Hull points"),
    ("HULLPOINTSREGENADJUSTMENT", "Hull repair rate"),
    ("INCOMEPERCLOST", "Income lost"),
    ("CARGOSHIPMAXHULLPOINTSADJUSTMENT", "Cargo ship hull points"),
    ("HYPERSPACEANTIMATTERCOSTADJUSTMENT", "Phase jump antimatter cost"),
    ("HYPERSPACECHARGEUPRATEADJUSTMENT", "Phase jump charge rate"),
    ("HYPERSPACEEXITDISTANCEADJUSTMENT", "Phase jump exit distance"),
    ("HYPERSPACEBETWEENSYSTEMSPEEDADJUSTMENT", "Phase speed between stars"),
    ("HYPERSPACEINSYSTEMSPEEDADJUSTMENT", "Phase speed within a star system"),
    ("HYPERSPACESPEEDPHASEGATEADJUSTMENT", "Phase speed through gates"),
    ("PIRATESTRENGTHAGAINSTYOUADJUSTMENT", "Pirate strength against us"),
    ("PLANETHEALTHREGENRATEADJUSTMENT", "Planet repair rate"),
    ("PLANETPOPULATIONCAPADJUSTMENT", "Planet population"),
    ("PLANETSLOTSCIVILIANINCREASE", "Civilian module slots"),
    ("PLANETSLOTSSHIPSADJUSTMENT", "Ship slots per planet"),
    ("PLANETSLOTSTACTICALINCREASE", "Tactical module slots"),
    ("PLANETUPGRADEBUILDRATEADJUSTMENT", "Planet upgrade rate"),
    ("PLANETUPGRADECOSTADJUSTMENT", "Planet upgrade cost"),
    ("POPULATIONGROWTHRATEADJUSTMENT", "Population growth rate"),
    ("POPULATIONTAXRATEADJUSTMENT", "Tax income"),
    ("MASSREDUCTION", "Mass reduction"),
    ("MODULEBUILDRATEADJUSTMENT", "Module build rate"),
    ("MODULECOSTFORSIMILARTYPESADJUSTMENT", "Cost of further modules of a kind"),
    ("QUESTDEADLINEADJUSTMENT", "Time to finish quests"),
    ("QUESTFAILUREHAPPINESSADJUSTMENT", "Relations lost to failed quests"),
    ("QUESTREWARDHAPPINESSADJUSTMENT", "Relations won by quests"),
    ("REBELLIONLEVEL", "Rebellion"),
    ("RELATIONSHIPBONUS", "Relations with other empires"),
    ("RESEARCHBUILDRATEADJUSTMENT", "Research rate"),
    ("RESEARCHCOSTADJUSTMENT", "Research cost"),
    ("SALVAGEWRECKAGEPERCENT", "Salvage from wreckage"),
    ("SCUTTLERATEADJUSTMENT", "Scuttle rate"),
    ("SCUTTLEVALUEADJUSTMENT", "Resources back from scuttling"),
    ("SHIELDPOINTSMAXADJUSTMENT", "Shield points"),
    ("SHIELDPOINTSREGENADJUSTMENT", "Shield restore rate"),
    ("SHIELDMAXMITIGATIONADJUSTMENT", "Shield mitigation"),
    ("SHIPBUILDRATEADJUSTMENT", "Ship build rate"),
    ("SHIPMAXSLOTS", "Fleet supply"),
    ("STARBASEARMORADJUSTMENT", "Star base armor"),
    ("STARBASEBUILDRATEATENEMYORBITBODYADJUSTMENT", "Star base build rate at enemy wells"),
    ("STARBASEHULLPOINTSMAXADJUSTMENT", "Star base hull points"),
    ("STARBASESHIELDPOINTSMAXADJUSTMENT", "Star base shield points"),
    ("STARBASESHIELDPOINTSREGENADJUSTMENT", "Star base shield restore rate"),
    ("STARBASEWEAPONDAMAGEADJUSTMENT", "Star base weapon damage"),
    ("STARBASEWEAPONTARGETPERBANKADJUSTMENT", "Star base targets per weapon bank"),
    ("BLACKMARKETBUYPRICEADJUSTMENT", "Black market prices"),
    ("CARGOSHIPCAPACITYADJUSTMENT", "Cargo ship capacity"),
    ("TEMPORARYRELATIONSHIPFROMGIVERESOURCESMAXADJUSTMENT", "Most relations won by gifts"),
    ("TEMPORARYRELATIONSHIPFROMGIVECREDITSVALUEADJUSTMENT", "Relations won by gifts of credits"),
    ("TEMPORARYRELATIONSHIPFROMGIVEMETALVALUEADJUSTMENT", "Relations won by gifts of metal"),
    ("TEMPORARYRELATIONSHIPFROMGIVECRYSTALVALUESMAXADJUSTMENT", "Relations won by gifts of crystal"),
    ("TRADEGOODSVALUEADJUSTMENT", "Trade goods value"),
    ("WEAPONDAMAGEADJUSTMENT", "Weapon damage"),
    ("WEAPONIGNORESSHIELDSADJUSTMENT", "Damage past shields"),
    ("WEAPONRANGEADJUSTMENT", "Weapon range"),
    ("WEAPONRATEOFFIREADJUSTMENT", "Weapon rate of fire"),
]

# The star base upgrade properties as its info card names them.
STAR_BASE_PROPERTIES = [
    ("WEAPONUPGRADELEVEL", "Weapon level"), ("WEAPONDAMAGE", "Weapon damage"), ("MAXHULLPOINTS", "Hull points"),
    ("HULLPOINTRESTORERATE", "Hull repair rate"), ("MAXSHIELDPOINTS", "Shield points"),
    ("SHIELDPOINTRESTORERATE", "Shield restore rate"), ("MAXSHIELDMITIGATION", "Shield mitigation"),
    ("BASEARMORPOINTS", "Armor"), ("MAXNUMSQUADS", "Squads"), ("FRIGATEBUILDRATE", "Frigate build rate"),
    ("BASETRADEINCOMERATE", "Trade income"), ("CULTURESPREADRATE", "Culture spread rate"),
    ("ENEMYCULTUREREPELRATE", "Foreign culture repelled"), ("MAXALLEGIANCEBONUS", "Allegiance bonus"),
    ("MAXANTIMATTERPOINTS", "Antimatter"), ("ANTIMATTERRESTORERATE", "Antimatter restore rate"),
    ("POPULATION", "Population"), ("CULTUREMESHLEVEL", "Culture level"), ("TRADEPORTMESHLEVEL", "Trade level"),
    ("ABILITYALEVEL", "First ability level"), ("ABILITYBLEVEL", "Second ability level"),
    ("ABILITYCLEVEL", "Third ability level"), ("ABILITYDLEVEL", "Fourth ability level"),
]

# The weapon classes as research and info cards name them.
WEAPON_CLASSES = [
    ("AUTOCANNON", "Autocannons"), ("BEAM", "Beams"), ("CAPITALABILITY", "Capital ship abilities"),
    ("CHAOSBOLT", "Chaos bolts"), ("DART", "Darts"), ("FLASHBEAM", "Flash beams"), ("GAUSS", "Gauss rails"),
    ("ION", "Ion cannons"), ("LASERTECH", "Lasers"), ("LASERPSI", "Psionic lasers"), ("MISSILE", "Missiles"),
    ("PHASEMISSILE", "Phase missiles"), ("PLANETBOMBARDMENT", "Planet bombardment"), ("PLASMA", "Plasma cannons"),
    ("PULSEGUN", "Pulse guns"), ("SPIRITBLADE", "Spirit blades"), ("WAVE", "Wave cannons"),
]

# The names of the bindable inputs, as the key binding list shows them. A name with slots takes the
# slot's number: "count" gives slots 0 to n-1 shown from 1, "keys" shows them as they stand (the
# number keys of the hotkey groups), "grid" gives the action grid's buttons by column and row.
KEY_BINDINGS = [
    ("TOGGLE_FULLSCREEN", "Toggle full screen"), ("TOGGLEHUD", "Show or hide the HUD"),
    ("TOGGLEQUICKNPCWINDOW", "Show or hide the quick diplomacy window"), ("TAKESCREENSHOT", "Take a screenshot"),
    ("TAKEHIGHRESSCREENSHOT", "Take a large screenshot"), ("ENABLEZOFFSET", "Move orders up or down"),
    ("TOGGLEPAUSED", "Pause or resume"), ("INCREASEGAMESPEED", "Faster game"), ("DECREASEGAMESPEED", "Slower game"),
    ("CYCLESUBSELECTED", "Next kind in the selection"), ("CYCLESUBSELECTEDREVERSE", "Previous kind in the selection"),
    ("OPENPLAYERSWINDOW", "Open the empires screen"), ("OPENRESEARCHSCREEN", "Open the research screen"),
    ("OPENRESEARCHCOMBATSCREEN", "Open combat research"), ("OPENRESEARCHDEFENSESCREEN", "Open defense research"),
    ("OPENRESEARCHNONCOMBATSCREEN", "Open civilian research"), ("OPENRESEARCHFLEETSCREEN", "Open fleet research"),
    ("OPENRESEARCHARTIFACTSCREEN", "Open artifact research"), ("OPENNPCSCREEN", "Open the diplomacy screen"),
    ("OPENMARKETSCREEN", "Open the market"), ("OPENPIRATESCREEN", "Open the pirate screen"),
    ("OPENNETWORKSTATUSSCREEN", "Open the network status"), ("OPENRELATIONSHIPSSCREEN", "Open the relations screen"),
    ("BUYMETAL", "Buy metal"), ("SELLMETAL", "Sell metal"),
    ("INCREASEMARKETBUCKETAMOUNTMETAL", "More metal offered"), ("DECREASEMARKETBUCKETAMOUNTMETAL", "Less metal offered"),
    ("INCREASEMARKETBUCKETPRICEMETAL", "Higher metal price"), ("DECREASEMARKETBUCKETPRICEMETAL", "Lower metal price"),
    ("BUYCRYSTAL", "Buy crystal"), ("SELLCRYSTAL", "Sell crystal"),
    ("INCREASEMARKETBUCKETAMOUNTCRYSTAL", "More crystal offered"),
    ("DECREASEMARKETBUCKETAMOUNTCRYSTAL", "Less crystal offered"),
    ("INCREASEMARKETBUCKETPRICECRYSTAL", "Higher crystal price"),
    ("DECREASEMARKETBUCKETPRICECRYSTAL", "Lower crystal price"),
    ("ACTIONINCREASEBOUNTYONHIGHESTENEMY", "Raise the bounty on the strongest enemy"),
    ("CAMERAZOOMIN", "Zoom in"), ("CAMERAZOOMOUT", "Zoom out"), ("CAMERAZOOMINSTANT", "Zoom to level %d", "count", 3),
    ("CAMERAZOOMINSTANTWITHCONTEXT", "Zoom to what is under the cursor"),
    ("CAMERATOGGLESCREENSHOTMODE", "Screenshot camera on or off"), ("CAMERASTRAFELEFT", "Camera left"),
    ("CAMERASTRAFERIGHT", "Camera right"), ("CAMERASTRAFEUP", "Camera forward"), ("CAMERASTRAFEDOWN", "Camera back"),
    ("CAMERAFOCUS", "Focus the camera on the selection"), ("CAMERATOGGLEFREELOOK", "Free look on or off"),
    ("CAMERATOGGLEZOOMTOCURSOR", "Zoom to the cursor on or off"),
    ("OPENMANAGESQUADRONS", "Open the squadrons page"), ("CLOSEMANAGESQUADRONS", "Close the squadrons page"),
    ("OPENMANAGEINTERNALS", "Open the internals page"), ("CLOSEMANAGEINTERNALS", "Close the internals page"),
    ("OPENMANAGETACTICS", "Open the tactics page"), ("CLOSEMANAGETACTICS", "Close the tactics page"),
    ("ACTIONOPENRENAMEWINDOW", "Rename"), ("ATTACK", "Attack"), ("CHANGEAUTOATTACKRANGE", "Change engagement range"),
    ("CHANGECOHESIONRANGE", "Change fleet cohesion"), ("TOGGLEAUTOATTACK", "Attack on their own on or off"),
    ("MOVE", "Move"), ("TOGGLEAUTOJOINFLEET", "Join fleets on their own on or off"),
    ("TOGGLEGROUPHYPERSPACESHORTCUT", "Jump together on or off"), ("CREATEFLEET", "Form a fleet"),
    ("DISBANDFLEET", "Disband the fleet"), ("RETREAT", "Retreat"), ("STOP", "Stop"),
    ("ABILITY", "Use ability %d", "count", 5), ("ABILITYTOGGLEAUTOCAST", "Ability %d on its own on or off", "count", 5),
    ("ABILITYUPGRADE", "Improve ability %d", "count", 5),
    ("SQUADOWNERBUILD", "Build squad %d", "count", 4), ("SQUADOWNERREMOVE", "Remove squad %d", "count", 4),
    ("SQUADOWNERLAUNCHALL", "Launch every squad of kind %d", "count", 4),
    ("SQUADOWNERDOCKALL", "Dock every squad of kind %d", "count", 4),
    ("SQUADDOCK", "Dock squads"), ("SQUADLAUNCH", "Launch squads"), ("TOGGLESCUTTLE", "Scuttle or stop scuttling"),
    ("TOGGLEAUTOSPENDABILITYPOINTS", "Spend ability points on their own on or off"),
    ("PURCHASENEXTLEVEL", "Buy the next level"), ("CANCELPURCHASENEXTLEVEL", "Cancel the next level"),
    ("OPENCAPITALSHIPMANAGEMENT", "Open the capital ship page"),
    ("CLOSECAPITALSHIPMANAGEMENT", "Close the capital ship page"),
    ("OPENFRIGATEMANAGEMENT", "Open frigate page %d", "count", 2),
    ("CLOSEFRIGATEMANAGEMENT", "Close frigate page %d", "count", 2),
    ("OPENPLANETMODULEMANAGEMENTORBIT", "Open module page %d", "count", 2),
    ("CLOSEPLANETMODULEMANAGEMENTORBIT", "Close module page %d", "count", 2),
    ("BUILDCAPITALSHIP", "Build capital ship %d", "count", 10),
    ("CANCELBUILDCAPITALSHIP", "Cancel capital ship %d", "count", 10),
    ("BUILDFRIGATE", "Build frigate %d", "count", 10), ("CANCELBUILDFRIGATE", "Cancel frigate %d", "count", 10),
    ("PLANETBUILDPLANETMODULE", "Build module %d", "count", 20),
    ("PLANETCANCELBUILDPLANETMODULE", "Cancel module %d", "count", 20),
    ("PLANETOPENUPGRADEMANAGEMENT", "Open the planet upgrade page"),
    ("PLANETCLOSEUPGRADEMANAGEMENT", "Close the planet upgrade page"),
    ("PLANETUPGRADEPOPULATION", "Upgrade population"), ("PLANETUPGRADEINFRASTRUCTURE", "Upgrade infrastructure"),
    ("PLANETUPGRADECIVILIANMODULES", "Upgrade civilian slots"),
    ("PLANETUPGRADETACTICALMODULES", "Upgrade tactical slots"), ("PLANETUPGRADEHOME", "Upgrade the home planet"),
    ("PLANETUPGRADEARTIFACTLEVEL", "Upgrade exploration"),
    ("PLANETCANCELUPGRADEPOPULATION", "Cancel the population upgrade"),
    ("PLANETCANCELUPGRADEINFRASTRUCTURE", "Cancel the infrastructure upgrade"),
    ("PLANETCANCELUPGRADECIVILIANMODULES", "Cancel the civilian slot upgrade"),
    ("PLANETCANCELUPGRADETACTICALMODULES", "Cancel the tactical slot upgrade"),
    ("PLANETCANCELUPGRADEHOME", "Cancel the home planet upgrade"),
    ("PLANETCANCELUPGRADEARTIFACTLEVEL", "Cancel the exploration upgrade"),
    ("BUILDRESOURCEASTEROIDEXTRACTOR", "Build an extractor"),
    ("CANCELBUILDRESOURCEASTEROIDEXTRACTOR", "Cancel the extractor"),
    ("RESPONDTOGALAXYEVENT", "Go to the latest event"), ("TOGGLESHOWINFOCARDS", "Show or hide info cards"),
    ("TOGGLEISAUTOPLACEMODULEACTIVE", "Place modules on their own on or off"),
    ("TOGGLESHOWCONNECTIONS", "Show or hide phase lanes"), ("TOGGLESHOWNAMES", "Show or hide names"),
    ("TOGGLEEMPIREWINDOWSTACKED", "Stack the empire tree or not"), ("TOGGLEISPINNED", "Pin or unpin"),
    ("SELECTALLPINNED", "Select everything pinned"), ("REMOVEALLPINNED", "Unpin everything"),
    ("COLLAPSEALLEMPIREWINDOWNODES", "Collapse the empire tree"),
    ("EXPANDALLEMPIREWINDOWNODES", "Expand the empire tree"),
    ("EXPANDSELECTEDEMPIREWINDOWNODE", "Expand the selected branch"),
    ("TOGGLESHOWMAINVIEWICONS", "Show or hide icons"), ("TOGGLETEAMCOLORS", "Team colors on or off"),
    ("PING", "Ping"), ("ACTIONPINGALLYATTACK", "Ask allies to attack"),
    ("ACTIONPINGALLYDEFEND", "Ask allies to defend"), ("ACTIONPINGALLYSTOP", "Ask allies to stop"),
    ("SETRALLYPOINT", "Set the rally point"), ("CLEARRALLYPOINT", "Clear the rally point"),
    ("SELECTOWNEDCOLONYSHIPS", "Select colony ships"), ("SELECTOWNEDSCOUTSHIPS", "Select scouts"),
    ("SELECTOWNEDCAPITALSHIPS", "Select capital ships"), ("SELECTOWNEDSTARBASES", "Select star bases"),
    ("SELECTOWNEDENVOYS", "Select envoys"),
    ("SELECTOWNEDPLANETSWITHRESOURCEASTEROIDS", "Select planets with free resource asteroids"),
    ("SELECTOWNEDPLANETSWITHFACTORIES", "Select planets with factories"),
    ("SELECTOWNEDPLANETSWITHUPGRADES", "Select planets with upgrades left"),
    ("SELECTOWNEDPLANETSWITHCIVILIANSLOTS", "Select planets with free civilian slots"),
    ("SELECTPLANETSWITHARTIFACTS", "Select planets with artifacts"),
    ("MAPHOTKEYGROUP", "Set hotkey group %d", "keys", 10), ("SELECTHOTKEYGROUP", "Select hotkey group %d", "keys", 10),
    ("LEFTCLICKACTIONGRIDBUTTON", "Action button, column %d, row %d", "grid", (5, 2)),
    ("RIGHTCLICKACTIONGRIDBUTTON", "Action button, column %d, row %d, second action", "grid", (5, 2)),
    ("STARBASEOPENUPGRADEMANAGEMENT", "Open the star base upgrade page"),
    ("STARBASECLOSEUPGRADEMANAGEMENT", "Close the star base upgrade page"),
    ("STARBASEBUILDUPGRADE", "Star base upgrade %d", "count", 10),
    ("STARBASECANCELBUILDUPGRADE", "Cancel star base upgrade %d", "count", 10),
]


def key_binding_entries():
    entries = []
    for name, text, *slots in KEY_BINDINGS:
        if not slots:
            entries.append((name, text))
        elif slots[0] == "grid":
            columns, rows = slots[1]
            entries += [("%s%d%d" % (name, column, row), text % (column + 1, row + 1))
                        for row in range(rows) for column in range(columns)]
        else:
            first = 1 if slots[0] == "count" else 0
            entries += [("%s%d" % (name, slot), text % (slot + first)) for slot in range(slots[1])]
    return [("IDS_UIMAPPINGNAME_" + name, text) for name, text in entries]


# What the network game and the online service's screens tell the player. Arguments as named in
# the comment before an entry.
NETWORK_TEXTS = [
    ("IDS_NETWORKERROR_GAMEVERSIONDIFFERFROMHOST", "The host runs another version of the game."),
    ("IDS_NETWORKERROR_EXEDIFFERFROMHOST", "The host runs a different build of the game."),
    # the local mod's name
    ("IDS_NETWORKERROR_HOSTISNOTRUNNINGMOD", "The host runs no mod, but you run %s."),
    # the host's mod name
    ("IDS_NETWORKERROR_HOSTISRUNNINGMOD", "The host runs the mod %s, which you do not run."),
    # the local mod's name, the host's mod name
    ("IDS_NETWORKERROR_MODNAMEDIFFERSFROMHOST", "You run the mod %s, but the host runs %s."),
    ("IDS_NETWORKERROR_MODCHECKSUMDIFFERSFROMHOST", "Your copy of the mod differs from the host's."),
    ("IDS_NETWORKERROR_MESHESDIFFERFROMHOST", "Your models differ from the host's."),
    ("IDS_NETWORKERROR_GAMEINFODIFFERFROMHOST", "Your game data differs from the host's."),
    ("IDS_NETWORKERROR_SAVEDGAMENOTFOUND", "You do not have the saved game the host is loading."),
    ("IDS_CONNECTFAILED_SESSION_FULL", "The game is full."),
    ("IDS_CONNECTFAILED_REJECTED_BY_HOST", "The host turned you away."),
    ("IDS_CONNECTFAILED_INVALID_PASSWORD", "Wrong password for this game."),
    ("IDS_CONNECTFAILED_UNKNOWN_FAILURE", "Could not join the game."),
    ("IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR", "Network Error"),
    ("IDS_MESSAGEWINDOW_TITLETEXT_QELLOGINERROR", "Login Failed"),
    ("IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTERROR", "Account Not Created"),
    ("IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTRESPONSE", "New Account"),
    ("IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTSUCCESS", "Account Created"),
    ("IDS_MESSAGEWINDOW_TITLETEXT_QELCREATECUSTOMGAMEERROR", "Game Not Created"),
    ("IDS_MESSAGEWINDOW_TITLETEXT_QELJOINCUSTOMGAMEERROR", "Could Not Join"),
    ("IDS_QELLOGINSCREEN_FAILEDLOGIN_NAMENOTFOUND", "No account has that name."),
    ("IDS_QELLOGINSCREEN_FAILEDLOGIN_INCORRECTPASSWORD", "The password is not right."),
    ("IDS_QELLOGINSCREEN_FAILEDLOGIN_DUPLICATENAME", "That name is already in use."),
    ("IDS_QELLOGINSCREEN_FAILEDLOGIN_ALREADYLOGGEDIN", "This account is already logged in."),
    ("IDS_QELLOGINSCREEN_FAILEDLOGIN_UNKNOWN", "The login failed."),
    ("IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_SUCCESS", "Your account is ready. You can log in now."),
    ("IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_NAMEALREADYEXISTS", "An account of that name already exists."),
    ("IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_INVALIDACCOUNTNAME", "That account name cannot be used."),
    ("IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_INVALIDPASSWORD", "That password cannot be used."),
    ("IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_UNKNOWN", "The account could not be created."),
    ("IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_DUPLICATENAME", "That name is already taken."),
    ("IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_HASMAXNUMCHARACTERS", "This account holds all the names it can."),
    ("IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME", "That name cannot be used."),
    ("IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_UNKNOWN", "The name could not be added."),
    ("IDS_QELJOINCUSTOMGAMEFAILED", "Could not join the game."),
    ("IDS_QELJOINCUSTOMGAMEFAILED_GAMENOTFOUND", "The game is gone."),
    ("IDS_QELJOINCUSTOMGAMEFAILED_INVALIDPASSWORD", "Wrong password for this game."),
    ("IDS_QELJOINCUSTOMGAMEFAILED_ISFULL", "The game is full."),
    ("IDS_QELJOINCUSTOMGAMEFAILED_ISINPROGRESS", "The game has already begun."),
    ("IDS_QELJOINCUSTOMGAMEFAILED_ISNOTSETUP", "The game is not ready yet."),
    ("IDS_QELCREATECUSTOMGAMEFAILED", "Could not create the game."),
    ("IDS_QELCREATECUSTOMGAMEFAILED_DUPLICATEGAMENAME", "A game of that name already exists."),
    # the player's name
    ("IDS_PLAYERQUITGAME_MESSAGE", "%s has left the game; the computer plays on for them."),
]

# The 63 taunt kinds, each with what a voice says for it; "%s" is the place or ship the line names.
TAUNT_KINDS = [
    ("AllianceAcceptCeaseFire", "we accept the cease-fire"), ("AllianceAcceptPeaceTreaty", "we accept peace"),
    ("AllianceAcceptTrade", "we accept your trade"), ("AllianceAcceptInternalVision", "our wells are open to you"),
    ("AllianceAcceptExternalVision", "we will share what we see"),
    ("AllianceAcceptResearchPact", "our scholars will work with yours"),
    ("AllianceAcceptCrystalPact", "our crystal is yours to share"),
    ("AllianceAcceptMetalPact", "our metal is yours to share"),
    ("AllianceOfferCeaseFire", "let the guns fall silent"), ("AllianceOfferPeaceTreaty", "let there be peace"),
    ("AllianceOfferTrade", "let our traders meet"), ("AllianceOfferInternalVision", "let us open our wells"),
    ("AllianceOfferExternalVision", "let us share what we see"),
    ("AllianceOfferResearchPact", "let our scholars work together"),
    ("AllianceOfferCrystalPact", "let us pool our crystal"), ("AllianceOfferMetalPact", "let us pool our metal"),
    ("AllianceRejectCeaseFire", "no cease-fire"), ("AllianceRejectPeaceTreaty", "no peace"),
    ("AllianceRejectTrade", "no trade"), ("AllianceRejectInternalVision", "our wells stay closed"),
    ("AllianceRejectExternalVision", "we keep our eyes to ourselves"),
    ("AllianceRejectResearchPact", "our scholars work alone"), ("AllianceRejectCrystalPact", "our crystal stays ours"),
    ("AllianceRejectMetalPact", "our metal stays ours"), ("AllianceBreakCeaseFire", "the cease-fire is over"),
    ("AllianceBreakPeaceTreaty", "the peace is over"), ("AllianceBreakTrade", "our traders go home"),
    ("AllianceBreakInternalVision", "we close our wells"), ("AllianceBreakExternalVision", "we close our eyes to you"),
    ("AllianceBreakResearchPact", "our scholars leave yours"), ("AllianceBreakCrystalPact", "the crystal pact ends"),
    ("AllianceBreakMetalPact", "the metal pact ends"), ("AllianceBreakPact", "the pact ends"),
    ("AllianceOfferPact", "let us make a pact"), ("AllianceRejectPact", "no pact"),
    ("AllianceAcceptPact", "we accept the pact"), ("AllyBackUpArrived", "our ships have come to help"),
    ("AllyBackUpEnRoute", "our ships are on their way"), ("AllyCapitalShipLost", "we have lost %s"),
    ("AllyPlanetLost", "we have lost %s"), ("AllyPlanetUnderAttack", "%s is under attack, help us"),
    ("BountyIncreasedOther", "the pirates are paid to hunt you"), ("AllyResourcesReceived", "thank you for the gift"),
    ("HostileFleetArrived", "our fleet is at your door"), ("HostilePlanetDestroyed", "you will pay for %s"),
    ("PlayerDetectedEnroute", "we see you coming"), ("HostileFleetEnroute", "our fleet is on its way"),
    ("HostileFleetEnrouteForAttack", "our fleet comes to attack %s"), ("RandomThreat", "your days are numbered"),
    ("RandomFriendly", "may your stars shine long"), ("AllyDefenseRequest", "help us defend %s"),
    ("AllyAttackRequest", "help us attack %s"), ("AllyTradeportRequest", "build a trade port with us"),
    ("AllyRequestAccept", "we will do as you ask"),
    ("AllyRequestRejectionHasBetterOffer", "we have a better offer"),
    ("AllyRequestRejectionNotHappyEnough", "you have not earned that from us"),
    ("AllyRequestRejectionAttackingFriend", "we will not attack a friend"),
    ("AllyRequestRejectionDefendingEnemy", "we will not defend an enemy"),
    ("AllyRequestRejectionNoPath", "we cannot reach it"), ("AllyRequestOverridden", "we have other orders now"),
    ("AllyRequestFinished", "it is done"), ("RejectQuest", "we do not need your errand"),
    ("PirateRaidStart", "the raid begins"),
]

# Each race's voice: how its lines begin and end. A race whose prefix has no voice speaks through
# its fallback prefix's lines.
VOICES = [
    ("HUMANLIKE", "By order of the Council: {}.", ["Understood: {}."]),
    ("HALDEN", "The Halden Concord declares: {}.", []),
    ("CHOIR", "The Choir hums: {}...", ["All voices agree: {}..."]),
    ("SORR", "Sorr speaks: {}.", []),
    ("MARAUDER", "Ha! {}!", []),
]
MARAUDER_KINDS = {"PirateRaidStart", "BountyIncreasedOther", "RandomThreat", "HostileFleetArrived"}


# The loading screen's tips (Tools/WindowGenerator/LoadScreenLayouts.py lists as many).
# The HUD's texts. A "*" cuts a text into literal parts and the tokens VALUE0 to VALUE4 that the HUD
# fills in (a text that begins with "*" begins with a token).
HUD_TEXTS = [
    # current amount, maximum amount
    ("IDSBottomEntityInfoWindowInfo", "*VALUE0* / *VALUE1*"),
    ("IDSPaused", "Game paused."),
    ("IDSUnpaused", "Game resumed."),
    # the new game speed, a whole number
    ("IDS_CHANGEGAMESPEED", "Game speed: *VALUE0*"),
    ("IDS_SCUTTLEWINDOW_LABELTEXT", "Scuttling in"),
    ("IDS_SCUTTLEWINDOW_LABELTEXTFORPLANET", "Abandoning planet in"),
    # the name of the save
    ("IDS_NOTIFY_AUTOSAVING", "Saving *VALUE0*..."),
    # the name of the save
    ("IDS_NOTIFY_SAVED_GAME", "Game saved as *VALUE0*."),
    # the planet's name
    ("IDS_NOTIFY_PLANET_ACQUIRED", "*VALUE0* has joined our empire."),
    # the recorded time in seconds
    ("IDS_NOTIFY_RECORDED_GAME_PLAYBACK_STARTED", "Playing back a recorded game of *VALUE0* seconds."),
    ("IDS_CHATDISABLEDWHENLOST", "Defeated players cannot chat."),
    # The chat formatter's lines. A line this player sent: the message.
    ("IDSChatFormatGameMessageSentSendToAll", "%s"),
    ("IDSChatFormatGameMessageSentSendToAllies", "[Allies] %s"),
    ("IDSChatFormatGameMessageSentSendToOne", "[Whisper] %s"),
    ("IDSChatFormatGameMessageSentSendToOneAlly", "[Whisper to ally] %s"),
    # A line another player sent: the sender's name, the message.
    ("IDSChatFormatGameMessageReceivedSendToAll", "%s: %s"),
    ("IDSChatFormatGameMessageReceivedSendToAllies", "[Allies] %s: %s"),
    ("IDSChatFormatGameMessageReceivedSendToOne", "[From %s] %s"),
    ("IDSChatFormatGameMessageReceivedSendToOneAlly", "[From ally %s] %s"),
    ("IDSChatFormatGameSetupChanged", "The host changed the game options."),
    # a player's name
    ("IDSChatFormatIgnoreNameAdded", "%s is now ignored."),
    ("IDSChatFormatIgnoreNameRemoved", "%s is no longer ignored."),
    ("IDSChatFormatUnknownPlayer", "No player here is named *VALUE0*."),
    ("IDSChatFormatHelp", "Chat: type to talk to everybody, /a to your allies, /w name to whisper, /r to reply, /ignore name."),
    ("IDSChatFormatNotInGame", "Friends and the online service are not reachable from this game."),
    # The economy card of the top bar. VALUE0 of a total is its icon; values are per second.
    ("IDSEconomyInfoCardTotalPlanetIncome", "*VALUE0* Planet taxes: *VALUE1*"),
    ("IDSEconomyInfoCardTotalTradeNetworkIncome", "*VALUE0* Trade: *VALUE1*"),
    ("IDSEconomyInfoCardTotalStarBaseIncome", "*VALUE0* Star bases: *VALUE1*"),
    ("IDSEconomyInfoCardTotalResourceExtractionIncome", "*VALUE0* Extraction: *VALUE1*"),
    ("IDSEconomyInfoCardTotalResourceRefineryIncome", "*VALUE0* Refineries: *VALUE1*"),
    # icon, name, income
    ("IDSEconomyInfoCardIndividualPlanetIncome", "*VALUE0*   *VALUE1*: *VALUE2*"),
    ("IDSEconomyInfoCardIndividualPlanetIncomeOverflow", "   and more..."),
    # icon, share of the income lost, amount lost
    ("IDSEconomyInfoCardFleetUpkeep", "*VALUE0* Fleet upkeep (*VALUE1*): -*VALUE2*"),
    ("IDSEconomyInfoCardAbilityIncome", "Abilities: *VALUE0*"),
    ("IDSEconomyInfoCardTotalIncomeRate", "Total income: *VALUE0* a second"),
    ("IDSEconomyInfoCardShipSlots", "Fleet supply"),
    ("IDSEconomyInfoCardAvailableShipSlots", "Free supply: *VALUE0*"),
    ("IDSEconomyInfoCardUsedShipSlots", "Used by ships: *VALUE0*"),
    ("IDSEconomyInfoCardCapitalShipSlots", "Capital ship slots"),
    ("IDSEconomyInfoCardAvailableCapitalShipSlots", "Free slots: *VALUE0*"),
    ("IDSEconomyInfoCardCapitalShipListHeader", "Capital ships:"),
    # icon, name, type, level
    ("IDSEconomyInfoCardCapitalShipListItem", "*VALUE0*   *VALUE1* - *VALUE2*, level *VALUE3*"),
    ("IDSEconomyInfoCardCapitalShipListOverflowItem", "   and more..."),
    ("IDSEconomyInfoCardShipSlotsLostToCapitalShipConstruction", "Capital ships being built"),
    ("IDSEconomyInfoCardShipSlotsLostToFrigateConstruction", "Frigates being built"),
    # The card of the quick market's buttons. A title takes the resource's name; a price is VALUE0.
    ("IDSMarketScreenInfoCardBuyButtonTitleFormat", "Buy *VALUE0*"),
    ("IDSMarketScreenInfoCardSellButtonTitleFormat", "Sell *VALUE0*"),
    ("IDSMarketScreenInfoCardBuyButtonPriceStatus", "Costs *VALUE0*"),
    ("IDSMarketScreenInfoCardSellButtonPriceStatus", "Earns *VALUE0*"),
    # the share of the market price the player's research takes off or adds
    ("IDSMarketScreenInfoCardBuyButtonPriceResearchBonus", "Research bonus: *VALUE0*"),
    ("IDSMarketScreenInfoCardBuyButtonDesc", "Buys from the market at today's price. Hold Shift to buy more at once."),
    ("IDSMarketScreenInfoCardSellButtonDesc", "Sells to the market at today's price. Hold Shift to sell more at once."),
]

LOAD_SCREEN_TIPS = [
    "A star system seen from far away shows as a spiral of light around its star.",
    "Ships far from the camera are drawn brighter, so that you can find them against the dark.",
    "Structures rise from the ground up as they are built.",
    "Phase lanes join the stars: ships travel from system to system along them.",
    "Zoom out to see the whole galaxy, and in again to watch a single planet.",
    "Each race has its own ships and structures: learn what your rivals can build.",
]


def owned_entries():
    entries = [("IDS_GAMEMESSAGE_" + name, text) for name, text in GAME_MESSAGES]
    entries += [("IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINT" + suffix.upper(), "The target must %s." % need)
                for suffix, need in UNMET_CONSTRAINTS]
    entries += [("IDS_GAMEEVENTCATEGORY_" + name, text) for name, text in CATEGORIES]
    entries += [("IDSAllianceTypeName" + name, text) for name, text in TREATIES]
    entries += [("IDSAllianceTypeDesc" + name, text) for name, text in TREATY_DESCRIPTIONS]
    for name, title, description in ARTIFACTS:
        entries.append(("IDS_RESEARCH_ARTIFACT_%s_NAME" % name, title))
        entries.append(("IDS_RESEARCH_ARTIFACT_%s_DESCRIPTION" % name, description))
    for name, title, description in PLANET_BONUSES:
        entries.append(("IDS_PLANETBONUS_%s_NAME" % name, title))
        entries.append(("IDS_PLANETBONUS_%s_DESC" % name, description))
    for name, title, description in PACTS:
        entries.append(("IDS_RESEARCHSUBJECT_PACT_%s_NAME" % name, title))
        entries.append(("IDS_RESEARCHSUBJECT_PACT_%s_DESCRIPTION" % name, description))
    for prefix, texts in STATUS_TEXTS:
        entries += [(prefix + name, text) for name, text in texts]
    entries += [("IDS_PLANETUPGRADEMODULESLOTTYPE_" + name, text) for name, text in SLOT_TYPES]
    entries += [("IDS_RESOURCENAME_" + name, text) for name, text in RESOURCES]
    entries += [("IDS_PLANETTYPE_" + name, text) for name, text in PLANET_TYPES]
    entries += [("IDS_RACE_" + name, text) for name, text in RACES]
    entries += [("IDS_RESEARCHFLOATMODIFIER_" + name, text) for name, text in RESEARCH_MODIFIERS]
    entries += [("IDS_STARBASEUPGRADEPROPERTYTYPE_" + name, text) for name, text in STAR_BASE_PROPERTIES]
    entries += [("IDS_WEAPONCLASSTYPE_" + name, text) for name, text in WEAPON_CLASSES]
    entries += key_binding_entries()
    entries += NETWORK_TEXTS
    entries += achievement_string_entries()
    entries += front_end_string_entries()
    entries += escape_menu_string_entries()
    entries += options_string_entries()
    entries += info_card_string_entries()
    entries += [("IDS_LOADSCREEN_TIP%d" % index, text) for index, text in enumerate(LOAD_SCREEN_TIPS)]
    entries += HUD_TEXTS
    for prefix, voice, extras in VOICES:
        for kind, line in TAUNT_KINDS:
            if prefix == "MARAUDER" and kind not in MARAUDER_KINDS:
                continue
            said = voice.format(line[0].upper() + line[1:]) if voice.startswith("{}") else voice.format(line)
            entries.append(("IDS_TAUNT_%s_%s" % (prefix, kind), said))
            for number, extra in enumerate(extras, 2):
                entries.append(("IDS_TAUNT_%s_%s_%d" % (prefix, kind, number), extra.format(line)))
    ids = set()
    for string_id, text in entries:
        if string_id in ids:
            sys.exit("%s is listed twice" % string_id)
        if '"' in text or "\n" in text:
            sys.exit("%s: a text holds no quote and no line break" % string_id)
        ids.add(string_id)
    return entries


ENTRY = re.compile(r'StringInfo\r\n\tID "([^"]*)"\r\n\tValue "([^"]*)"\r\n')


def build(existing):
    """The table's bytes: the hand-written entries of the existing table, then this script's."""
    text = existing.decode("utf-8-sig")
    kept = [(string_id, value) for string_id, value in ENTRY.findall(text) if not string_id.startswith(OWNED_PREFIXES)]
    entries = kept + owned_entries()
    lines = ["TXT", "NumStrings %d" % len(entries)]
    for string_id, value in entries:
        lines += ["StringInfo", '\tID "%s"' % string_id, '\tValue "%s"' % value]
    return b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in lines).encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail when the table is not up to date")
    arguments = parser.parse_args()
    with open(TABLE, "rb") as table:
        existing = table.read()
    data = build(existing)
    if arguments.check:
        if data != existing:
            sys.exit("%s is not up to date: run %s" % (TABLE, os.path.relpath(__file__, ROOT)))
        print("%s is up to date" % TABLE)
        return
    with open(TABLE, "wb") as table:
        table.write(data)
    print("%s written" % TABLE)


if __name__ == "__main__":
    main()
