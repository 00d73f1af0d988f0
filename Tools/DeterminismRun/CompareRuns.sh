#!/bin/bash
# Runs the optimised and the unoptimised build of the determinism runner and compares every line
# the unoptimised one prints: the new game and the game continued from its save. The unoptimised
# build does not play the record back (that replays the run's ticks through the same simulation
# code, and would take two fifths of its time); the optimised one does, and its playback must have
# no mismatches.
#   CompareRuns.sh <optimised runner> <unoptimised runner> [<file>]
# Keeps the optimised runner's lines in <file>, if given, once they played back without mismatches:
# CI's comparison with other compilers and processors (scripts/compare-builds) reads them there
# instead of playing the same games again.
set -euo pipefail
optimised="$1"
unoptimised="$2"
kept="${3:-}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The two runs are independent (each plays in a scratch folder of its own): side by side, the
# comparison takes as long as the unoptimised run alone.
"$optimised" > "$scratch/optimised.txt" &
optimisedRun=$!
unoptimisedStatus=0
"$unoptimised" --without-playback > "$scratch/unoptimised.txt" || unoptimisedStatus=$?
optimisedStatus=0
wait "$optimisedRun" || optimisedStatus=$?
if [ "$optimisedStatus" -ne 0 ] || [ "$unoptimisedStatus" -ne 0 ]; then
    echo "a run failed: optimised exit $optimisedStatus, unoptimised exit $unoptimisedStatus"
    exit 1
fi
if ! grep -q "^mismatches 0$" "$scratch/optimised.txt"; then
    echo "the optimised build's record played back with mismatches"
    exit 1
fi
if [ -n "$kept" ]; then
    cp "$scratch/optimised.txt" "$kept.new"
    mv "$kept.new" "$kept"
fi
grep -v -e "^played " -e "^mismatches " "$scratch/optimised.txt" > "$scratch/compared.txt" || true
if ! grep -q "^continued " "$scratch/compared.txt" || ! grep -q "^continued " "$scratch/unoptimised.txt"; then
    echo "a run printed no continued game"
    exit 1
fi
if ! cmp -s "$scratch/compared.txt" "$scratch/unoptimised.txt"; then
    echo "the builds with and without optimisation part at:"
    diff "$scratch/compared.txt" "$scratch/unoptimised.txt" | head -5
    exit 1
fi
echo "$(grep -c . "$scratch/compared.txt") lines agree"
