#!/usr/bin/env bash
# A FIFO in place of the settings file: refused at once with one report naming it, the program runs
# on the defaults, and the FIFO is left as it was.
source "$(dirname "$0")/Files.sh"

mkdir -p "$(dirname "$(settings_file)")"
mkfifo "$(settings_file)"
run_and_stop fifo 0.5
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
grep -q "Core shut down after" "$work/fifo.out" || fail "the program did not run"
grep -q "$(settings_file)' is not a regular file" "$work/fifo.out" || fail "the FIFO was not reported"
boxes=$(count_boxes "$work/fifo.out")
[ "$boxes" = "1" ] || fail "expected one report, saw $boxes"
[ -p "$(settings_file)" ] || fail "the FIFO was replaced"
echo "refused the FIFO with one report"
