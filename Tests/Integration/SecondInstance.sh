#!/usr/bin/env bash
# A second instance logs the duplicate line once, and both run and end normally.
source "$(dirname "$0")/Common.sh"
unset DISPLAY WAYLAND_DISPLAY

"$program" --headless >"$work/first.out" 2>&1 &
first=$!
wait_for_start "$work/first.out"
"$program" --headless >"$work/second.out" 2>&1 &
second=$!
wait_for_start "$work/second.out"
kill -TERM "$first" "$second"
wait_for_exit "$first" 10
[ "$exit_code" = "0" ] || fail "first instance ended with $exit_code"
wait_for_exit "$second" 10
[ "$exit_code" = "0" ] || fail "second instance ended with $exit_code"

line='*** duplicate .exe instance detected.'
[ "$(grep -cF "$line" "$work/second.out")" = "1" ] || fail "second instance should log the duplicate line once"
[ "$(grep -cF "$line" "$work/first.out")" = "0" ] || fail "first instance should not log the duplicate line"
grep -q "Core shut down after" "$work/second.out" || fail "second instance did not run"
