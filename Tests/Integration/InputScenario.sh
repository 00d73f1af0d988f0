#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the automatic galaxy played by a scripted hand. A left
# click on a ship of the local player selects it, a right click on empty space beside it sends one
# move order, and the ship moves; a click on the action grid's stop slot and then the slot's hot key
# each send a stop order, and the rename button opens the rename window, where the typed name and
# Enter rename the ship through one command. The bottom bar, once the ship is selected, shows it as the
# reference picture does, and the stop slot under the cursor shows its card as "ActionCard.png" beside
# it does ("--update" writes both pictures anew).
source "$(dirname "$0")/Common.sh"

use_private_display play "$@"

reference=$2
if [ "${3:-}" = "--update" ]; then
    "$program" --bottom-bar "$reference" --update || fail "the picture could not be written"
    exit 0
fi
"$program" --bottom-bar "$reference" >"$work/scenario.out" 2>&1 ||
    { cat "$work/scenario.out"; fail "the scripted hand did not select and move a ship"; }
grep "^PASS\|a left click\|a right click\|stop orders\|typing a name\|shows its card" "$work/scenario.out"
if grep -q '^\[\(Error\|Assert\)\]' "$work/scenario.out"; then fail "a report was raised"; fi
