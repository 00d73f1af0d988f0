#!/usr/bin/env python3
"""Writes DataSource/GameInfo/AchievementsDef.AchievementsDef: what each achievement of the person at
the machine is measured against, and the string ids and icons it is shown with. The texts of those
string ids are listed here too (ACHIEVEMENTS) and written into the string table by make_strings.py.

Thresholds are totals of one game. A description's "%s" is the achievement's threshold as the game
shows it: a whole number, or a percentage for the culture share.

Run from anywhere: python3 Tools/DataGen/make_achievements.py"""

import os

from ArchiveText import ArchiveText

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "DataSource", "GameInfo", "AchievementsDef.AchievementsDef")

# The race definitions whose wins, research and fleets earn the race's own achievements. The third
# race of the achievements has no counterpart in our data: its achievements name nobody.
RACES = [("techName", "Player_Halden"), ("psiName", "Player_Sorr"), ("phaseName", "")]
# The world the raiders hold in every galaxy (Tools/DataGen/make_pirate_base.py).
PIRATE_BASE = "Planet_PirateBase"

# The thresholds, in the file's order.
THRESHOLDS = [
    ("squadsBuilt", "int", 20),
    ("questsCompleted", "int", 5),
    ("giveAmountCredits", "float", 5000),
    ("giveAmountMetal", "float", 2000),
    ("giveAmountCrystal", "float", 2000),
    ("population", "float", 500),
    ("taxIncome", "float", 50000),
    ("tradeIncome", "float", 20000),
    ("metalIncome", "float", 20000),
    ("crystalIncome", "float", 20000),
    ("refineryIncome", "float", 10000),
    ("galaxyCulturePerc", "float", 0.5),
    ("planetBombingDamage", "float", 10000),
    ("frigatesKilled", "int", 100),
    ("capitalShipsKilled", "int", 10),
    ("modulesKilled", "int", 50),
    ("fightersKilled", "int", 200),
    ("piratesKilled", "int", 25),
    ("tradeShipsKilled", "int", 20),
    ("refineryShipsKilled", "int", 20),
    ("moduleConstructorShipsKilled", "int", 10),
    ("metalBought", "float", 5000),
    ("metalSoldToMarket", "float", 5000),
    ("crystalBought", "float", 5000),
    ("crystalSoldToMarket", "float", 5000),
    ("creditsFromSellingToPlayers", "float", 5000),
    ("bountyIncreased", "float", 5000),
    ("planetsColonized", "int", 15),
]

# Every achievement in value order: its name, its title and its description.
ACHIEVEMENTS = [
    ("HasWonAsTech", "Halden Triumph", "Win a game as the Halden."),
    ("HasWonAsPsi", "Sorr Triumph", "Win a game as the Sorr."),
    ("HasWonAsPhase", "Third Way", "Win a game as the third race."),
    ("HasWonAsRandom", "Luck of the Draw", "Win a game with a race chosen at random."),
    ("HasWonAgainst1AI", "First Blood", "Win against a Hard or Unfair computer player, at peace with nobody."),
    ("HasWonAgainst2AI", "Double Trouble", "Win against two Hard or Unfair computer players, at peace with nobody."),
    ("HasWonAgainst3AI", "Triple Threat", "Win against three Hard or Unfair computer players, at peace with nobody."),
    ("HasWonAgainst4AI", "Against All Odds", "Win against four Hard or Unfair computer players, at peace with nobody."),
    ("HasWonWithNoCapitalShips", "No Flagships", "Win a game without building a capital ship."),
    ("HasWonWithNoSquads", "No Wings", "Win a game without building a squad."),
    ("HasWonWithNoTacticalModules", "Open Skies", "Win a game without building a tactical module."),
    ("HasWonWithNoFrigates", "No Escorts", "Win a game without building a frigate."),
    ("HasResearchedAllCombatTech", "Halden Arsenal", "As the Halden, finish all combat research and nothing else."),
    ("HasResearchedAllCombatPsi", "Sorr Arsenal", "As the Sorr, finish all combat research and nothing else."),
    ("HasResearchedAllCombatPhase", "Third Arsenal", "As the third race, finish all combat research and nothing else."),
    ("HasResearchedAllNonCombatTech", "Halden Scholar", "As the Halden, finish all civic research and nothing else."),
    ("HasResearchedAllNonCombatPsi", "Sorr Scholar", "As the Sorr, finish all civic research and nothing else."),
    ("HasResearchedAllNonCombatPhase", "Third Scholar", "As the third race, finish all civic research and nothing else."),
    ("HasFoundEveryArtifact", "Relic Hunter", "Hold every artifact of the galaxy at its highest level."),
    ("HasBuiltEveryCapitalShipTypeTech", "Halden Armada", "As the Halden, own a capital ship of every type."),
    ("HasBuiltEveryCapitalShipTypePsi", "Sorr Armada", "As the Sorr, own a capital ship of every type."),
    ("HasBuiltEveryCapitalShipTypePhase", "Third Armada", "As the third race, own a capital ship of every type."),
    ("HasReachedMaxCapitalShipLevel", "Veteran Command", "Raise a capital ship to its highest level."),
    ("HasBuiltSquads", "Swarm", "Have more than %s squads at one time."),
    ("HasMaxedCapitalShipSlots", "Full Command", "Research every capital ship slot and fill them all."),
    ("HasMaxedShipSlots", "Full Supply", "Research all fleet supply and use it all."),
    ("HasDoneQuests", "Errand Runner", "Complete %s quests in one game."),
    ("HasTravelledStarLane", "Star Hopper", "Jump a ship from one star to another."),
    ("HasTravelledWormHole", "Through the Rift", "Take a ship through a wormhole."),
    ("HasGivenCredits", "Patron", "Give %s credits to other players in one game."),
    ("HasGivenMetal", "Metal Donor", "Give %s metal to other players in one game."),
    ("HasGivenCrystal", "Crystal Donor", "Give %s crystal to other players in one game."),
    ("HasFormedAllianceCeaseFire", "Truce", "Agree a cease fire with another player."),
    ("HasFormedAlliancePeaceTreaty", "Peacemaker", "Agree a peace treaty with another player."),
    ("HasFormedAllianceTrade", "Open Markets", "Agree a trade agreement with another player."),
    ("HasFormedAllianceInternalVision", "Shared Sight", "Share sight of your empire with another player."),
    ("HasFormedAllianceExternalVision", "Shared Stars", "Share sight of the galaxy with another player."),
    ("HasPopulation", "Teeming Worlds", "Reach a population of %s."),
    ("HasMadeTaxIncome", "Tax Collector", "Collect %s credits of planet tax in one game."),
    ("HasMadeTradeIncome", "Merchant Prince", "Earn %s credits from trade in one game."),
    ("HasMadeMetalIncome", "Deep Miner", "Extract %s metal in one game."),
    ("HasMadeCrystalIncome", "Crystal Baron", "Extract %s crystal in one game."),
    ("HasMadeRefineryIncome", "Refiner", "Refine %s metal and crystal in one game."),
    ("HasUsedCulture", "Cultural Tide", "Hold %s of the culture on the galaxy's phase lanes."),
    ("HasBombedPlanet", "Bombardier", "Deal %s bombing damage to planets in one game."),
    ("HasKilledFrigates", "Frigate Breaker", "Destroy %s enemy frigates in one game."),
    ("HasKilledCapitalShips", "Flagship Hunter", "Destroy %s enemy capital ships in one game."),
    ("HasKilledModules", "Demolisher", "Destroy %s enemy planet modules in one game."),
    ("HasKilledFighters", "Flak Master", "Destroy %s enemy fighters in one game."),
    ("HasKilledPirates", "Pirate Bane", "Destroy more than %s pirate ships in one game."),
    ("HasKilledTradeShips", "Blockade", "Destroy %s enemy trade ships in one game."),
    ("HasKilledRefineryShips", "Supply Cut", "Destroy %s enemy refinery ships in one game."),
    ("HasKilledModuleConstructors", "Builders Beware", "Destroy %s enemy constructor ships in one game."),
    ("HasColonizedPiratePlanet", "Den Cleared", "Colonize a pirate base."),
    ("HasFoundSpacePonies", "Strange Company", "Own a planet with a bonus of its own."),
    ("HasColonizedPlanets", "Empire Builder", "Own %s planets at one time."),
    ("HasBoughtMetal", "Metal Buyer", "Buy %s metal at the market in one game."),
    ("HasSoldMetalToMarket", "Metal Seller", "Sell %s metal to the market in one game."),
    ("HasBoughtCrystal", "Crystal Buyer", "Buy %s crystal at the market in one game."),
    ("HasSoldCrystalToMarket", "Crystal Seller", "Sell %s crystal to the market in one game."),
    ("HasSoldResourcesToPlayers", "Broker", "Earn %s credits selling to other players in one game."),
    ("HasIncreasedBounty", "Price on Their Heads", "Place %s credits of bounty in one game."),
    ("HasPreviewedRandomGalaxy", "Stargazer", "Preview a random galaxy."),
]

assert len(ACHIEVEMENTS) == 63


def name_id(name):
    return "IDS_ACHIEVEMENT_NAME_" + name.upper()


def desc_id(name):
    return "IDS_ACHIEVEMENT_DESC_" + name.upper()


def string_entries():
    """The string table's entries of the achievements, for make_strings.py."""
    entries = []
    for name, title, description in ACHIEVEMENTS:
        entries.append((name_id(name), title))
        entries.append((desc_id(name), description))
    return entries


def build():
    archive = ArchiveText()
    for label, race in RACES:
        archive.string(label, race)
    archive.string("pirateBaseName", PIRATE_BASE)
    for label, kind, value in THRESHOLDS:
        if kind == "int":
            archive.int(label, value)
        else:
            archive.float(label, value)
    with archive.block("uiInfo"):
        for name, _, _ in ACHIEVEMENTS:
            with archive.block(name):
                archive.string("name", name_id(name))
                archive.string("desc", desc_id(name))
                archive.string("icon", "Achievement_" + name)
    return archive


def main():
    build().save(OUTPUT)
    print("%s written" % OUTPUT)


if __name__ == "__main__":
    main()
