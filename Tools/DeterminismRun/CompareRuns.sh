#!/bin/bash
# Runs the optimised and the unoptimised build of the determinism runner and compares every line.
set -euo pipefail
optimised="$1"
unoptimised="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$optimised" > "$scratch/optimised.txt"
"$unoptimised" > "$scratch/unoptimised.txt"
if ! grep -q "^mismatches 0$" "$scratch/optimised.txt"; then
    echo "the optimised build's record played back with mismatches"
    exit 1
fi
if ! cmp -s "$scratch/optimised.txt" "$scratch/unoptimised.txt"; then
    echo "the builds with and without optimisation part at:"
    diff "$scratch/optimised.txt" "$scratch/unoptimised.txt" | head -5
    exit 1
fi
echo "$(grep -c . "$scratch/optimised.txt") lines agree"
