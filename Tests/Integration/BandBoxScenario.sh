#!/usr/bin/env bash
# The automatic galaxy played by a scripted hand that places the cursor itself: a band box around
# the home fleet selects it, a right click on the planet across a lane sends one move command, and
# the ships take the order. Played once in a window under Xvfb with Mesa's software renderer and
# once headless; both runs must send the same command bytes and sum every tick alike. In the window
# the frame drawn while the box is dragged matches its picture, and so do the fleet's move-to lines,
# its largest ship seen close by while it flashes with the fresh order and again once the flash has
# faded, and the preview of a module placed at the home planet with the well's tactical grid;
# "--update" after the five pictures writes them anew.
source "$(dirname "$0")/Common.sh"

use_private_display play "$@"

picture="${2:-}"
order_picture="${3:-}"
placement_picture="${4:-}"
flash_picture="${5:-}"
faded_picture="${6:-}"
if [ "${7:-}" = "--update" ]; then
    "$program" band-box --picture "$picture" --order-picture "$order_picture" \
        --placement-picture "$placement_picture" --flash-pictures "$flash_picture" "$faded_picture" --update "$work/window.commands" \
        "$work/window.checksums" || fail "the pictures could not be written"
    exit 0
fi
report_lines="^PASS\|^FAIL\|the camera\|band box\|the right click\|the move command\|move-to lines\|flash\|placement\|pixels differ"
"$program" band-box --picture "$picture" --order-picture "$order_picture" --placement-picture "$placement_picture" \
    --flash-pictures "$flash_picture" "$faded_picture" "$work/window.commands" "$work/window.checksums" >"$work/window.out" 2>&1 ||
    { cat "$work/window.out"; fail "the scripted hand did not box and move the home fleet in a window"; }
grep "$report_lines" "$work/window.out"
"$program" band-box --headless "$work/headless.commands" "$work/headless.checksums" >"$work/headless.out" 2>&1 ||
    fail "the scripted hand did not box and move the home fleet headless"
grep "$report_lines" "$work/headless.out"
compare_window_and_headless_runs "$work"
