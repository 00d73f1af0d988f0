#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the automatic galaxy played by a scripted hand. A left
# click on a ship of the local player selects it, a right click on empty space beside it sends one
# move order, and the ship moves.
source "$(dirname "$0")/Common.sh"

if [ -z "${DISPLAY:-}" ]; then
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "SKIPPED: no display to play on and no xvfb-run to make one (scripts/setup installs it)"
        exit 77
    fi
    # Run ourselves again inside a private X server.
    exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1

"$program" >"$work/scenario.out" 2>&1 || fail "the scripted hand did not select and move a ship"
grep "^PASS\|a left click\|a right click" "$work/scenario.out"
if grep -q '^\[\(Error\|Assert\)\]' "$work/scenario.out"; then fail "a report was raised"; fi
