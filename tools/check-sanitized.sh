#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs every test there. Any finding, a leak included, ends the process
# that made it, so its test fails. Extra arguments go to ctest (-R name narrows).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
dir=build-sanitize
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_SANITIZE=ON >/dev/null
cmake --build "$dir" -- -j"$(nproc)"

supp="$PWD/tools/sanitizers.supp"
# intercept_tls_get_addr=0: the leak checker misreads the thread-local blocks of a plugin loaded
# at run time (the JPEG reader) on this glibc and crashes at exit; static TLS is still scanned.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$dir"
# Twice as many tests as cores: several wait on locks held by another process.
ctest --output-on-failure -j"$(( $(nproc) * 2 ))" "$@"
