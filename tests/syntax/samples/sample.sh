#!/bin/sh
# Builds every folder given.
set -e
for dir in "$@"; do
    if [ -d "$dir" ]; then
        make -C "$dir" all 2>/dev/null
    fi
done
echo "done: $# folders"
