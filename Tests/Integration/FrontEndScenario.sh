#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer, a 1024x768 window driven by a scripted mouse: the main
# menu with the front end's galaxy turning behind it, a new game against computer players set up in the single-player setup and the lobby (a
# computer given another colour in the theme picker, the game options changed in their dialog),
# the galaxy, a save and the return to the menu; then a second run of the program shows the
# achievements and makes a random map, loads the save from the menu (its first ticks' checksums
# equal those of the game that wrote it) and watches a record to its end. The screens match their
# pictures in the folder; "--update" after the folder writes them anew.
source "$(dirname "$0")/Common.sh"
pictures=$2

if [ -z "${DISPLAY:-}" ]; then
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "SKIPPED: no display to play on and no Xvfb to make one (scripts/setup installs it)"
        exit 77
    fi
    exec bash "$(dirname "$0")/PrivateDisplay.sh" 1024x768 bash "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1

update=${3:-}
"$program" play "$work/checksums.txt" "$pictures" $update >"$work/play.out" 2>&1 || fail "the new game did not go as scripted"
grep "^PASS\|pixels differ\|came up\|turns behind\|particles\|message box\|lobby\|harder\|game options\|loading screen\|galaxy runs\|matches" "$work/play.out"
"$program" load "$work/checksums.txt" "$pictures" $update >"$work/load.out" 2>&1 || fail "the saved game or the record did not go as scripted"
grep "^PASS\|pixels differ\|turns behind\|achievements\|random map\|checksums\|record\|matches" "$work/load.out"
for output in "$work/play.out" "$work/load.out"; do
    if grep -q '^\[\(Error\|Assert\)\]' "$output"; then fail "a report was raised"; fi
done
