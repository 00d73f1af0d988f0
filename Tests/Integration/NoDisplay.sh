#!/usr/bin/env bash
# A display that cannot be opened: the game never runs on an off-screen driver without a word. It
# says so and runs headless, or, where a window was required (--window), ends at once with a clear
# message and a non-zero exit code.
source "$(dirname "$0")/Common.sh"
unset WAYLAND_DISPLAY
export DISPLAY=:99999

"$program" >"$work/fallback.out" 2>&1 &
pid=$!
sleep 1.5
kill -TERM "$pid"
wait_for_exit "$pid" 10
[ "$exit_code" = "0" ] || fail "fallback: exit code $exit_code"
grep -q "No display could be opened: running headless." "$work/fallback.out" || fail "no headless fallback line"
grep -q "Created device: null device" "$work/fallback.out" || fail "the fallback did not run headless"
grep -q "Core shut down after" "$work/fallback.out" || fail "the fallback did not run"

timeout 20 "$program" --window >"$work/required.out" 2>&1
exit_code=$?
[ "$exit_code" != "0" ] && [ "$exit_code" != "124" ] || fail "--window: exit code $exit_code"
grep -q "No window can be opened" "$work/required.out" || fail "--window: no clear message"
if grep -q "Created device" "$work/required.out"; then fail "--window: the game started without a window"; fi
