#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb with one 24-bit screen of the given size, "800x600")
# and ends with the command's exit code. The server picks a free display number itself and writes it
# once it accepts connections, so that displays started side by side never race for one number.
set -u
size=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/server.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT

display=""
for _ in $(seq 600); do
    # A whole line: the number is complete.
    read -r display <"$dir/display" && break
    display=""
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$display" ]; then
    echo "FAIL: no X server started"
    cat "$dir/server.out"
    exit 1
fi

DISPLAY=":$display" "$@"
