#!/usr/bin/env bash
# A settings file cut short at 200 bytes raises one report of one line, and the program runs on.
# The file is written anew whole from the values in use: what it still held, the defaults for the
# rest; the next start finds it sound and says nothing.
source "$(dirname "$0")/Files.sh"

make_settings
cp "$(settings_file)" "$work/whole"
set_setting PlayerName '"Cut Short"'
head -c 200 "$(settings_file)" >"$work/cut"
grep -q '^PlayerName "Cut Short"' "$work/cut" || fail "the cut file no longer holds the player name"
cp "$work/cut" "$(settings_file)"
run_and_stop damaged 0.5
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
grep -q "Core shut down after" "$work/damaged.out" || fail "the program did not run"
boxes=$(count_boxes "$work/damaged.out")
[ "$boxes" = "1" ] || fail "expected one report, saw $boxes"
grep -q "^\[Error\] The file '$(settings_file)' was damaged and is written anew" "$work/damaged.out" ||
    fail "the damage was not reported"
lines=$(grep -c "$(settings_file)" "$work/damaged.out")
[ "$lines" = "2" ] || fail "the file was named in $lines lines (its report is one log line and one box)"

[ "$(grep -c . "$(settings_file)")" = "$(grep -c . "$work/whole")" ] || fail "the file was not written whole"
grep -q '^PlayerName "Cut Short"' "$(settings_file)" || fail "the value the file held was lost"
[ "$(sed 1,3d "$(settings_file)")" = "$(sed 1,3d "$work/whole")" ] || fail "the rest is not the defaults"

run_and_stop again 0.5
[ "$(count_boxes "$work/again.out")" = "0" ] || fail "the file written anew was reported again"
echo "one report for the damaged settings file, written anew whole"
