#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer, a 1024x768 window driven by the scripted keyboard and
# mouse in the automatic galaxy: pause and resume by key, speed up, open the escape menu, save under
# a typed name from its save tab and load that save from its load tab, whose first ticks' checksums
# equal those of the game that saved it. The menu's tabs match their pictures in the folder;
# "--update" after the folder writes them anew.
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
"$program" "$pictures" $update >"$work/escape.out" 2>&1 || fail "the escape menu did not go as scripted"
grep "^PASS\|pixels differ\|key\|tab\|checksums\|matches\|asked\|escape menu" "$work/escape.out"
if grep -q '^\[\(Error\|Assert\)\]' "$work/escape.out"; then fail "a report was raised"; fi
