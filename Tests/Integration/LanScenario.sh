#!/usr/bin/env bash
# Two copies of the game on one machine, each under its own Xvfb with Mesa's software renderer and
# its own user folder, driven only by scripted input: one hosts a LAN game from the menu, the other
# finds it in the LAN search and joins it by a double click; both chat, the host changes the game
# options, which the guest's dialog shows, both get ready, the host starts and both play 2,000 ticks
# whose checksums must be equal tick by tick. Both lobbies and the guest's options dialog match their
# pictures in the folder; "--update" after the folder writes them anew. The ports come from this script's process
# id, below the range the system hands out, so that tests running side by side do not meet.
source "$(dirname "$0")/Common.sh"
pictures=$2
update=${3:-}

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: no Xvfb to make the two displays (scripts/setup installs it)"
    exit 77
fi
export LIBGL_ALWAYS_SOFTWARE=1
port=$((10000 + $$ % 20000))

play() {
    local role=$1 other=$2
    mkdir -p "$work/$role/data" "$work/$role/run"
    chmod 700 "$work/$role/run"
    XDG_DATA_HOME="$work/$role/data" XDG_RUNTIME_DIR="$work/$role/run" \
        bash "$(dirname "$0")/PrivateDisplay.sh" 1024x768 "$program" "$role" "$work/$role.sums" "$work/$other.sums" \
        "$pictures" "$port" "$port" $update >"$work/$role.out" 2>&1
}

play host join &
host_pid=$!
# The host first, so that it already hosts when the guest starts its search.
sleep 3
play join host &
join_pid=$!
wait_for_exit "$host_pid" 280
host_code=$exit_code
wait_for_exit "$join_pid" 20
join_code=$exit_code
grep -h "^PASS\|^FAIL\|pixels differ\|found\|joined\|answered\|changed\|sits\|matches\|ran to\|written\|offers\|waiting" \
    "$work/host.out" "$work/join.out"
[ "$host_code" = 0 ] || fail "the host did not go as scripted ($host_code)"
[ "$join_code" = 0 ] || fail "the guest did not go as scripted ($join_code)"
for output in "$work/host.out" "$work/join.out"; do
    if grep -q '^\[\(Error\|Assert\)\]' "$output"; then fail "a report was raised"; fi
done
[ "$(wc -l <"$work/host.sums")" = 2000 ] || fail "the host did not write 2,000 ticks"
cmp -s "$work/host.sums" "$work/join.sums" || fail "the two games' checksums differ: $(diff "$work/host.sums" "$work/join.sums" | head -4)"
echo "the two games' 2,000 ticks have equal checksums"
