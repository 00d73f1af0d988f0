#!/usr/bin/env bash
# scripts/test prints each step's own processor time. The sanitizer build runs in the background
# from the start; here it ends during the tests, yet its processor seconds are counted in its own
# step and not in the tests', and the steps add up to the total. A failed sanitizer build fails the
# run. Every program the script calls is a stand-in that spends a known amount of processor time.
#   CIStepTimes.sh <scripts/test>
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    cat "$work/out.txt"
    exit 1
}

mkdir -p "$work/root/scripts" "$work/root/Tests" "$work/bin"
cp "$script" "$work/root/scripts/test"
touch "$work/root/Tests/TestCosts.txt"

# Spends the seconds of processor time given.
cat >"$work/bin/spend" <<'EOF'
#!/usr/bin/env bash
exec python3 -c '
import sys, time
end = time.process_time() + float(sys.argv[1])
while time.process_time() < end:
    pass
' "$1"
EOF
# The sanitizer build waits for the tests to begin and marks its end; the tests wait for that mark,
# so that it ends during them.
cat >"$work/root/scripts/build" <<'EOF'
#!/usr/bin/env bash
mkdir -p "$BUILD_DIR/Tools/Fuzz"
case "$BUILD_DIR" in
*fuzz*)
    while [ ! -e "$MARKS/tests-begun" ]; do sleep 0.5; done
    spend 4
    touch "$MARKS/sanitizer-built"
    exit "${SANITIZER_STATUS:-0}"
    ;;
*) ;;
esac
EOF
cat >"$work/bin/ctest" <<'EOF'
#!/usr/bin/env bash
case "$*" in
*--test-dir*) ;;
*)
    touch "$MARKS/tests-begun"
    while [ ! -e "$MARKS/sanitizer-built" ]; do sleep 0.5; done
    sleep 1
    ;;
esac
EOF
for stand_in in root/scripts/setup root/scripts/compare-builds bin/cmake bin/clang-format; do
    printf '#!/usr/bin/env bash\n' >"$work/$stand_in"
done
chmod +x "$work/root/scripts/"* "$work/bin/"*

# The processor seconds the step's line gives.
step_seconds() {
    sed -n "s/^$1 took [0-9]* s (\([0-9]*\) processor seconds)$/\1/p" "$work/out.txt"
}

run() {
    rm -rf "$work/marks" "$work/root/build-test" "$work/root/build-fuzz"
    mkdir -p "$work/marks"
    (cd "$work/root" && MARKS="$work/marks" PATH="$work/bin:$PATH" JOBS=1 bash scripts/test >"$work/out.txt" 2>&1)
}

run || fail "the run failed"
sanitizer=$(step_seconds "Sanitizer build (clang), beyond the tests")
tests=$(step_seconds Tests)
[ -n "$sanitizer" ] && [ -n "$tests" ] || fail "a step's time is missing"
[ "$sanitizer" -ge 3 ] || fail "the sanitizer build's 4 processor seconds are not in its step ($sanitizer)"
[ "$tests" -le 2 ] || fail "the tests' step counts the sanitizer build's time ($tests)"
sum=$(grep -v "^All of it took" "$work/out.txt" |
    sed -n 's/^.* took [0-9]* s (\([0-9]*\) processor seconds)$/\1/p' | awk '{ sum += $1 } END { print sum }')
total=$(sed -n 's/^All of it took [0-9]* s (\([0-9]*\) processor seconds)$/\1/p' "$work/out.txt")
[ "$sum" = "$total" ] || fail "the steps add up to $sum processor seconds, the total says $total"
[ "$total" -ge 4 ] || fail "the total lacks the sanitizer build ($total)"

SANITIZER_STATUS=1 run && fail "a failed sanitizer build passed"
grep -q "^Sanitizer build (clang): failed$" "$work/out.txt" || fail "the failed sanitizer build is not reported"
echo "PASS"
