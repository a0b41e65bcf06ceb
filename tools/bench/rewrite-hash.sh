#!/bin/sh
# The database after `bench grades` (one line stored, then every results sheet of the demo
# school rewritten) as one hash of its `.dump`: two builds giving the same hash wrote the same
# rows. Usage: tools/bench/rewrite-hash.sh [bench executable]; BENCH_SIZE is honoured.
set -e
bench=${1:-build/bin/bench}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
BENCH_GRADES_COPY="$dir" "$bench" grades >/dev/null 2>&1
sqlite3 "$dir/school.db" .dump | sha256sum | cut -d' ' -f1
