#!/usr/bin/env bash
# A data home that may not be written: one report, naming the folder and the system's reason
# (permission denied, not a missing folder), however often the program tries a per-user folder
# afterwards; the program runs on the defaults. Root writes anywhere, so root runs the program as
# the unprivileged user "nobody".
source "$(dirname "$0")/Files.sh"

mkdir -p "$XDG_DATA_HOME"
chmod 755 "$work" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 555 "$XDG_DATA_HOME"
as_user=()
if [ "$(id -u)" = "0" ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown 65534 "$XDG_RUNTIME_DIR" "$TMPDIR"
    # The unprivileged user must reach the program and its data.
    if ! "${as_user[@]}" test -x "$program"; then
        echo "the program cannot be run by an unprivileged user from $program: skipped"
        exit 77
    fi
fi
mkdir -p "$work/cwd"
chmod 777 "$work/cwd"
(cd "$work/cwd" && exec "${as_user[@]}" "$program") >"$work/unwritable.out" 2>&1 &
pid=$!
wait_for_start "$work/unwritable.out"
sleep 1
kill -TERM "$pid" 2>/dev/null
wait_for_exit "$pid" 10
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
grep -q "Core started" "$work/unwritable.out" || fail "the program did not run"
boxes=$(count_boxes "$work/unwritable.out")
[ "$boxes" = "1" ] || fail "expected one report, saw $boxes"
grep -q "^\[Error\] The per-user folder cannot be made: '$XDG_DATA_HOME/Tavrel Games.*' (Permission denied)" \
    "$work/unwritable.out" || fail "the report does not give the system's reason"
lines=$(grep -c "per-user folder" "$work/unwritable.out")
[ "$lines" = "2" ] || fail "the failure was told $lines times (its report is one log line and one box)"
[ -z "$(ls -A "$XDG_DATA_HOME")" ] || fail "files were made in the data home"
echo "one report, with its reason, for a data home that may not be written"
