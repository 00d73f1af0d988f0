#!/usr/bin/env bash
# The header check's two steps (see HeaderCheck.cmake).
#
#   CheckHeaderAlone.sh prefix <prefix.h> <standard header>... -- <compiler> <flags>...
#       Writes <prefix.h> including the standard headers named, precompiles it (<prefix.h>.gch)
#       and lists every file it brings in (<prefix.h>.files, sorted).
#   CheckHeaderAlone.sh check <stamp> <source> <prefix folder> -- <compiler> <flags>...
#       Lists every file <source> brings in (written as <stamp>.d, the depfile), picks the largest
#       precompiled prefix all of whose files are among them, and parses <source> after it. The
#       stamp names the prefix used ("none" if none fits).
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
    stamp=$1 source=$2 prefixes=$3
    shift 4
    "$@" -M -MF "$stamp.d" -MT "$stamp" "$source"
    # One pass over the depfile and the prefixes' lists: the prefix with the most files, all of them
    # among the header's.
    shopt -s nullglob
    lists=("$prefixes"/*.h.files)
    chosen=none
    if [ ${#lists[@]} -gt 0 ]; then
        chosen=$(awk -v depfile="$stamp.d" '
            function settle() {
                if (list != "" && fits && count > best) {
                    best = count
                    chosen = list
                }
            }
            BEGIN {
                while ((getline line <depfile) > 0) {
                    gsub(/\\/, " ", line)
                    n = split(line, parts, " ")
                    for (i = 1; i <= n; i++) {
                        if (parts[i] !~ /:$/) {
                            have[parts[i]] = 1
                        }
                    }
                }
                chosen = "none"
            }
            FNR == 1 {
                settle()
                list = FILENAME
                fits = 1
                count = 0
            }
            {
                count++
                if (!($0 in have)) {
                    fits = 0
                }
            }
            END {
                settle()
                print chosen
            }' "${lists[@]}")
    fi
    if [ "$chosen" = none ]; then
        "$@" -fsyntax-only "$source"
    else
        chosen=${chosen%.files}
        # -Winvalid-pch: a prefix that cannot be loaded is a fault of the check, not a slow parse.
        "$@" -include "$chosen" -Winvalid-pch -fsyntax-only "$source"
    fi
    echo "$(basename "$chosen")" >"$stamp"
    ;;
*)
    echo "CheckHeaderAlone.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
