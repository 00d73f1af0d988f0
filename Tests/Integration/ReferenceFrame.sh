#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the engine draws its test frame (2D and 3D primitives, a
# textured quad and text) and the frame matches the committed reference picture within a small
# tolerance. "--update" as a third argument writes the picture anew instead.
source "$(dirname "$0")/Common.sh"
reference=$2
update=${3:-}

if [ -z "${DISPLAY:-}" ]; then
    # Run ourselves again inside a private X server.
    exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1

"$program" "$reference" $update >"$work/frame.out" 2>&1
exit_code=$?
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
cat "$work/frame.out" | grep -E "pixels differ|written"
