#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the window toolkit's test screen in the running game
# matches its still picture; a scripted hand then clicks a button (the frame with the button held
# matches the second picture), drags a scroll bar, types and pastes into a text entry and presses
# Tab, the controls follow, and the screen matches the third picture. "--update" after the three
# pictures writes them anew.
source "$(dirname "$0")/Common.sh"

use_private_display draw "$@"

if [ "${5:-}" = "--update" ]; then
    "$program" "$2" "$3" "$4" --update || fail "the pictures could not be written"
    exit 0
fi
"$program" "$2" "$3" "$4" >"$work/widgets.out" 2>&1 || { cat "$work/widgets.out"; fail "the controls did not follow the hand"; }
grep "^PASS\|pixels differ\|pressed\|moved\|filled" "$work/widgets.out"
if grep -q '^\[\(Error\|Assert\)\]' "$work/widgets.out"; then fail "a report was raised"; fi
