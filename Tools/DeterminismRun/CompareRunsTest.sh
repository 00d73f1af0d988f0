#!/bin/bash
# CompareRuns.sh with stand-in runners: it passes only where the unoptimised runner, asked to leave
# out the playback, prints the optimised runner's new and continued game line for line, and the
# optimised runner's record played back without mismatches.
#   CompareRunsTest.sh <CompareRuns.sh>
set -euo pipefail
compare="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A stand-in runner printing the given lines (one argument each) whatever it is asked; "--" stops it
# from printing the rest when it was asked to leave out the playback.
stand_in() {
    local name="$1"
    shift
    {
        echo '#!/bin/bash'
        echo 'without=0; [ "${1:-}" = --without-playback ] && without=1'
        for line in "$@"; do
            if [ "$line" = -- ]; then
                echo '[ "$without" = 1 ] && exit 0'
            else
                echo "echo '$line'"
            fi
        done
    } >"$scratch/$name"
    chmod +x "$scratch/$name"
}

stand_in optimised "run 0 5" "run 1 7" "continued 0 7" -- "played 0 5" "played 1 7" "mismatches 0"
stand_in mismatched "run 0 5" "run 1 7" "continued 0 7" -- "played 0 5" "played 1 8" "mismatches 1"
stand_in unoptimised "run 0 5" "run 1 7" "continued 0 7" -- "played 0 5" "played 1 7" "mismatches 0"
stand_in differs_in_run "run 0 5" "run 1 6" "continued 0 7" --
stand_in differs_continued "run 0 5" "run 1 7" "continued 0 9" --
stand_in stops_early "run 0 5" "run 1 7" --
stand_in plays_back_anyway "run 0 5" "run 1 7" "continued 0 7" "played 0 5" "played 1 7" "mismatches 0"

failures=0
# expect <pass|fail> <optimised> <unoptimised>
expect() {
    local outcome=pass
    rm -f "$scratch/kept.txt"
    bash "$compare" "$scratch/$2" "$scratch/$3" "$scratch/kept.txt" >/dev/null 2>&1 || outcome=fail
    if [ "$outcome" != "$1" ]; then
        echo "CompareRuns.sh $2 $3: expected $1, got $outcome"
        failures=$((failures + 1))
    fi
}
expect pass optimised unoptimised
expect fail optimised differs_in_run
expect fail optimised differs_continued
expect fail optimised stops_early
expect fail optimised plays_back_anyway
expect fail mismatched unoptimised

# The optimised runner's whole output is kept for the other builds' comparison, playback included.
bash "$compare" "$scratch/optimised" "$scratch/unoptimised" "$scratch/kept.txt" >/dev/null
if [ "$(grep -c '^played ' "$scratch/kept.txt")" -ne 2 ] || ! grep -q '^mismatches 0$' "$scratch/kept.txt"; then
    echo "the kept lines miss the playback"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
