#!/usr/bin/env bash
# Sets up, builds and starts VESKAN in a working folder of its own (work/ beside the sources,
# or the folder given as first argument). A working folder without DATA gets the demo school.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
work="${1:-$root/work}"
mkdir -p "$work"
if [ ! -e "$work/DATA" ]; then
  "$root/build/bin/demo-school" "$work"
fi
cd "$work"
exec "$root/build/bin/veskan"
