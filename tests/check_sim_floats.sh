#!/usr/bin/env bash
# Fails when a file of the simulation (src/lockstep, src/battle but for its
# sockets) uses float or double without being listed in sim_float_allowlist.txt.
set -euo pipefail
root=${1:-.}
cd "$root"
allow=tests/sim_float_allowlist.txt
bad=0
while IFS= read -r f; do
  grep -qxF "$f" "$allow" 2>/dev/null && continue
  if grep -nE '\b(float|double|long double)\b' "$f" | grep -vE '^\s*[0-9]+:\s*//' ; then
    echo "floating point in simulation file: $f"
    bad=1
  fi
done < <(find src/lockstep src/battle -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | grep -v '^src/battle/net/' | sort)
if [ "$bad" -ne 0 ]; then
  echo "FAILED: list a file in $allow only where the rules name a float"
  exit 1
fi
echo "simulation files free of floating point"
