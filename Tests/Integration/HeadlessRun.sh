#!/usr/bin/env bash
# Without a display the program runs headless; update steps run; SIGTERM ends it with exit code 0.
source "$(dirname "$0")/Common.sh"
unset DISPLAY WAYLAND_DISPLAY

"$program" >"$work/game.out" 2>&1 &
pid=$!
wait_for_start "$work/game.out"
sleep 1
kill -TERM "$pid"
wait_for_exit "$pid" 10
[ "$exit_code" = "0" ] || fail "exit code $exit_code"

steps=$(sed -n 's/.*Core shut down after \([0-9]*\) update steps.*/\1/p' "$work/game.out")
[ -n "$steps" ] && [ "$steps" -ge 50 ] || fail "expected at least 50 update steps, saw '$steps'"

# The data search path finds the game's own data (the string table) from the build folder.
if grep -q "Failed to find data file" "$work/game.out"; then fail "a data file was not found"; fi
grep -q "Development data tree: .*DataSource" "$work/game.out" || fail "no development data tree found"

log=$(ls "$XDG_DATA_HOME/Tavrel Games/Calvorin/Debug/"log-*.txt 2>/dev/null | head -1)
[ -n "$log" ] || fail "no log file in the per-user Debug folder"
grep -q "Core shut down after" "$log" || fail "log file lacks the shut-down line"
echo "ran $steps update steps"
