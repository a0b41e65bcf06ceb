#!/usr/bin/env bash
# Configures and builds the project in build/ (Ninja, ccache when present).
# Usage: tools/build.sh [build-folder] [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
# Configure every time: a folder gains its CMakeLists.txt without the top file changing.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" --target "$@" -- -j"$(nproc)"
else
  cmake --build "$dir" -- -j"$(nproc)"
fi
