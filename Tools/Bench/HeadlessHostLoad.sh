#!/usr/bin/env bash
# The processor share of a headless host: the program started headless with "AutoStartGame" on
# plays its automatic game at 100 ticks a second, and the processor time the process used over a
# stretch of wall time (user and system, from /proc) is printed as a share of one core. Target: at
# most 1.5 %. Build the program Release first (BUILD_TYPE=Release scripts/build).
#   Tools/Bench/HeadlessHostLoad.sh [program] [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-${BUILD_DIR:-$root/build}/Calvorin}
seconds=${2:-20}
[ -x "$program" ] || {
    echo "No program at $program: build it first." >&2
    exit 1
}
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
settings="$XDG_DATA_HOME/Tavrel Games/Calvorin/Setting/ostrel.user.setting"

# A first short run writes the default settings; the setting is then turned on.
"$program" --headless >"$work/first.out" 2>&1 &
pid=$!
for _ in $(seq 100); do
    [ -f "$settings" ] && break
    sleep 0.1
done
sleep 1
kill -TERM "$pid" && wait "$pid" 2>/dev/null || true
pid=
sed -i "s|^AutoStartGame .*\r\$|AutoStartGame TRUE\r|" "$settings"

"$program" --headless >"$work/game.out" 2>&1 &
pid=$!
for _ in $(seq 300); do
    grep -q "Game: generated" "$work/game.out" && break
    sleep 0.1
done
grep -q "Game: generated" "$work/game.out" || {
    echo "The automatic game did not start:" >&2
    cat "$work/game.out" >&2
    exit 1
}
# The start (generating the galaxy) is left out: a second to settle, then the stretch measured.
sleep 1
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(cpu_ticks)
start=$(date +%s%N)
sleep "$seconds"
after=$(cpu_ticks)
finish=$(date +%s%N)
hertz=$(getconf CLK_TCK)
awk -v used=$((after - before)) -v hertz="$hertz" -v wall=$((finish - start)) \
    'BEGIN { printf "headless host: %.2f %% of one core over %.1f s of its automatic game\n", 100 * used / hertz / (wall / 1e9), wall / 1e9 }'
