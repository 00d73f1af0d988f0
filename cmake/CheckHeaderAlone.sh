#!/usr/bin/env bash
# The header check's two steps (see HeaderCheck.cmake).
#
#   CheckHeaderAlone.sh prefix <prefix.h> <standard header>... -- <compiler> <flags>...
#       Writes <prefix.h> including the standard headers named, precompiles it (<prefix.h>.gch)
#       and lists every file it brings in (<prefix.h>.files, sorted).
#   CheckHeaderAlone.sh check <stamp> <source> <choice> -- <compiler> <flags>...
#       Parses <source> after the precompiled prefix named in the file <choice> ("none": after
#       none), which ChooseHeaderPrefixes.py wrote, and lists every file <source> brings in (written
#       as <stamp>.d, the depfile). The stamp names the prefix used.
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
check)
    stamp=$1 source=$2 choice=$3
    shift 4
    chosen=$(cat "$choice")
    # One parse, which also lists what the header brings in (<stamp>.d, the depfile).
    if [ "$chosen" = none ]; then
        "$@" -fsyntax-only -MD -MF "$stamp.d" -MT "$stamp" "$source"
    else
        # -Winvalid-pch: a prefix that cannot be loaded is a fault of the check, not a slow parse.
        "$@" -include "$chosen" -Winvalid-pch -fsyntax-only -MD -MF "$stamp.d" -MT "$stamp" "$source"
    fi
    echo "$(basename "$chosen")" >"$stamp"
    ;;
*)
    echo "CheckHeaderAlone.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
