#!/usr/bin/env bash
# Fails when a file of the simulation (src/lockstep, src/battle but for its
# sockets) uses float or double without saying why. A file that the rules allow
# a float (a number made from a table or configuration value, a view value, the
# scores of a result) carries one line near its top:
#   // sim-float: <the reason>
set -euo pipefail
root=${1:-.}
cd "$root"
bad=0
while IFS= read -r f; do
  grep -qE '^// sim-float: [^ ]' "$f" && continue
  if grep -nE '\b(float|double|long double)\b' "$f" | grep -vE '^\s*[0-9]+:\s*//' ; then
    echo "floating point in simulation file: $f"
    bad=1
  fi
done < <(find src/lockstep src/battle -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | grep -v '^src/battle/net/' | sort)
if [ "$bad" -ne 0 ]; then
  echo "FAILED: mark a file with '// sim-float: <reason>' only where the rules name a float"
  exit 1
fi
echo "simulation files free of floating point"
