#!/usr/bin/env bash
# A second instance logs the duplicate line once, and both run and end normally. Playing a game at
# the same time, each keeps files of its own: the second writes its autosaves and records under
# " - copy" names, its tick snapshots with "-dup" and its record cache apart, so that nothing of the
# first is overwritten.
source "$(dirname "$0")/Common.sh"
unset DISPLAY WAYLAND_DISPLAY
user="$XDG_DATA_HOME/Tavrel Games/Calvorin"
settings="$user/Setting/ostrel.user.setting"

# A first run writes the default settings; both instances then start a game at once, autosave every
# game second and write a checksum snapshot every hundred ticks.
write_default_settings "$settings"
sed -i -e "s|^AutoStartGame .*\r\$|AutoStartGame TRUE\r|" -e "s|^AutoSaveTickFrequency .*\r\$|AutoSaveTickFrequency 1\r|" \
    -e "s|^SaveCheckSumSnapShotsInGameTickFrequency .*\r\$|SaveCheckSumSnapShotsInGameTickFrequency 100\r|" "$settings"

"$program" --headless >"$work/first.out" 2>&1 &
first=$!
wait_for_start "$work/first.out"
"$program" --headless >"$work/second.out" 2>&1 &
second=$!
wait_for_start "$work/second.out"
# Both play until each has written its second autosave (the first one due is skipped).
for _ in $(seq 300); do
    [ -f "$user/AutoSave-SinglePlayer/AutoSave-2.save" ] &&
        [ -f "$user/AutoSave-SinglePlayer/AutoSave-2 - copy.save" ] && break
    sleep 0.1
done
kill -TERM "$first" "$second"
wait_for_exit "$first" 10
[ "$exit_code" = "0" ] || fail "first instance ended with $exit_code"
wait_for_exit "$second" 10
[ "$exit_code" = "0" ] || fail "second instance ended with $exit_code"

line='*** duplicate .exe instance detected.'
[ "$(grep -cF "$line" "$work/second.out")" = "1" ] || fail "second instance should log the duplicate line once"
[ "$(grep -cF "$line" "$work/first.out")" = "0" ] || fail "first instance should not log the duplicate line"
grep -q "Core shut down after" "$work/second.out" || fail "second instance did not run"

for file in "AutoSave-SinglePlayer/AutoSave-2.save" "AutoSave-SinglePlayer/AutoSave-2 - copy.save" \
    "Checksum/SnapShot-100-Recording.txt" "Checksum/SnapShot-100-Recording-dup.txt" \
    "Cache/AutoRecord.cache" "Cache/AutoRecord - copy.cache"; do
    [ -f "$user/$file" ] || fail "missing $file: $(cd "$user" && find . -type f | sort | tr '\n' ' ')"
done
records=$(ls "$user/AutoRecord-SinglePlayer")
[ "$(echo "$records" | grep -c ' - copy\.record$')" = "1" ] || fail "the second instance's record: $records"
[ "$(echo "$records" | grep -vc ' - copy\.record$')" = "1" ] || fail "the first instance's record: $records"
