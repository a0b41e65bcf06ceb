#!/usr/bin/env bash
# Builds the libFuzzer targets of the office readers with clang (kept out of the normal build).
# Usage: tests/office/fuzz/build.sh [output-folder]   (default: build-office-fuzz)
# Seeds: tests/office/fixtures (spreadsheets); `make_seeds <folder>` writes Paradox tables and
# photos. Run one: build-office-fuzz/fuzz_xlsx -max_total_time=180 corpus/ seeds/
# The Paradox target reads in a child process: a report from the child (pxlib's
# double free) is contained by design; only the target's own exit status counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
out="${1:-$root/build-office-fuzz}"
mkdir -p "$out"
cxx="${CXX_FUZZ:-clang++-14}"
flags=(-std=c++20 -g -O1 -fPIC -fno-sanitize-recover=undefined
       -I"$root" $(pkg-config --cflags Qt6Core Qt6Gui xlsxwriter pxlib libarchive))
sanitizers=address,undefined
libs=($(pkg-config --libs Qt6Core Qt6Gui pxlib libarchive) -ljpeg)
office="$root/platform/office"
readers=("$office/Cell.cpp" "$office/Error.cpp" "$office/FileData.cpp" "$office/Sheet.cpp"
         "$office/Workbook.cpp" "$office/Isolated.cpp" "$office/XlsxReader.cpp" "$office/XlsReader.cpp" "$office/Zip.cpp"
         "$office/Paradox.cpp" "$office/GuidanceTable.cpp" "$office/Photo.cpp")

# The readers once, as objects shared by the targets.
objects=()
for src in "${readers[@]}"; do
  obj="$out/$(basename "${src%.cpp}").o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then
    "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link,$sanitizers -c "$src" -o "$obj"
  fi
  objects+=("$obj")
done
for target in fuzz_xlsx fuzz_xlsx_parts fuzz_xls fuzz_photo fuzz_paradox; do
  "$cxx" "${flags[@]}" -fsanitize=fuzzer,$sanitizers "$root/tests/office/fuzz/$target.cpp" "${objects[@]}" "${libs[@]}" \
    -o "$out/$target"
done
# A small tool that writes seed Paradox tables and photos.
"$cxx" "${flags[@]}" -fsanitize=$sanitizers "$root/tests/office/fuzz/make_seeds.cpp" "${objects[@]}" \
  "${libs[@]}" -o "$out/make_seeds"
echo "fuzz targets in $out"
