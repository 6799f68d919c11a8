#!/usr/bin/env bash
# Installs the build dependencies, then builds and runs every test:
# the default build (gcc, optimised, with the window layers), the sanitizer
# build (ASan + UBSan), the determinism tests again from the clang build, and
# the application tests of the build without the window layers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh

for preset in default asan clang headless; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

ctest --preset default -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"
ctest --preset clang -j "$jobs" -L determinism
ctest --preset headless -j "$jobs" -L app
