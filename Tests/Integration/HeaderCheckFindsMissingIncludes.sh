#!/usr/bin/env bash
# The header check parses each header after a precompiled prefix of standard headers, and still
# fails a header that lacks an include of the standard library or of ours, even where a prefix
# holding what it lacks exists.
#   HeaderCheckFindsMissingIncludes.sh <cmake/CheckHeaderAlone.sh> <python> <cmake/ChooseHeaderPrefixes.py>
#       <compiler> <flags...>
set -u
script=$1 python=$2 chooser=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
compiler=("$@" -I"$work")
mkdir -p "$work/Prefix"
bash "$script" prefix "$work/Prefix/prefix_0.h" memory -- "${compiler[@]}" || fail "the memory prefix was not built"
bash "$script" prefix "$work/Prefix/prefix_1.h" memory vector -- "${compiler[@]}" ||
    fail "the memory and vector prefix was not built"

cat >"$work/Ours.h" <<'EOF'
#pragma once
struct Ours
{
    int value = 0;
};
EOF
# Complete: its own includes bring in all it uses.
cat >"$work/Complete.h" <<'EOF'
#pragma once
#include "Ours.h"
#include <memory>
#include <vector>
struct Complete
{
    std::vector<Ours> list;
    std::unique_ptr<Ours> one;
};
EOF
# Reaches <vector> through an include of its own: a header alone compiles that, as before.
cat >"$work/Reaching.h" <<'EOF'
#pragma once
#include "Complete.h"
struct Reaching
{
    std::vector<int> more;
};
EOF
cat >"$work/LacksVector.h" <<'EOF'
#pragma once
#include <memory>
struct LacksVector
{
    std::unique_ptr<int> one;
    std::vector<int> list;
};
EOF
cat >"$work/LacksOurs.h" <<'EOF'
#pragma once
#include <memory>
#include <vector>
struct LacksOurs
{
    std::vector<int> list;
    Ours ours;
};
EOF

# Names <vector> only in comments: the choice reads include lines, and these are none.
cat >"$work/CommentedVector.h" <<'EOF'
#pragma once
#include <memory>
// #include <vector>
/*
#include <vector>
*/
struct CommentedVector
{
    std::unique_ptr<int> one;
    std::vector<int> list;
};
EOF

# Every header's prefix, chosen in one pass over their include lines.
printf '%s\n' Ours.h Complete.h Reaching.h LacksVector.h LacksOurs.h CommentedVector.h >"$work/Headers.txt"
"$python" "$chooser" "$work" "$work/Headers.txt" "$work/Prefix" "$work/Choice" -- "${compiler[@]}" ||
    fail "the prefixes were not chosen"

# check <header> <expected prefix or "fails"> <for a failure: a word the compiler must name>
# Parses the header as HeaderCheck.cmake does: the compiler alone, with the chosen options as a
# response file.
check() {
    local header=$1 expected=$2 culprit=${3:-}
    local choice="$work/Choice/$header.prefix" chosen=none
    echo "#include \"$header\"" >"$work/$header.cpp"
    if grep -q -- "-include" "$choice"; then
        chosen=$(sed -n 's|^-include .*/\([^/ ]*\) -Winvalid-pch$|\1|p' "$choice")
    fi
    if "${compiler[@]}" "@$choice" -fsyntax-only -MD -MF "$work/$header.d" -MT "$header.d" "$work/$header.cpp" \
        >"$work/$header.out" 2>&1; then
        [ "$expected" != fails ] || fail "$header passed the check after $chosen"
        [ "$chosen" = "$expected" ] || fail "$header was checked after $chosen, not $expected"
        grep -q "$header" "$work/$header.d" || fail "$header's check did not list the files it brought in"
    else
        [ "$expected" = fails ] || fail "$header failed the check: $(cat "$work/$header.out")"
        grep -q "$culprit" "$work/$header.out" || fail "$header failed without naming $culprit: $(cat "$work/$header.out")"
    fi
}
check Ours.h none
check Complete.h prefix_1.h
check Reaching.h prefix_1.h
# The memory and vector prefix exists, but <vector> is none of this header's: it is parsed after the
# memory prefix alone, and std::vector is unknown.
check LacksVector.h fails vector
check LacksOurs.h fails Ours
check CommentedVector.h fails vector
echo "every header was checked after the prefix it fits, and the three that lack an include failed"
