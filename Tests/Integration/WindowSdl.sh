#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the SDL backend opens a window titled "Calvorin" that
# fits the screen (the 1024x768 the settings ask for does not fit 800x600), creates an OpenGL
# device, presents frames, and ends with exit code 0 when the window is closed.
source "$(dirname "$0")/Common.sh"
window_tool=$2

if [ -z "${DISPLAY:-}" ]; then
    # Run ourselves again inside a private X server.
    exec bash "$(dirname "$0")/PrivateDisplay.sh" 800x600 bash "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1

"$program" >"$work/game.out" 2>&1 &
pid=$!

title=""
for _ in $(seq 300); do
    title=$("$window_tool" find Calvorin 2>/dev/null) && break
    title=""
    sleep 0.1
done
[ -n "$title" ] || fail "no window titled Calvorin appeared"
case "$title" in
    "Calvorin"|"Calvorin - "*) ;;
    *) fail "unexpected title '$title'" ;;
esac

# The start compiles every effect on the software renderer: count the steps from there.
wait_for_start "$work/game.out"
sleep 1
size=$("$window_tool" size Calvorin) || fail "could not read the window's size"
width=${size%x*}
height=${size#*x}
[ "$width" -le 800 ] && [ "$height" -le 600 ] || fail "a ${size} window on an 800x600 screen"
# The frame-rate line is drawn in the top-left corner, and the front end (the logos, then the main
# menu) below it.
text=$("$window_tool" bright Calvorin 0 0 120 30) || fail "could not read the window's pixels"
rest=$("$window_tool" bright Calvorin 0 100 "$width" $((height - 100))) || fail "could not read the window's pixels"
[ "$text" -gt 20 ] || fail "no frame-rate text in the top-left corner ($text bright pixels)"
[ "$rest" -gt 0 ] || fail "no front end below the frame-rate text"
"$window_tool" close Calvorin >/dev/null || fail "could not ask the window to close"
wait_for_exit "$pid" 20
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
grep -q "Created device: OpenGL" "$work/game.out" || fail "no OpenGL device was created"
steps=$(sed -n 's/.*Core shut down after \([0-9]*\) update steps.*/\1/p' "$work/game.out")
[ -n "$steps" ] && [ "$steps" -ge 20 ] || fail "expected update steps, saw '$steps'"
echo "window '$title' of $size, $steps update steps"
