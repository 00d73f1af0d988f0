#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer at 1280 x 1024: the battle benchmark (200 ships fighting at
# a home planet, drawn with their shots, hits, exhausts and explosions) runs for a short stretch and
# prints its frames a second and the effects' share of a frame. Only that the figures come out is
# checked here: how fast is for the benchmark run by hand, never a timed test.
#   BattleFrameRate.sh <GalaxyFrameRate>
source "$(dirname "$0")/Common.sh"

export YARV_SCREEN_SIZE=1280x1024
use_private_display draw "$@"

"$program" --battle --seconds 1 --warmup 0.5 >"$work/battle.out" 2>&1 || fail "the battle benchmark did not run"
line=$(grep -E '^battle +[0-9.]+ frames/s' "$work/battle.out") || fail "no frames a second printed"
echo "$line"
grep -qE '\| effects +[0-9.]+ ms +[0-9.]+ %' <<<"$line" || fail "no share of the frame printed for the effects"
