#!/usr/bin/env bash
# A start that finds no game data fails: one report that names where the data was sought, no
# "Core started", exit code 1, whether or not a game would start at once.
source "$(dirname "$0")/Common.sh"
unset DISPLAY WAYLAND_DISPLAY
settings="$XDG_DATA_HOME/Tavrel Games/Calvorin/Setting/ostrel.user.setting"

# A first run with the data writes the settings; then both data roots point where nothing is.
write_default_settings "$settings"
sed -i -e "s|^PrimaryPath .*\r\$|PrimaryPath \"$work/nothing/\"\r|" \
    -e "s|^SecondaryPath .*\r\$|SecondaryPath \"$work/nowhere/NoDataTree/\"\r|" "$settings"

for autoStart in FALSE TRUE; do
    sed -i "s|^AutoStartGame .*\r\$|AutoStartGame $autoStart\r|" "$settings"
    "$program" --headless >"$work/$autoStart.out" 2>&1 &
    pid=$!
    wait_for_exit "$pid" 60
    [ "$exit_code" = "1" ] || fail "auto start $autoStart: exit code $exit_code"
    grep -q "Core started" "$work/$autoStart.out" && fail "auto start $autoStart: said it started"
    [ "$(grep -c '^\[\(Error\|Assert\)\]' "$work/$autoStart.out")" = "1" ] ||
        fail "auto start $autoStart: expected one report"
    grep -q "^\[Error\] The game's data was not found: no 'entity.manifest' in .*'$work/nothing/Ostrel'.*not at '$work/nowhere/NoDataTree'" \
        "$work/$autoStart.out" || fail "auto start $autoStart: the report does not say where it looked"
done
