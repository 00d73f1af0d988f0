#!/usr/bin/env bash
# A development tree whose string folder holds two links back to itself, and no language file: the
# search for the file enters each folder once, so the program starts in bounded time, runs, and
# ends on SIGTERM. The tree holds an empty entity manifest, as a data set must.
source "$(dirname "$0")/Files.sh"

tree="$work/tree"
mkdir -p "$tree/String/deeper"
ln -s . "$tree/String/a"
ln -s . "$tree/String/b"
ln -s .. "$tree/String/deeper/c"
printf 'TXT\r\nentityNameCount 0\r\n' >"$tree/entity.manifest"
make_settings
set_setting SecondaryPath "\"$tree/\""

run_and_stop loop 0.5
[ "$exit_code" = "0" ] || fail "exit code $exit_code"
grep -q "Development data tree: $tree" "$work/loop.out" || fail "the linked tree was not searched"
grep -q "Failed to find data file 'English.str'" "$work/loop.out" || fail "the missing language file was not reported"
grep -q "Core shut down after" "$work/loop.out" || fail "the program did not shut down"
echo "searched the linked tree and ended on SIGTERM"
