#!/usr/bin/env python3
"""Makes the saved-game target's found-* seeds again from a current generated game, each with the
damage that once made the game fail, so that a change of the save version does not leave them
stopping at the version check.

    build-fuzz/Tools/Fuzz/MakeGameSeeds /tmp/game-corpus
    Tools/Fuzz/RemakeFoundSeeds.py /tmp/game-corpus/savedgame Tools/Fuzz/Corpus/savedgame

The damages name entities of the "random-small" game (its battleship 155, its abilities 156 and 162,
its weapons 158 and 164, star 57): when the generated game changes, check each seed still loads as
far as the repair it stands for (README.md)."""

import re
import sys
from pathlib import Path


def once(text, pattern, replacement):
    changed, count = re.subn(pattern, replacement, text, count=1)
    if count != 1:
        sys.exit("RemakeFoundSeeds: the generated game holds no '%s'" % pattern)
    return changed


def within_entity(text, entity_id, pattern, replacement):
    start = text.index("\tentityID %d\r\n" % entity_id)
    end = text.index("\tentityDefName", start + 10)
    return text[:start] + once(text[start:end], pattern, replacement) + text[end:]


def repeat_first_asteroid(match):
    ids = match.group(3)
    first = re.search(r"\t*id \d+\r\n", ids).group(0)
    return match.group(1) + "numEntities %d\r\n" % (int(match.group(2)) + 1) + ids + first


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: RemakeFoundSeeds.py <generated savedgame folder> <corpus savedgame folder>")
    generated, corpus = Path(sys.argv[1]), Path(sys.argv[2])
    save = (generated / "random-small-text-save").read_bytes()
    record = (generated / "random-small-text-record").read_bytes()
    kind, game = save[:1], save[1:].decode("utf-8")
    record_kind, record_game = record[:1], record[1:].decode("utf-8")
    parents = [int(p) for p in re.findall(r"\n\tparent (\d+)\r\n", game)]
    other_star = next(p for p in parents if p != 57)
    seeds = {
        # A map the data does not hold.
        "found-missing-map": once(game, r'scenarioFileName "Random-Small"', 'scenarioFileName "Random-Smalt"'),
        # An order kind the game does not know.
        "found-unknown-order-kind": once(game, r"(\n\t\tm_order )\d+", r"\g<1>77"),
        # A planet that lists its first resource asteroid twice.
        "found-repeated-asteroid": once(
            game, r"(\n\t\tresourceAsteroids\r\n\t\t\t)numEntities ([1-9]\d*)\r\n((?:\t\t\tid \d+\r\n)+)",
            repeat_first_asteroid),
        # A buff container that names a star.
        "found-buff-list-entry": once(game, r"(\n\tbuffs\r\n\t\tnumEntities 1\r\n\t\tid )\d+", r"\g<1>57"),
        # A planet naming as its parent a star that does not list it.
        "found-parent-link": once(game, r'(\n\tparent )57(\r\n\tName "IDS_PLANETNAME)', r"\g<1>%d\g<2>" % other_star),
        # The battleship holds the colony ship's ability, and its own names it as owner unheld.
        "found-unheld-ability": within_entity(game, 155, r"(\n\tabilities\r\n\t\tEntityID )156", r"\g<1>162"),
        # The battleship holds another ship's weapon, and its own names it as owner unheld.
        "found-unheld-weapon": within_entity(game, 155, r"(\n\tWeapons\r\n\t\tNumEntites 3\r\n\t\tEntityID )158",
                                             r"\g<1>164"),
        # The battleship's place is not a number.
        "found-not-a-number-turn": within_entity(
            game, 155, r"(\n\tBasis\r\n\t\tPos\r\n(?:\t\t\t[^\n]*\n){3}\t\t\tSectorPosition \[[^\]]*\] Bits=\[ )-?\d+",
            r"\g<1>2143289344"),
        # The battleship moving with no well to leave from.
        "found-move-without-well": within_entity(game, 155, r"(\n\tparent )\d+(\r\n)", r"\g<1>-1\g<2>"),
        # The battleship in a jump that its moves do not hold.
        "found-jump-without-leg": within_entity(
            game, 155, r"(\n\tstate )0(\r\n(?:\t[^\n]*\n){0,6}?\tchargeUpTimeProgress)", r"\g<1>2\g<2>"),
    }
    for name, text in seeds.items():
        (corpus / name).write_bytes(kind + text.encode("utf-8"))
    # A record whose first buff names an owner that does not list it.
    unlisted = once(record_game, r"(\n\tbuffs\r\n\t\t)numEntities 1\r\n\t\tid \d+\r\n", r"\g<1>numEntities 0\r\n")
    (corpus / "found-unlisted-buff").write_bytes(record_kind + unlisted.encode("utf-8"))


if __name__ == "__main__":
    main()
