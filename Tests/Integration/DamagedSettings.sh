#!/usr/bin/env bash
# A settings file cut short at 200 bytes raises at most one report, and the program runs on.
source "$(dirname "$0")/Files.sh"

make_settings
head -c 200 "$(settings_file)" >"$work/cut"
cp "$work/cut" "$(settings_file)"
run_and_stop damaged 0.5
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
grep -q "Core shut down after" "$work/damaged.out" || fail "the program did not run"
boxes=$(count_boxes "$work/damaged.out")
[ "$boxes" -le 1 ] || fail "expected at most one report, saw $boxes"
grep -q "^\[Error\] The file '$(settings_file)' is damaged" "$work/damaged.out" || fail "the damage was not reported"
echo "$boxes report for the damaged settings file"
