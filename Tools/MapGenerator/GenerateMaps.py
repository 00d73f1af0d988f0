#!/usr/bin/env python3
"""Writes the game's scenario data: the scenario definition, the hand-made maps, the random
parameter sets the front end offers and the galaxy manifest, in the text archive form that the
game itself writes (so a map loaded and saved again is the same file, byte for byte).

    GenerateMaps.py            write the files into DataSource/
    GenerateMaps.py --check    fail when a committed file differs from what this script makes
"""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "DataSource")
UPGRADE_PATHS = ["Population", "CivilianModules", "TacticalModules", "Home", "ArtifactLevel", "Infrastructure"]
PLANET_LEVELS = ["Population", "CivilianModules", "TacticalModules", "Artifacts", "Infrastructure"]


class Pair(tuple):
    pass


def fmt(value):
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, int):
        return "%d" % value
    if isinstance(value, float):
        return "%f" % value
    if isinstance(value, Pair):
        return "[ %d , %d ]" % value
    return '"%s"' % value


def render(entries, depth=0, out=None):
    out = [] if out is None else out
    for key, value in entries:
        if isinstance(value, list):
            out.append("\t" * depth + key)
            render(value, depth + 1, out)
        else:
            out.append("\t" * depth + key + " " + fmt(value))
    return out


def counted(count_key, element_key, elements):
    entries = [(count_key, len(elements))]
    for element in elements:
        entries.append((element_key, element))
    return entries


def name_info(design, in_game=""):
    return [("designName", design), ("inGameName", in_game)]


def items_template(name="", sub_templates=(), groups=()):
    return ([("templateName", name)] + counted("subTemplates", "template", list(sub_templates)) +
            counted("groups", "group", list(groups)))


def items_group(condition, param, owner, colonize_chance, items):
    return ([("condition", [("type", condition), ("param", param)]), ("owner", owner),
             ("colonizeChance", float(colonize_chance))] + counted("items", "item", list(items)))


def planet(design, planet_type, pos, owner="", home=False, levels=(0,) * 5, items=None):
    entries = name_info(design) + [("type", planet_type), ("pos", Pair(pos)), ("owner", owner), ("isHomePlanet", home)]
    for level, key in zip(levels, PLANET_LEVELS):
        entries.append(("normalStartUpgradeLevelFor" + key, level))
    for key in PLANET_LEVELS:
        entries.append(("quickStartUpgradeLevelFor" + key, 0))
    entries += [("planetItems", items_template(groups=items or [])), ("spawnProbability", 1.0),
                ("useDefaultTemplate", True)]
    return entries


def connection(a, b, lane_type="PhaseLane"):
    return [("planetIndexA", a), ("planetIndexB", b), ("spawnProbability", 1.0), ("type", lane_type)]


def inter_star(star_a, planet_a, star_b, planet_b, lane_type="PhaseLane"):
    return [("starIndexA", star_a), ("planetIndexA", planet_a), ("starIndexB", star_b), ("planetIndexB", planet_b),
            ("spawnProbability", 1.0), ("type", lane_type)]


def star(design, star_type, pos, radius, planets, connections):
    return (name_info(design) + [("type", star_type), ("pos", Pair(pos)), ("radius", float(radius))] +
            counted("planetCount", "planet", planets) + counted("connectionCount", "connection", connections) +
            [("spawnProbability", 1.0)])


def player(design, team=-1, race="", normal=True, raider=False, rebel=False, credits=3000, metal=400, crystal=200,
           theme_group="", picture_group="", in_game=""):
    return name_info(design, in_game) + [
        ("overrideRaceName", race), ("teamIndex", team), ("startingCredits", credits), ("startingMetal", metal),
        ("startingCrystal", crystal), ("isNormalPlayer", normal), ("isRaidingPlayer", raider),
        ("isInsurgentPlayer", rebel), ("themeGroup", theme_group), ("themeIndex", 0),
        ("pictureGroup", picture_group), ("pictureIndex", 0)]


def scenario_head(browse_name, description, game_types, browsable=True, home_levels=(1, 1, 1, 1, 0, 1)):
    entries = [("versionNumber", 3), ("isBrowsable", browsable), ("browsePictureName", ""),
               ("browseName", browse_name), ("browseDescription", description),
               ("isFirstCapitalShipIsFlagship", True), ("randomizeStartingPositions", True),
               ("planetArtifactDensity", 0.1), ("planetBonusDensity", 0.25)]
    for level, path in zip(home_levels, UPGRADE_PATHS):
        entries.append(("normalStartHomePlanetUpgradeLevel:" + path, level))
    for path in UPGRADE_PATHS:
        # Home has a single stage above 0: the one that makes the planet its player's home.
        entries.append(("quickStartHomePlanetUpgradeLevel:" + path, 2 if path != "Home" else 1))
    entries += counted("recommendedGameTypeCount", "recommendedGameType", game_types)
    entries += [("metersPerGalaxyUnit", 1000.0), ("pixelsPerGalaxyUnit", 1.0)]
    return entries


# Hand-made maps ---------------------------------------------------------------------------------

ROCKY = ["Desert", "Ice", "Volcanic", "Barren", "Ferrous"]


def ring_map(name, description, game_types, player_count, teams, spokes):
    """A central neutral star with one home system per player on a circle, and neutral systems
    between them. Deterministic: positions come from a fixed pattern, not from chance."""
    stars = []
    star_count = player_count * (1 + spokes)
    radius = 300 + 60 * star_count
    home_star_indices = []
    centre_planets = [planet("%s-Core-%d" % (name, i), "GasGiant" if i % 2 else "Ferrous",
                             (500 + int(120 * math.cos(i * 1.2566)), 500 + int(120 * math.sin(i * 1.2566))),
                             items=[items_group("NoPlanetOwnerWithChance", "0.5", "NoOwner", 0.0, ["DeepOre"])] +
                             # The heart of the galaxy hides a forge of old, for whoever digs for it.
                             ([items_group("Always", "", "NoOwner", 0.0, ["ForgeCore"])] if i == 0 else []))
                      for i in range(5)]
    # The raiders' base hides among the core worlds, a short jump from every empire.
    centre_planets.append(planet("%s-Haven" % name, "PirateBase", (633, 596)))
    stars.append(star("%s-Centre" % name, "Blue", (500, 500), 180, centre_planets,
                      [connection(-1, i) for i in range(len(centre_planets))]))
    for k in range(star_count):
        angle = 2.0 * math.pi * k / star_count
        cx = 500 + int(radius * math.cos(angle))
        cy = 500 + int(radius * math.sin(angle))
        is_home = k % (1 + spokes) == 0
        planets = []
        if is_home:
            owner = "Player%d" % (len(home_star_indices) + 1)
            home_star_indices.append(len(stars))
            planets.append(planet("%s-Home" % owner, "Terran", (cx + 40, cy), owner=owner, home=True))
            planets.append(planet("%s-Moon" % owner, ROCKY[k % len(ROCKY)], (cx - 40, cy + 30)))
            planets.append(planet("%s-Belt" % owner, "AsteroidBelt", (cx, cy - 50)))
        else:
            for i in range(3):
                planets.append(planet("%s-Wild-%d-%d" % (name, k, i), ROCKY[(k + i) % len(ROCKY)],
                                      (cx + 45 * (i - 1), cy + 35 * ((i % 2) * 2 - 1)),
                                      owner="RandomMilitia" if i == 0 else "",
                                      items=[items_group("PlanetOwnerIsMilitia", "", "PlanetOwner", 0.0,
                                                         ["HaldenGunPlatform"])] if i == 0 else None))
        lanes = [connection(-1, i) for i in range(len(planets))] + [connection(0, 1)]
        stars.append(star("%s-System-%d" % (name, k), "Yellow" if is_home else "RandomStar", (cx, cy), 90, planets,
                          lanes))
    links = []
    for k in range(star_count):
        links.append(inter_star(1 + k, -1, 1 + (k + 1) % star_count, -1))
        if not (k % (1 + spokes) == 0):
            links.append(inter_star(0, k % 5, 1 + k, 0))
    players = [player("Player%d" % (i + 1), team=teams[i]) for i in range(player_count)]
    size = 2 * radius + 1000
    entries = scenario_head(name, description, game_types)
    entries += [("useRandomGenerator", False), ("galaxyWidth", float(size)), ("galaxyHeight", float(size)),
                ("nextStarNameUniqueId", len(stars)), ("nextPlanetNameUniqueId", sum(len(s) for s in stars))]
    entries += counted("starCount", "star", stars)
    entries += counted("interStarConnectionCount", "interStarConnection", links)
    entries += counted("playerCount", "player", players)
    entries += counted("templates", "template", [])
    return entries


def front_end_map():
    """The system behind the menus: one star and its planets, no seat, hidden from the map lists.
    The front end looks at a different planet of it for each screen, in the order listed here."""
    centre = (500, 500)
    worlds = [("Terran", 70, 0.0), ("GasGiant", 120, 1.9), ("Ice", 95, 3.5), ("Volcanic", 55, 4.6),
              ("AsteroidBelt", 140, 5.6), ("Desert", 85, 2.7)]
    planets = [planet("FrontEnd-%s" % kind, kind, (centre[0] + int(distance * math.cos(angle)),
                                                    centre[1] + int(distance * math.sin(angle))))
               for kind, distance, angle in worlds]
    lanes = [connection(-1, i) for i in range(len(planets))]
    stars = [star("FrontEnd-Star", "Yellow", centre, 160, planets, lanes)]
    entries = scenario_head("FrontEnd", "", [], browsable=False)
    entries += [("useRandomGenerator", False), ("galaxyWidth", 1000.0), ("galaxyHeight", 1000.0),
                ("nextStarNameUniqueId", len(stars)), ("nextPlanetNameUniqueId", len(planets))]
    entries += counted("starCount", "star", stars)
    entries += counted("interStarConnectionCount", "interStarConnection", [])
    entries += counted("playerCount", "player", [])
    entries += counted("templates", "template", [])
    return entries


# Random parameter sets --------------------------------------------------------------------------

def radius_range(low, high):
    return [("minPercentage", float(low)), ("maxPercentage", float(high))]


def planet_group(low, high, types):
    return [("minCount", low), ("maxCount", high)] + counted("planetTypeCount", "planetType", types)


def ring(low, high, militia, groups):
    return [("starRadiusRange", radius_range(low, high)), ("militiaColonizationPerc", float(militia))] + counted(
        "planetGroupCount", "planetGroup", groups)


def star_params(star_type, radius, max_players, rings, chance=0.35):
    return [("type", star_type), ("radius", float(radius)), ("connectionStarRadiusRange", 0.6),
            ("connectionChance", float(chance)), ("maxPlayerCount", max_players)] + counted("ringCount", "ring", rings)


def random_set(name, description, game_types, stars):
    params = [("starPosOffsetRange", radius_range(1.5, 2.2)),
              ("playerParams", [("startingCredits", 3000), ("startingMetal", 400), ("startingCrystal", 200),
                                ("homePlanetType", "Terran"), ("homePlanetStarRadiusRange", radius_range(0.55, 0.8)),
                                ("areExtraPlanetsColonized", False), ("extraPlanetsMaxRadius", 60.0),
                                ("extraPlanetsRadiusRange", radius_range(0.6, 1.0))] +
               counted("extraPlanetGroupCount", "extraPlanetGroup",
                       [planet_group(1, 2, ROCKY), planet_group(0, 1, ["AsteroidBelt"])])),
              ] + counted("starCount", "star", stars)
    entries = scenario_head(name, description, game_types)
    entries += [("useRandomGenerator", True), ("randomizerParams", params)]
    return entries


def outer_star(players):
    return star_params("RandomStar", 160, players, [
        ring(0.3, 0.45, 0.5, [planet_group(1, 2, ROCKY)]),
        ring(0.85, 1.0, 0.0, [planet_group(0, 2, ["GasGiant", "AsteroidBelt"])])])


def centre_star():
    # The outermost ring of the core holds the raiders' base, never a militia world.
    return star_params("Blue", 200, 0, [ring(0.4, 0.9, 1.0, [planet_group(3, 5, ROCKY + ["GasGiant"])]),
                                        ring(0.95, 1.0, 0.0, [planet_group(1, 1, ["PirateBase"])])], chance=0.5)


RANDOM_SETS = {
    "Random-Small": ("Random: Small", "Three systems around a guarded core.", ["FFA", "Solo"],
                     [centre_star()] + [outer_star(1) for _ in range(3)]),
    "Random-Medium": ("Random: Medium", "Six systems around a guarded core.", ["FFA", "ThreeTeamsOfTwo"],
                      [centre_star()] + [outer_star(1) for _ in range(6)]),
    "Random-Large": ("Random: Large", "Ten systems around a guarded core.", ["FFA", "TwoTeamsOfFive"],
                     [centre_star()] + [outer_star(1) for _ in range(10)]),
}

HAND_MAPS = {
    "Twin Reach": ("Twin Reach", "Two empires, one contested core.", ["Solo"], 2, [-1, -1], 1),
    "Four Winds": ("Four Winds", "Four empires paired across the core.", ["TwoTeamsOfTwo", "FFA"], 4,
                   [0, 1, 0, 1], 1),
    "Eightfold Crown": ("Eightfold Crown", "Eight empires in a crown of stars.", ["TwoTeamsOfFour", "FFA"], 8,
                        [0, 1, 0, 1, 0, 1, 0, 1], 1),
}


# Scenario definition ----------------------------------------------------------------------------

def scenario_def():
    def multiple(design, string_id, types):
        return [("designName", design), ("designStringId", string_id)] + counted("orbitBodyTypeCount",
                                                                                 "orbitBodyType", types)

    def orbit_body(type_name, entity, template=""):
        return [("typeName", type_name), ("entityDefName", entity), ("defaultTemplateName", template)]

    def single(design, entity):
        return [("designName", design), ("entityDefName", entity)]

    star_designs = [multiple("Yellow", "IDS_StarType_Yellow", ["StarYellow"]),
                    multiple("Red", "IDS_StarType_Red", ["StarRed"]),
                    multiple("Blue", "IDS_StarType_Blue", ["StarBlue"]),
                    multiple("RandomStar", "IDS_StarType_Random", ["StarYellow", "StarRed", "StarBlue"])]
    planet_names = ["Terran", "Desert", "Ice", "Volcanic", "Ferrous", "GasGiant", "Barren", "AsteroidBelt"]
    planet_designs = [multiple(p, "IDS_PlanetType_" + p, ["Planet" + p]) for p in planet_names]
    planet_designs.append(multiple("PirateBase", "IDS_PlanetType_PirateBase", ["PlanetPirateBase"]))
    planet_designs.append(multiple("RandomRocky", "IDS_PlanetType_RandomRocky", ["Planet" + p for p in ROCKY]))
    bodies = [orbit_body("Star" + s, "Star_" + s) for s in ["Yellow", "Red", "Blue"]]
    # A player's starting fleet waits at its home world: every shipped map and random set starts its
    # seats on Terran worlds, and only a seated race's own world matches the fleet's conditions.
    bodies += [orbit_body("Planet" + p, "Planet_" + p,
                          "RichOre" if p in ("Ferrous", "AsteroidBelt") else "HomeFleet" if p == "Terran" else "")
               for p in planet_names]
    # Whatever map it lies on, the raiders' base is theirs from the start: raids set out from it.
    bodies.append(orbit_body("PlanetPirateBase", "Planet_PirateBase", "PirateBase"))
    items = [single("HaldenGunPlatform", "PlanetModule_Halden_GunPlatform"),
             single("SorrGunPlatform", "PlanetModule_Sorr_GunPlatform"),
             single("HaldenLightFrigate", "Frigate_Halden_Light"),
             single("SorrLightFrigate", "Frigate_Sorr_Light"),
             single("DeepOre", "PlanetBonus_DeepOre")]
    # Artifacts a map may hide on a planet (their definitions: Tools/DataGen/make_research.py).
    items += [single(artifact, "Research_Artifact_" + artifact) for artifact in ARTIFACTS]
    for race in ["Halden", "Sorr"]:
        items += [single(race + kind, "%s_%s_%s" % (entity, race, kind)) for entity, kind in HOME_FLEET_TYPES]
    races = [single("Halden", "Player_Halden"), single("Sorr", "Player_Sorr"), single("Marauder", "Player_Marauder")]
    templates = [items_template("RichOre", [], [items_group("NoPlanetOwnerWithChance", "0.3", "NoOwner", 0.0,
                                                           ["DeepOre"])]),
                 items_template("MilitiaGuard", [], [items_group("PlanetOwnerIsMilitia", "", "PlanetOwner", 0.0,
                                                                 ["HaldenGunPlatform", "HaldenLightFrigate"])]),
                 items_template("HomeFleet", [], [group for race in ["Halden", "Sorr"] for group in home_fleet(race)]),
                 items_template("MilitiaOutpost", ["MilitiaGuard"],
                                [items_group("NoPlanetOwnerWithChance", "0.25", "RandomMilitia", 1.0,
                                             ["SorrLightFrigate"])]),
                 items_template("PirateBase", [], [items_group("Always", "", "Raiders", 1.0,
                                                               ["HaldenGunPlatform", "HaldenGunPlatform"])])]
    auto_players = [player("Raiders", race="Marauder", normal=False, raider=True, credits=0, metal=0, crystal=0,
                           theme_group="Raiders", picture_group="Raiders", in_game="IDS_NPCNAME_RAIDERS")]
    militia = [player("Militia-%s" % race, race=race, normal=False, credits=0, metal=0, crystal=0,
                      theme_group="Militia", picture_group="Militia", in_game="IDS_NPCNAME_MILITIA_" + race.upper())
               for race in ["Halden", "Sorr"]]
    return (counted("starTypeCount", "starType", star_designs) +
            counted("planetTypeCount", "planetType", planet_designs) +
            counted("orbitBodyTypeCount", "orbitBodyType", bodies) +
            counted("planetItemTypeCount", "planetItemType", items) +
            counted("playerTypeCount", "playerType", races) +
            counted("planetItemsTemplateCount", "planetItemsTemplate", templates) +
            counted("validPictureGroups", "pictureGroup", ["Militia", "Raiders"]) +
            counted("validThemeGroups", "themeGroup", ["Militia", "Raiders"]) +
            counted("autoAddPlayers", "player", auto_players) +
            [("autoAddMiltiaPlayerCountPerGalaxy", 1)] +
            counted("autoAddMilitiaPlayers", "player", militia))


ARTIFACTS = ["EchoStone", "ForgeCore", "GlassChoir", "StillEngine", "AegisShard", "SeedVault"]


# The ships a seat starts with: a battleship and a colony ship, two light frigates, a scout and a
# constructor; a quick start adds two more light frigates and a heavy one.
HOME_FLEET_TYPES = [("CapitalShip", "Battleship"), ("CapitalShip", "Colony"), ("Frigate", "Light"),
                    ("Frigate", "Heavy"), ("Frigate", "Scout"), ("Frigate", "Constructor")]


def home_fleet(race):
    normal = [race + kind for kind in ["Battleship", "Colony", "Light", "Light", "Scout", "Constructor"]]
    quick = normal + [race + kind for kind in ["Light", "Light", "Heavy"]]
    return [items_group("PlanetOwnerIsRaceNormalStart", race, "PlanetOwner", 0.0, normal),
            items_group("PlanetOwnerIsRaceQuickStart", race, "PlanetOwner", 0.0, quick)]


def text_file(entries):
    return ("\ufeffTXT\r\n" + "".join(line + "\r\n" for line in render(entries))).encode("utf-8")


def files():
    out = {}
    names = []
    for file_name, (browse, description, game_types, count, teams, spokes) in HAND_MAPS.items():
        out["Galaxy/%s.galaxy" % file_name] = text_file(
            ring_map(browse, description, game_types, count, teams, spokes))
        names.append(file_name)
    for file_name, (browse, description, game_types, stars) in RANDOM_SETS.items():
        out["Galaxy/%s.galaxy" % file_name] = text_file(random_set(browse, description, game_types, stars))
        names.append(file_name)
    out["galaxy.manifest"] = text_file(counted("fileCount", "fileName", names))
    # Found by its name, not listed: no map list offers it.
    out["Galaxy/FrontEnd.galaxy"] = text_file(front_end_map())
    out["GameInfo/galaxyScenarioDef.galaxyScenarioDef"] = text_file(scenario_def())
    return out


def main():
    check = "--check" in sys.argv[1:]
    differing = []
    for relative, content in files().items():
        path = os.path.join(ROOT, relative)
        if check:
            try:
                with open(path, "rb") as stream:
                    if stream.read() != content:
                        differing.append(relative)
            except OSError:
                differing.append(relative)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as stream:
            stream.write(content)
    if differing:
        print("Differs from the generator: " + ", ".join(differing))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
