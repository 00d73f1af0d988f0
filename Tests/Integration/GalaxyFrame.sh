#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer: the automatic galaxy, a fixed number of ticks after its
# start, is drawn as in the committed reference picture within a small tolerance, and a second run
# draws exactly the same frame. "--update" writes the picture anew instead; other options after the
# reference ("--bloom") go to the program.
source "$(dirname "$0")/Common.sh"

# The zoom levels fill a 1024 x 768 window.
export YARV_SCREEN_SIZE=1024x768
use_private_display draw "$@"
reference=$2
shift 2
update=false
options=()
for option in "$@"; do
    if [ "$option" = "--update" ]; then
        update=true
    else
        options+=("$option")
    fi
done

if $update; then
    "$program" "$reference" "${options[@]}" --update || fail "the picture could not be written"
    exit 0
fi
"$program" "$reference" "${options[@]}" --save "$work/first.png" >"$work/first.out" 2>&1 ||
    fail "the frame differs from $reference"
grep "pixels differ" "$work/first.out"
"$program" "$work/first.png" "${options[@]}" --exact >"$work/second.out" 2>&1 || fail "a second run drew another frame"
echo "a second run drew the same frame"
