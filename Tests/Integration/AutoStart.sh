#!/usr/bin/env bash
# With the setting "AutoStartGame" on, the game starts "Random-Small" at once. Headless it
# generates the galaxy, logs what it made, runs simulation ticks and ends with exit code 0 on
# SIGTERM. In a window (under Xvfb) it generates the same galaxy, to the checksum: nothing that only
# a window has may change the simulation.
source "$(dirname "$0")/Common.sh"

if [ -z "${DISPLAY:-}" ]; then
    # Run ourselves again inside a private X server, for the windowed run.
    exec bash "$(dirname "$0")/PrivateDisplay.sh" 800x600 bash "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1
settings="$XDG_DATA_HOME/Tavrel Games/Calvorin/Setting/ostrel.user.setting"

# Runs the program until it has started and a second more, then ends it with SIGTERM; sets
# exit_code. Extra arguments go before the program (env settings).
run_and_stop() {
    local name=$1
    shift
    mkdir -p "$work/cwd-$name"
    (cd "$work/cwd-$name" && exec env "$@" "$program") >"$work/$name.out" 2>&1 &
    local pid=$!
    wait_for_start "$work/$name.out"
    sleep 1
    kill -TERM "$pid" 2>/dev/null
    wait_for_exit "$pid" 20
}

# A first run writes the default settings file; then the game starts by itself.
run_and_stop first -u DISPLAY -u WAYLAND_DISPLAY
[ -f "$settings" ] || fail "the first run wrote no settings file"
grep -q "Game: generated" "$work/first.out" && fail "a game started with the setting off"
sed -i "s|^AutoStartGame .*\r\$|AutoStartGame TRUE\r|" "$settings"
grep -q "^AutoStartGame TRUE" "$settings" || fail "could not set AutoStartGame"

checksum_of() {
    sed -n "s/.*Game: generated 'Random-Small' with seed [0-9-]*: .*galaxy checksum \([0-9-]*\)\..*/\1/p" "$1"
}

run_and_stop headless -u DISPLAY -u WAYLAND_DISPLAY
[ "$exit_code" = "0" ] || fail "headless: exit code $exit_code"
headless=$(checksum_of "$work/headless.out")
[ -n "$headless" ] || fail "headless: no galaxy was generated"
grep -q "Game: generated 'Random-Small' with seed [0-9-]*: 12 players (2 seated), [1-9][0-9]* stars" \
    "$work/headless.out" || fail "headless: the log does not say what was generated"
for seat in 0 1; do
    grep -q "Game: player $seat '[^']\+' (.*), [1-9][0-9]* planets, home planet '[^']\+'" "$work/headless.out" ||
        fail "headless: seat $seat has no name or no named home planet"
done
grep -q "Game: StopSimulation" "$work/headless.out" || fail "headless: the game did not stop cleanly"
steps=$(sed -n 's/.*Core shut down after \([0-9]*\) update steps.*/\1/p' "$work/headless.out")
[ -n "$steps" ] && [ "$steps" -ge 20 ] || fail "headless: expected simulation steps, saw '$steps'"
if grep -q '^\[\(Error\|Assert\)\]' "$work/headless.out"; then fail "headless: a report was raised"; fi

run_and_stop window
[ "$exit_code" = "0" ] || fail "window: exit code $exit_code"
grep -q "Created device: OpenGL" "$work/window.out" || fail "window: no OpenGL device was created"
window=$(checksum_of "$work/window.out")
[ "$window" = "$headless" ] || fail "window galaxy checksum '$window', headless '$headless'"
echo "galaxy checksum $headless in a window and headless, $steps headless update steps"
