#!/usr/bin/env bash
# The automatic galaxy played in a window under Xvfb (the camera is the listener) with its sound
# written to a WAV file in step with the game's clock: the recording holds sound where a capital
# ship's voice answers its move order and where a frigate explodes near the camera, and is silent in
# the waits before them. Levels are measured with sox (scripts/setup installs it).
source "$(dirname "$0")/Common.sh"

use_private_display play "$@"

command -v sox >/dev/null 2>&1 || { echo "SKIPPED: no sox to measure the recording (scripts/setup installs it)"; exit 77; }

"$program" sound-mix "$work/mix.wav" >"$work/run.out" 2>&1 || fail "the scripted game did not run to its end"
grep "^PASS\|^FAIL\|^span\|^event\|^end" "$work/run.out"
if grep -q '^\[\(Error\|Assert\)\]' "$work/run.out"; then fail "the run raised a report"; fi

read -r quiet_start quiet_end < <(awk '/^span quiet/ {print $3, $4}' "$work/run.out")
order=$(awk '/^event order/ {print $3}' "$work/run.out")
explosion=$(awk '/^event explosion/ {print $3}' "$work/run.out")
[ -n "$quiet_start" ] && [ -n "$order" ] && [ -n "$explosion" ] || fail "the run did not say when to listen"

# The RMS amplitude (0 to 1) of the recording from the first second for the second length.
level() {
    sox "$work/mix.wav" -n trim "$1" "$2" stat 2>&1 | awk '/^RMS +amplitude/ {print $3}'
}
# Whether the first level is below the second.
below() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'
}

length=$(soxi -D "$work/mix.wav")
echo "the recording lasts $length s"
below "$explosion" "$length" || fail "the recording ends before the explosion"

# The device mixes a sound from the update before the one it started in: the spans before the events
# end 50 ms early.
quiet1=$(level "$quiet_start" "$(awk -v a="$quiet_start" -v b="$order" 'BEGIN { print b - a - 0.05 }')")
voice=$(level "$order" 1.0)
# The last second before the explosion is the second wait.
quiet2=$(level "$(awk -v e="$explosion" 'BEGIN { print e - 1.0 }')" 0.95)
blast=$(level "$explosion" 2.0)
echo "levels: before the order $quiet1, after the order $voice, before the explosion $quiet2, after the explosion $blast"

below "$quiet1" 0.0005 || fail "the wait before the order is not silent"
below "$quiet2" 0.0005 || fail "the wait before the explosion is not silent"
below 0.01 "$voice" || fail "no voice answers the move order"
below 0.01 "$blast" || fail "the explosion is not heard"
echo "sound rises at the order and at the explosion and is silent in the waits"
