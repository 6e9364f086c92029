#!/bin/sh
# Runs every fuzz target of a fuzz build folder for the given seconds, one after another.
# Each grows a working corpus of its own under the build folder from the seeds of
# fuzz/corpus/NAME; a crash leaves its input as build/fuzz/findings/NAME/crash-* and
# fails the run. Usage: run_fuzz.sh BUILD_DIR SECONDS [NAME...]
set -e
build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
    set -- $(cd "$root/fuzz" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
fi
failed=""
for name in "$@"; do
    work="$build/corpus/$name"
    findings="$build/findings/$name"
    mkdir -p "$work" "$findings"
    echo "== $name: $seconds s"
    if ! "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
            -max_len=65536 -timeout=25 -rss_limit_mb=2048 -artifact_prefix="$findings/" \
            "$work" "$root/fuzz/corpus/$name" 2>"$build/$name.log"; then
        tail -40 "$build/$name.log"
        failed="$failed $name"
    else
        grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$build/$name.log" | tail -2 || true
    fi
done
if [ -n "$failed" ]; then
    echo "fuzz findings in:$failed (inputs in $build/findings/)"
    exit 1
fi
