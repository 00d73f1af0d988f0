#!/usr/bin/env bash
# Fast math would change the math check's golden hashes: flags that ask for it, wherever they are
# given, make the configuration fail with a message that names them.
set -u
source_dir=$1
cmake_command=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cache entry | the flag the message must name
cases=(
    "CMAKE_CXX_FLAGS=-ffast-math|-ffast-math"
    "CMAKE_CXX_FLAGS_RELEASE=-O2 -Ofast|-Ofast"
    "CMAKE_EXE_LINKER_FLAGS=-funsafe-math-optimizations|-funsafe-math-optimizations"
)
status=0
for entry in "${cases[@]}"; do
    setting=${entry%%|*}
    flag=${entry#*|}
    rm -rf "$work/build"
    if "$cmake_command" -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-D$setting" \
        -DYARV_BUILD_TESTS=OFF -DYARV_BUILD_BENCH=OFF >"$work/configure.out" 2>&1; then
        echo "FAIL: '$setting' was accepted"
        status=1
    elif ! grep -q -- "holds $flag" "$work/configure.out"; then
        echo "FAIL: '$setting' failed without naming $flag:"
        cat "$work/configure.out"
        status=1
    fi
done
exit $status
