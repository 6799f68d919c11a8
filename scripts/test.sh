#!/usr/bin/env bash
# Installs the build dependencies, then builds and runs every test:
# the default build (gcc, optimised), the sanitizer build (ASan + UBSan) and
# the determinism tests again from the clang build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh

for preset in default asan clang; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

ctest --preset default -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"
ctest --preset clang -j "$jobs" -L determinism
