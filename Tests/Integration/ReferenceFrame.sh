#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the engine draws its test frame (2D and 3D primitives, a
# textured quad and text) and the frame matches the committed reference picture within a small
# tolerance. Further arguments go to the program: "--update" writes the picture anew instead, and
# "--render-target" draws the frame through a render-to-texture helper.
source "$(dirname "$0")/Common.sh"

if [ -z "${DISPLAY:-}" ]; then
    # Run ourselves again inside a private X server.
    exec bash "$(dirname "$0")/PrivateDisplay.sh" 800x600 bash "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1

"$program" "${@:2}" >"$work/frame.out" 2>&1
exit_code=$?
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
cat "$work/frame.out" | grep -E "pixels differ|written"
