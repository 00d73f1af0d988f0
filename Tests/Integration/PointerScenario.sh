#!/usr/bin/env bash
# The automatic galaxy played by a hand that puts the pointer where it wants it: in a window the
# window system alone moves the pointer (a warp, as a tablet, a remote desktop or a test tool gives
# it), headless the cursor is placed there. The wheel backs the camera away until the home fleet's
# warships are icons; a band box over some of those icons selects exactly those ships; the pointer
# over an enemy battleship shows the attack cursor and a right click sends one attack command; the
# pointer held at the window's right edge strafes the camera to the right. Played once in a window
# under Xvfb with Mesa's software renderer and once headless; both runs must send the same command
# bytes and sum every tick alike. In the window the band box, the attack cursor (drawn where the
# window system has the pointer) and the view before and after the strafe match their pictures in
# the folder; "--update" after the folder writes them anew.
source "$(dirname "$0")/Common.sh"

use_private_display play "$@"

pictures="${2:-}"
if [ "${3:-}" = "--update" ]; then
    "$program" pointer --pictures "$pictures" --update "$work/window.commands" "$work/window.checksums" ||
        fail "the pictures could not be written"
    exit 0
fi
report_lines="^PASS\|^FAIL\|fleet\|box\|enemy\|cursor\|pointer\|the right click\|attack command\|camera\|picture\|pixels differ"
"$program" pointer --pictures "$pictures" "$work/window.commands" "$work/window.checksums" >"$work/window.out" 2>&1 ||
    { cat "$work/window.out"; fail "the scripted pointer did not box, attack and strafe in a window"; }
grep "$report_lines" "$work/window.out"
"$program" pointer --headless "$work/headless.commands" "$work/headless.checksums" >"$work/headless.out" 2>&1 ||
    fail "the scripted pointer did not box, attack and strafe headless"
grep "$report_lines" "$work/headless.out"
compare_window_and_headless_runs "$work"
