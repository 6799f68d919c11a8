#!/usr/bin/env bash
# Fails when a file of src/battle includes a battle folder listed after its own.
# The folders, bottom to top; a folder may include itself and those before it.
set -euo pipefail
root=${1:-.}
cd "$root"
order=(view detail core model net modes loop)
rank() {
  local i
  for i in "${!order[@]}"; do
    [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}
bad=0
while IFS= read -r f; do
  rel=${f#src/battle/}
  own=${rel%%/*}
  [ "$own" = "$rel" ] && continue   # files at the top of the target (Fwd.h)
  r_own=$(rank "$own")
  if [ "$r_own" -lt 0 ]; then
    echo "$f: folder '$own' is not in the battle folder order"
    bad=1
    continue
  fi
  while IFS= read -r inc; do
    folder=${inc%%/*}
    r_inc=$(rank "$folder")
    if [ "$r_inc" -gt "$r_own" ] || [ "$r_inc" -lt 0 ]; then
      echo "$f includes battle/$inc ($folder/ is above $own/)"
      bad=1
    fi
  done < <(sed -nE 's|^\s*#\s*include\s+"battle/([^"]+)".*|\1|p' "$f")
done < <(find src/battle -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if [ "$bad" -ne 0 ]; then
  echo "FAILED: battle folders include only themselves and the folders before them: ${order[*]}"
  exit 1
fi
echo "battle includes point one way"
