#!/usr/bin/env bash
# Installs the build dependencies, builds the client and runs its main job:
# a battle from the shipped content, in a window where a display exists and
# headless elsewhere (options after the script's name go to `client battle`,
# e.g. --seed 7 --max-time 120).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/default/app/client battle --window "$@"
fi
exec build/default/app/client battle --headless "$@"
