#!/usr/bin/env bash
# Two copies of the game in one LAN game, as in LanScenario.sh, each under its own Xvfb and driven by
# scripted input; once the guest has played 300 ticks this script stops it (SIGSTOP). The host's
# game waits for it and opens the escape menu's network status page by itself; the page offers to
# drop the guest, a click does, and the game goes on with a computer player in the guest's seat.
source "$(dirname "$0")/Common.sh"
pictures=$2

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: no Xvfb to make the two displays (scripts/setup installs it)"
    exit 77
fi
export LIBGL_ALWAYS_SOFTWARE=1
port=$((10000 + ($$ + 10000) % 20000))
# Whatever happens, neither copy of the game outlives the test.
trap 'for game in $(pgrep -f "^$program [a-z-]* $work/"); do kill -KILL "$game"; done; rm -rf "$work"' EXIT

play() {
    local role=$1 own=$2 other=$3
    mkdir -p "$work/$own/data" "$work/$own/run"
    chmod 700 "$work/$own/run"
    XDG_DATA_HOME="$work/$own/data" XDG_RUNTIME_DIR="$work/$own/run" \
        bash "$(dirname "$0")/PrivateDisplay.sh" 1024x768 "$program" "$role" "$work/$own.sums" "$work/$other.sums" \
        "$pictures" "$port" "$port" >"$work/$own.out" 2>&1
}

play host-drop host join &
host_pid=$!
sleep 3
play join-stalled join host &
join_pid=$!
# The guest's own process, below its X server's runner: the one to stop.
for _ in $(seq 1200); do
    [ -f "$work/join.sums.stall" ] && break
    kill -0 "$join_pid" 2>/dev/null || break
    sleep 0.1
done
[ -f "$work/join.sums.stall" ] || fail "the guest did not get to its tick 300"
guest=$(pgrep -f "^$program join-stalled $work/join.sums" | head -1)
[ -n "$guest" ] || fail "the guest's process was not found"
kill -STOP "$guest"
echo "the guest is stopped at its tick 300"
wait_for_exit "$host_pid" 200
host_code=$exit_code
kill -KILL "$guest" 2>/dev/null
wait_for_exit "$join_pid" 20
grep -h "^PASS\|^FAIL\|waits\|offers\|went on\|waiting" "$work/host.out" "$work/join.out"
[ "$host_code" = 0 ] || fail "the host did not drop the stopped guest and play on ($host_code)"
if grep -q '^\[\(Error\|Assert\)\]' "$work/host.out"; then fail "a report was raised"; fi
