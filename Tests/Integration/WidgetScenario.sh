#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the window toolkit's test screen in the running game
# matches its still picture; a scripted hand then clicks a button, drags a scroll bar, types and
# pastes into a text entry and presses Tab, and the controls follow. The frames with the button held,
# with the thumb dragged and with the typed text match the second to fourth pictures, and the screen
# afterwards the fifth. "--update" after the five pictures writes them anew.
source "$(dirname "$0")/Common.sh"

use_private_display draw "$@"

if [ "${7:-}" = "--update" ]; then
    "$program" "$2" "$3" "$4" "$5" "$6" --update || fail "the pictures could not be written"
    exit 0
fi
"$program" "$2" "$3" "$4" "$5" "$6" >"$work/widgets.out" 2>&1 || { cat "$work/widgets.out"; fail "the controls did not follow the hand"; }
grep "^PASS\|pixels differ\|pressed\|moved\|filled" "$work/widgets.out"
if grep -q '^\[\(Error\|Assert\)\]' "$work/widgets.out"; then fail "a report was raised"; fi
