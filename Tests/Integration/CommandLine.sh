#!/usr/bin/env bash
# The command line: --help lists the options and exits 0; an option the program does not know, or
# two that exclude each other, are reported and end it with exit code 2 before anything starts.
source "$(dirname "$0")/Common.sh"
unset DISPLAY WAYLAND_DISPLAY

"$program" --help >"$work/help.out" 2>&1
exit_code=$?
[ "$exit_code" = "0" ] || fail "--help: exit code $exit_code"
for option in --headless --window --help; do
    grep -q -- "$option" "$work/help.out" || fail "--help does not list $option"
done

# arguments | what the report must name
cases=(
    "--bogus|unknown option '--bogus'"
    "--headless extra|unknown option 'extra'"
    "--headless --window|exclude each other"
)
for entry in "${cases[@]}"; do
    arguments=${entry%%|*}
    report=${entry#*|}
    # shellcheck disable=SC2086
    timeout 10 "$program" $arguments >"$work/usage.out" 2>&1
    exit_code=$?
    [ "$exit_code" = "2" ] || fail "'$arguments': exit code $exit_code, expected 2"
    grep -qF -- "$report" "$work/usage.out" || fail "'$arguments': no report naming \"$report\""
    if grep -q "Core shut down" "$work/usage.out"; then fail "'$arguments': the game started"; fi
done
