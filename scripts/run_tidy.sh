#!/bin/sh
# Runs clang-tidy (the checks of .clang-tidy) over the project's own sources in a built
# build folder, JOBS files at a time, and fails when any file has a finding. Generated
# files (Qt's moc output) and system headers are left out.
# A file that passed is tidied again only when its object file was rebuilt since (which
# happens whenever it or a header it includes changed) or when the checks changed.
# Usage: run_tidy.sh BUILD_DIR JOBS
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
self="$root/scripts/run_tidy.sh"

# Tidies one file (run by xargs below, with the settings in the environment). Its output
# is printed whole, so that files tidied side by side do not mix their findings.
if [ "$1" = "--one" ]; then
    file=$2
    stamp="$TIDY_STAMPS/${file#"$root"/}.ok"
    log="$stamp.log"
    mkdir -p "$(dirname "$stamp")"
    rm -f "$stamp"
    # The build's flags are GCC's; clang does not know some of its warning options.
    if "$TIDY" -quiet -p "$TIDY_BUILD" --header-filter="$TIDY_HEADERS" \
            --extra-arg=-Wno-unknown-warning-option "$file" >"$log" 2>&1; then
        touch "$stamp"
        rm -f "$log"
        exit 0
    fi
    grep -v -E '^[0-9]+ (warning|error)s? (and [0-9]+ errors? )?generated\.$' "$log" || true
    exit 1
fi

build=$(cd "$1" && pwd)
jobs=$2
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
    echo "run_tidy: clang-tidy is not installed" >&2
    exit 1
fi
stamps="$build/tidy"
tab=$(printf '\t')

# One "SOURCE<tab>OBJECT" line per source file of the project in compile_commands.json (a
# file compiled into several programs is tidied once).
Sources() {
    awk -v root="$root/" -v build="$build/" '
        /^  "command": / { object = $0; sub(/.* -o /, "", object); sub(/ .*/, "", object) }
        /^  "file": / {
            file = $0; sub(/^  "file": "/, "", file); sub(/",?$/, "", file)
            if (index(file, root) == 1 && substr(file, length(root) + 1) ~ /^(src|tests|bench|fuzz)\//)
                print file "\t" build object
        }' "$build/compile_commands.json" | sort -u -t "$tab" -k1,1
}

# The files without a stamp or with one older than their object file or the checks.
Stale() {
    while IFS=$tab read -r file object; do
        stamp="$stamps/${file#"$root"/}.ok"
        if [ ! -e "$stamp" ] || [ "$object" -nt "$stamp" ] || [ "$root/.clang-tidy" -nt "$stamp" ] ||
               [ "$self" -nt "$stamp" ]; then
            echo "$file"
        fi
    done
}

stale=$(Sources | Stale)
if [ -z "$stale" ]; then
    echo "clang-tidy: no file changed since its last clean run"
    exit 0
fi
echo "clang-tidy: $(printf '%s\n' "$stale" | wc -l) source files to check, $jobs at a time"
TIDY=$tidy TIDY_BUILD=$build TIDY_STAMPS=$stamps \
TIDY_HEADERS="^$(printf '%s' "$root" | sed 's/[].[^$*+?(){}|\\]/\\&/g')/(src|tests|bench|fuzz)/"
export TIDY TIDY_BUILD TIDY_STAMPS TIDY_HEADERS
if ! printf '%s\n' "$stale" | tr '\n' '\0' | xargs -0 -P "$jobs" -n 1 sh "$self" --one; then
    echo "clang-tidy: findings above (the checks are in .clang-tidy)" >&2
    exit 1
fi
