#!/usr/bin/env bash
# Sets up, builds and starts VESKAN in a working folder of its own (work/ beside the sources,
# or the folder given as first argument).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
work="${1:-$root/work}"
mkdir -p "$work"
cd "$work"
exec "$root/build/bin/veskan"
