#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer, on a screen the 1024x768 window fits: the window is made
# small and then set to the size the settings ask for, and the started game's picture fills all of
# it from there on, not only the corner the window first had. The meshes the game draws are read
# before their render data is made: no mesh is found empty.
source "$(dirname "$0")/Common.sh"
window_tool=$2

if [ -z "${DISPLAY:-}" ]; then
    # Run ourselves again inside a private X server large enough for the whole window.
    exec bash "$(dirname "$0")/PrivateDisplay.sh" 1280x1024 bash "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1
settings="$XDG_DATA_HOME/Tavrel Games/Calvorin/Setting/ostrel.user.setting"

# A first run writes the default settings file; the second starts a game by itself.
"$program" >"$work/first.out" 2>&1 &
pid=$!
wait_for_start "$work/first.out"
kill -TERM "$pid" 2>/dev/null
wait_for_exit "$pid" 20
[ -f "$settings" ] || fail "the first run wrote no settings file"
sed -i "s|^AutoStartGame .*\r\$|AutoStartGame TRUE\r|" "$settings"

"$program" >"$work/game.out" 2>&1 &
pid=$!
wait_for_start "$work/game.out"
for _ in $(seq 300); do
    grep -q "Game: generated" "$work/game.out" && break
    sleep 0.1
done
sleep 3
size=$("$window_tool" size Calvorin) || fail "could not read the window's size"
[ "$size" = "1024x768" ] || fail "a $size window, not 1024x768"
# The galaxy's stars and planets are drawn across the whole window: some fall right of the first
# 640 columns and some below the first 480 rows.
right=$("$window_tool" bright Calvorin 640 0 384 768) || fail "could not read the window's pixels"
below=$("$window_tool" bright Calvorin 0 480 640 288) || fail "could not read the window's pixels"
kill -TERM "$pid" 2>/dev/null
wait_for_exit "$pid" 20
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
[ "$right" -gt 0 ] || fail "nothing drawn right of column 640"
[ "$below" -gt 0 ] || fail "nothing drawn below row 480"
if grep -q "has no vertices" "$work/game.out"; then fail "a mesh was drawn before it was read"; fi
# A broken invariant in a game with a window opens a message box that halts the game until answered.
if grep -q "assert!" "$work/game.out"; then fail "an invariant broke while the game was drawn"; fi
echo "a $size window drawn whole: $right bright pixels right of column 640, $below below row 480"
