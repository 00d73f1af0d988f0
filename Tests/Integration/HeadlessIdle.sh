#!/usr/bin/env bash
# An idle headless game sleeps between its update steps instead of spinning: its CPU time stays a
# small part of the wall time (a loose bound, so that a loaded machine passes too). SIGHUP, a
# closed terminal, then closes it cleanly: exit code 0 and the shut-down line in the log.
source "$(dirname "$0")/Common.sh"
unset DISPLAY WAYLAND_DISPLAY

# utime + stime of the process, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

"$program" --headless >"$work/game.out" 2>&1 &
pid=$!
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "the game ended early"
ticks_before=$(cpu_ticks "$pid")
start=$(date +%s%N)
sleep 4
ticks_after=$(cpu_ticks "$pid")
finish=$(date +%s%N)

kill -HUP "$pid"
wait_for_exit "$pid" 10
[ "$exit_code" = "0" ] || fail "SIGHUP: exit code $exit_code"

hertz=$(getconf CLK_TCK)
percent=$(((ticks_after - ticks_before) * 100 * 1000000000 / hertz / (finish - start)))
echo "idle CPU: ${percent}% of one core"
[ "$percent" -lt 25 ] || fail "an idle game used ${percent}% of a core"

log=$(ls "$XDG_DATA_HOME/Tavrel Games/Calvorin/Debug/"log-*.txt 2>/dev/null | head -1)
[ -n "$log" ] || fail "no log file in the per-user Debug folder"
grep -q "Core shut down after" "$log" || fail "SIGHUP: the log lacks the shut-down line"
