#!/usr/bin/env bash
# Settings written when the disk is full (the file layer's test hook leaves 100 bytes) are reported
# as not saved, with the system's reason, and the previous settings file survives byte for byte.
source "$(dirname "$0")/Files.sh"

make_settings
# A saved account name makes the start-up write the file.
set_setting QelIsAccountNameSaved TRUE
set_setting QelAccountName '"Pilot"'
cp "$(settings_file)" "$work/before"

CALVORIN_TEST_DISK_SPACE=100 run_and_stop full 0.5
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
grep -q "Settings could not be saved: $(settings_file) (No space left on device)" "$work/full.out" ||
    fail "the failed save was not reported with its reason"
if grep -q "Settings Saved" "$work/full.out"; then fail "a failed save was reported as saved"; fi
cmp -s "$work/before" "$(settings_file)" || fail "the previous settings file changed"
# The first run also wrote the key bindings and the achievements beside the settings: no other
# file may be there.
leftovers=$(ls -A "$(dirname "$(settings_file)")" | grep -v '^ostrel.user.setting$\|^ostrel.uimappings.setting$\|^achievements.achievements$' || true)
[ -z "$leftovers" ] || fail "temporary files were left: $leftovers"

# With room on the disk the same start-up saves.
run_and_stop room 0.5
grep -q "Settings Saved: $(settings_file)" "$work/room.out" || fail "the save with room did not happen"
echo "the full disk kept the previous settings"
