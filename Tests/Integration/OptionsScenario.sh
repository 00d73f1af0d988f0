#!/usr/bin/env bash
# Under Xvfb with Mesa's software renderer, a 1024x768 window driven by the scripted keyboard and
# mouse: the options from the main menu, the music volume raised on the sound tab and a new key bound
# on the key-binding tab; then a second start of the program keeps the volume, and in the automatic
# galaxy the new key does what it was bound to, and the escape menu shows the sound tab; last a mod
# enabled on the mods tab changes the game's texts after the engine's restart. The two tabs match
# their pictures in the folder; "--update" after the folder writes them anew.
source "$(dirname "$0")/Common.sh"
pictures=$2

if [ -z "${DISPLAY:-}" ]; then
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "SKIPPED: no display to play on and no Xvfb to make one (scripts/setup installs it)"
        exit 77
    fi
    exec bash "$(dirname "$0")/PrivateDisplay.sh" 1024x768 bash "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1

update=${3:-}
"$program" change "$work/state.txt" "$pictures" $update >"$work/change.out" 2>&1 || fail "the options did not go as scripted"
grep "^PASS\|pixels differ\|options\|tab\|matches" "$work/change.out"
"$program" restart "$work/state.txt" >"$work/restart.out" 2>&1 || fail "the new start did not keep what the options changed"
grep "^PASS\|kept\|key" "$work/restart.out"

# A mod whose string table renames the options screen, enabled and applied on the mods tab.
mod="$XDG_DATA_HOME/Tavrel Games/Calvorin/Mods-Ostrel v1.01/RenamedOptions/String"
mkdir -p "$mod"
sed 's/^\tValue "Options"\r$/\tValue "Modded Options"\r/' "$(dirname "$0")/../../DataSource/String/English.str" >"$mod/English.str"
grep -q '"Modded Options"' "$mod/English.str" || fail "the mod's string table was not made"
"$program" mods >"$work/mods.out" 2>&1 || fail "the mod did not reach the game's data through the mods tab"
grep "^PASS\|mod" "$work/mods.out" | grep -v '^>'
for output in "$work/change.out" "$work/restart.out" "$work/mods.out"; do
    if grep -q '^\[\(Error\|Assert\)\]' "$output"; then fail "a report was raised"; fi
done
