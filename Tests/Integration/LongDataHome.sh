#!/usr/bin/env bash
# A data home of 300 characters: the per-user files land below it, nothing is asserted, and
# nothing is made under a cut path.
source "$(dirname "$0")/Files.sh"

home="$work/home"
while [ ${#home} -lt 300 ]; do home="$home/abcdefghijklmnopqrstuvwxyz0123456789"; done
home=${home:0:300}
export XDG_DATA_HOME=$home
mkdir -p "$XDG_DATA_HOME"

run_and_stop long 0.5
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
if grep -q "assert!" "$work/long.out"; then fail "the run asserted"; fi
[ -f "$(settings_file)" ] || fail "no settings file below the data home"
[ -f "$XDG_DATA_HOME/Tavrel Games/Calvorin/Mods-Ostrel v1.01/EnabledMods.txt" ] || fail "no mods list below the data home"
made=$(find "$work" -name ostrel.user.setting -o -name EnabledMods.txt -o -name 'Tavrel*' | grep -v "^$XDG_DATA_HOME/" || true)
[ -z "$made" ] || fail "files made elsewhere: $made"
echo "per-user files below a data home of ${#XDG_DATA_HOME} characters"
