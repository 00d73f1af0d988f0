#!/usr/bin/env bash
# The header check's prefixes (see HeaderCheck.cmake).
#
#   CheckHeaderAlone.sh prefix <prefix.h> <standard header>... -- <compiler> <flags>...
#       Writes <prefix.h> including the standard headers named, precompiles it (<prefix.h>.gch)
#       and lists every file it brings in (<prefix.h>.files, sorted).
#
# Each header is then parsed by the compiler alone, with the options ChooseHeaderPrefixes.py wrote
# for it (the prefix to load, or none) as a response file.
#
# A prefix brings in nothing that the header does not bring in by itself: a standard header that the
# header neither includes nor reaches through its own includes is never in the prefix it is checked
# after, so a missing include still fails the check. Parsing the standard library is most of the cost
# of a header alone; a prefix is loaded instead of parsed again.
set -euo pipefail
export LC_ALL=C

# The files of a depfile, one a line, sorted, without the target.
depfile_files() {
    tr ' \\' '\n\n' <"$1" | sed -e '/^$/d' -e '/:$/d' | sort -u
}

mode=$1
shift
case "$mode" in
prefix)
    prefix=$1
    shift
    headers=()
    while [ "$1" != "--" ]; do
        headers+=("$1")
        shift
    done
    shift
    for header in "${headers[@]}"; do
        echo "#include <$header>"
    done >"$prefix.new"
    # Rewritten only when its text changes.
    if cmp -s "$prefix.new" "$prefix"; then
        rm -f "$prefix.new"
    else
        mv "$prefix.new" "$prefix"
    fi
    "$@" -M -MF "$prefix.d" -MT "$prefix.gch" -x c++-header "$prefix"
    depfile_files "$prefix.d" | grep -v -x -F "$prefix" >"$prefix.files.new" || true
    "$@" -x c++-header "$prefix" -o "$prefix.gch"
    mv "$prefix.files.new" "$prefix.files"
    ;;
*)
    echo "CheckHeaderAlone.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
