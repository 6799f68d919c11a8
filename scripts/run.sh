#!/usr/bin/env bash
# Installs the build dependencies, builds the client and runs its main job:
# a headless battle from the shipped content (options after the script's name
# go to `client battle`, e.g. --seed 7 --max-time 120).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/default/app/client battle --headless "$@"
