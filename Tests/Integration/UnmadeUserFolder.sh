#!/usr/bin/env bash
# A data home where the per-user folder cannot be made (a file stands in its place): one report,
# the program runs on the defaults, and nothing is written anywhere else.
source "$(dirname "$0")/Files.sh"

mkdir -p "$XDG_DATA_HOME"
touch "$XDG_DATA_HOME/Tavrel Games"
run_and_stop unmade 0.5
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
grep -q "Core shut down after" "$work/unmade.out" || fail "the program did not run"
boxes=$(count_boxes "$work/unmade.out")
[ "$boxes" = "1" ] || fail "expected one report, saw $boxes"
grep -q "^\[Error\] The per-user folder cannot be made: '$XDG_DATA_HOME/Tavrel Games/Calvorin/" "$work/unmade.out" ||
    fail "the folder was not named"
[ "$(ls -A "$XDG_DATA_HOME")" = "Tavrel Games" ] || fail "files were made in the data home"
echo "one report for a per-user folder that cannot be made"
