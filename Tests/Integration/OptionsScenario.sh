#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer, a 1024x768 window driven by the scripted keyboard and
# mouse: the options from the main menu, the music volume raised on the sound tab and a new key bound
# on the key-binding tab; then a second start of the program keeps the volume, and in the automatic
# galaxy the new key does what it was bound to. The two tabs match their pictures in the folder;
# "--update" after the folder writes them anew.
source "$(dirname "$0")/Common.sh"
pictures=$2

if [ -z "${DISPLAY:-}" ]; then
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "SKIPPED: no display to play on and no xvfb-run to make one (scripts/setup installs it)"
        exit 77
    fi
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1

update=${3:-}
"$program" change "$work/state.txt" "$pictures" $update >"$work/change.out" 2>&1 || fail "the options did not go as scripted"
grep "^PASS\|pixels differ\|options\|tab\|matches" "$work/change.out"
"$program" restart "$work/state.txt" >"$work/restart.out" 2>&1 || fail "the new start did not keep what the options changed"
grep "^PASS\|kept\|key" "$work/restart.out"
for output in "$work/change.out" "$work/restart.out"; do
    if grep -q '^\[\(Error\|Assert\)\]' "$output"; then fail "a report was raised"; fi
done
