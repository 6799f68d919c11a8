#!/usr/bin/env bash
# Installs the build dependencies, then builds and runs every test:
# the default build (gcc, optimised, with the window layers), the sanitizer
# build (ASan + UBSan), the determinism tests again from the clang build, and
# the application tests of the build without the window layers.
#
# Every build keeps line tables only (-g1): enough for a sanitizer's or a
# failed assert's stack trace, at a quarter of the disk and link time of full
# debug information. With CLIENT_TEST_PRUNE=1 (CI sets it) each build tree is
# removed once its tests have passed, so the disk holds one build at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh

run_preset() {
  local preset=$1
  shift
  cmake --preset "$preset" -DCLIENT_DEBUG_INFO=-g1 >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" "$@"
  if [[ "${CLIENT_TEST_PRUNE:-0}" == 1 ]]; then
    rm -rf "build/$preset"
  fi
}

run_preset default
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_preset asan
run_preset clang -L determinism
run_preset headless -L app
