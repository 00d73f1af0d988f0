# Shared by the program tests: a private environment per test, so that tests running side by side
# never share per-user folders, lock files or dump folders.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/run"
export TMPDIR="$work/tmp"
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "FAIL: $*"
    for output in "$work"/*.out; do
        [ -f "$output" ] && { echo "--- $output"; cat "$output"; }
    done
    exit 1
}

# For a test that needs a display: without one, runs the calling test again inside a private X server
# with its arguments, or skips it (exit 77) when there is no Xvfb, naming what it would have
# done on the display ("play", "draw"). Drawing goes through Mesa's software renderer. The screen is
# 800 x 600 unless the caller sets YARV_SCREEN_SIZE ("1024x768") for larger windows.
use_private_display() {
    local what=$1
    shift
    if [ -z "${DISPLAY:-}" ]; then
        if ! command -v Xvfb >/dev/null 2>&1; then
            echo "SKIPPED: no display to $what on and no Xvfb to make one (scripts/setup installs it)"
            exit 77
        fi
        exec bash "$(dirname "$0")/PrivateDisplay.sh" ${YARV_SCREEN_SIZE:-800x600} bash "$0" "$@"
    fi
    export LIBGL_ALWAYS_SOFTWARE=1
}

# Waits for a child process to end, at most the given seconds; sets exit_code to its exit code, or
# to "timeout" after killing it.
wait_for_exit() {
    local pid=$1 seconds=$2
    for _ in $(seq $((seconds * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            exit_code=$?
            return
        fi
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit_code=timeout
}

# Waits until the program's output says that its start-up finished, failed, or that it ended, at
# most 60 s: on a loaded machine a start takes longer than any fixed pause would allow.
wait_for_start() {
    local output=$1
    for _ in $(seq 600); do
        grep -qE "Core started|Core shut down after|Start-up failed" "$output" 2>/dev/null && return
        sleep 0.1
    done
}

# A first run that writes the default settings file (to the path given) and is stopped at once, so
# that a test can change the settings before the runs it checks.
write_default_settings() {
    local settings=$1
    "$program" --headless >"$work/settings.out" 2>&1 &
    local pid=$!
    wait_for_start "$work/settings.out"
    kill -TERM "$pid"
    wait_for_exit "$pid" 10
    [ -f "$settings" ] || fail "the first run wrote no settings file"
}

# A scripted scenario's window and headless runs in <work> (window.out, headless.out and their
# .commands and .checksums): neither raised a report, and both sent the same commands and summed
# every tick alike.
compare_window_and_headless_runs() {
    local work=$1 output
    for output in window headless; do
        if grep -q '^\[\(Error\|Assert\)\]' "$work/$output.out"; then fail "the $output run raised a report"; fi
    done

    [ -s "$work/window.commands" ] || fail "the window run wrote no commands"
    [ -s "$work/window.checksums" ] || fail "the window run wrote no checksums"
    diff "$work/window.commands" "$work/headless.commands" || fail "the two runs sent different commands"
    diff "$work/window.checksums" "$work/headless.checksums" || fail "the two runs summed a tick differently"
    echo "both runs sent $(wc -l <"$work/window.commands") command clumps alike and summed $(wc -l <"$work/window.checksums") ticks alike"
}
