#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the automatic galaxy played by a scripted hand. A left
# click on a ship of the local player selects it, a right click on empty space beside it sends one
# move order, and the ship moves.
source "$(dirname "$0")/Common.sh"

use_private_display play "$@"

"$program" >"$work/scenario.out" 2>&1 || fail "the scripted hand did not select and move a ship"
grep "^PASS\|a left click\|a right click" "$work/scenario.out"
if grep -q '^\[\(Error\|Assert\)\]' "$work/scenario.out"; then fail "a report was raised"; fi
