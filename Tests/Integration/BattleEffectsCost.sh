#!/usr/bin/env bash
# Showing a battle does not slow its simulation: the 200-ship battle's ticks cost at most a tenth more
# instructions with every effect presenter installed than without. Callgrind counts the instructions
# of the measured ticks alone (Bench::RunMeasured), a figure that neither the machine's load nor its
# clock moves, so the two runs compare on a shared machine. Skipped (77) without valgrind.
#   BattleEffectsCost.sh <YarvBench>
source "$(dirname "$0")/Common.sh"

command -v valgrind >/dev/null 2>&1 || {
    echo "SKIPPED: valgrind is not installed (scripts/setup installs it)"
    exit 77
}

# Prints the benchmark's instructions a tick: callgrind's total over the ticks that went through
# Bench::RunMeasured.
instructions_per_tick() {
    local name=$1
    CALVORIN_BENCH_CALLGRIND=1 valgrind --tool=callgrind --collect-atstart=no \
        --toggle-collect='Yarv::Bench::RunMeasured(*' --callgrind-out-file="$work/$name.callgrind" \
        "$program" --benchmark_filter="^$name/" --benchmark_format=json >"$work/$name.json" 2>"$work/$name.out" ||
        fail "$name did not run"
    python3 - "$work/$name.json" "$work/$name.callgrind" <<'PYTHON'
import json, re, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
totals = [int(m.group(1)) for m in (re.match(r"totals: *(\d+)", l) for l in open(sys.argv[2])) if m]
ticks = sum(run.get("sampledTicks", 0) for run in runs)
if not totals or ticks <= 0:
    sys.exit("no measured ticks")
print("%.0f" % (totals[0] / ticks))
PYTHON
}

without=$(instructions_per_tick BM_CombatBattleTicks) || fail "no figure without effects"
with=$(instructions_per_tick BM_CombatBattleTicksWithEffects) || fail "no figure with effects"
echo "instructions a tick: $without without effects, $with with them"
python3 -c "import sys; r = $with / $without; print('with effects: %+.1f %%' % ((r - 1) * 100)); sys.exit(r > 1.10)" ||
    fail "showing the battle costs its simulation more than 10 %"
