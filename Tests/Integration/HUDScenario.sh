#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the automatic galaxy played on the HUD by a scripted hand.
# A click on the quick market's metal buy button buys one press of metal (the metal and the credits
# change by the press and its price at the trade's tick), Enter opens the chat entry and a typed
# line comes back into the chat window when its command executes; that frame matches the reference
# picture. The cursor rests on the top bar's credits and on a quick market button, whose cards match
# "HUDEconomyCard.png" and "HUDMarketCard.png" beside it. Then a click selects the home planet, the bottom bar's button has modules placed on their
# own, the grid's module page builds a frigate factory and its frigate page queues a frigate (the bar
# matches "HUDFrigateQueued.png" beside the picture); back on the planet's main page the frigate and
# module pages show their counts ("HUDPageCounts.png", and each count's corner of its slot in
# "HUDFrigatePageCount.png" and "HUDModulePageCount.png"); a click selects the capital ship, the grid uses
# its first ability, spends its point on the second, whose hot key uses it; the rename button and
# typing rename the ship, whose card under the cursor matches "HUDShipCard.png"; the game's record
# holds every command the hand gave, in order; a click on empty space clears the selection and the
# cursor on the military ranking line shows its card ("HUDRankingCard.png"); a click on the top
# bar's escape menu button opens the menu and Escape closes it; last, a carrier with a squad
# is launched at the home planet and selected, and its squadron page's slot that launches or docks
# the squad shows the squad's picture for it ("HUDSquadActionSlot.png") ("--update" writes the
# pictures anew).
source "$(dirname "$0")/Common.sh"

use_private_display play "$@"

reference=$2
if [ "${3:-}" = "--update" ]; then
    "$program" hud "$reference" --update || fail "the picture could not be written"
    exit 0
fi
"$program" hud "$reference" >"$work/scenario.out" 2>&1 ||
    { cat "$work/scenario.out"; fail "the scripted hand did not play the game through the HUD"; }
grep "^PASS\|the market command\|the metal grew\|the chat command\|the event line\|its picture\|a click\|requests of\|pages count\|cools down\|is named\|shows its card\|the record\|card window\|escape menu\|empty space\|carrier\|squadron page" \
    "$work/scenario.out"
if grep -q '^\[\(Error\|Assert\)\]' "$work/scenario.out"; then fail "a report was raised"; fi
