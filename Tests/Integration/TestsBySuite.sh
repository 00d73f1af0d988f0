#!/usr/bin/env bash
# The tests registered one suite to a process (cmake/TestsBySuite.cmake) run every test of the
# executable once: a suite's shared process leaves out exactly its lone tests, each lone test has a
# process of its own under its full name, names in the lone list that the executable lacks are passed
# over, and an executable that cannot list its tests fails the registration.
#   TestsBySuite.sh <cmake> <TestsBySuite.cmake>
set -u
cmake=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    [ -f "$work/tests.cmake" ] && cat "$work/tests.cmake"
    exit 1
}

# A stand-in for the test executable: the listing of a real one, a parameterised suite among them.
cat >"$work/tests" <<'EOF'
#!/usr/bin/env bash
[ "$1" = --gtest_list_tests ] || exit 2
[ -n "${FAIL_LISTING:-}" ] && { echo "broken"; exit 1; }
cat <<'LISTING'
AlphaTest.
  One
  Two
  Three
BetaTest.
  Long
TextAndBinary/GammaTest.
  Case/0  # GetParam() = 0
  Case/1  # GetParam() = 1
LISTING
EOF
chmod +x "$work/tests"
cat >"$work/lone.txt" <<'EOF'
BetaTest.Long 1 30
AlphaTest.Two 1 9
GoneTest.Removed 1 50
Program.SomeScenario 1 20
EOF
cat >"$work/register.cmake" <<EOF
include("$script")
yarv_add_tests_by_suite(EXECUTABLE "$work/tests" LONE_LIST "$work/lone.txt" OUTPUT "$work/tests.cmake"
    WORKING_DIRECTORY "$work" ENVIRONMENT CALVORIN_TEST=1)
EOF
"$cmake" -P "$work/register.cmake" >"$work/register.out" 2>&1 || fail "the registration failed: $(cat "$work/register.out")"

# Each registered test as "name filter", in order.
registered=$(sed -n 's/^add_test(\[==\[\([^]]*\)\]==\] \[==\[[^]]*\]==\] \[==\[--gtest_filter=\([^]]*\)\]==\])$/\1 \2/p' \
    "$work/tests.cmake")
expected="AlphaTest.Two AlphaTest.Two
AlphaTest AlphaTest.*-AlphaTest.Two
BetaTest.Long BetaTest.Long
TextAndBinary/GammaTest TextAndBinary/GammaTest.*"
[ "$registered" = "$expected" ] || fail "registered:
$registered
expected:
$expected"
[ "$(grep -c '^set_tests_properties(' "$work/tests.cmake")" = 4 ] || fail "not every test has its properties"
grep -q 'ENVIRONMENT \[==\[CALVORIN_TEST=1\]==\]' "$work/tests.cmake" || fail "the environment is not set"
echo "every test registered once"

rm -f "$work/tests.cmake"
FAIL_LISTING=1 "$cmake" -P "$work/register.cmake" >"$work/register.out" 2>&1 &&
    fail "an executable that cannot list its tests was registered"
[ -f "$work/tests.cmake" ] && fail "a failed listing left a tests file"
echo "a failed listing fails the registration"
