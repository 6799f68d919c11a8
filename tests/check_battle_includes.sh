#!/usr/bin/env bash
# Fails when a file of src/battle includes a battle folder listed after its own,
# or an engine drawing header (editor drawing lives in src/tools).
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
  while IFS= read -r inc; do
    echo "$f includes engine/$inc, an engine drawing header"
    bad=1
  done < <(sed -nE 's%^\s*#\s*include\s+"engine/(Gizmos\.h|Renderer\.h|ui/[^"]+)".*%\1%p' "$f")
done < <(find src/battle -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if [ "$bad" -ne 0 ]; then
  echo "FAILED: battle folders include only themselves and the folders before them: ${order[*]};"
  echo "        no engine drawing header (Gizmos.h, Renderer.h, ui/)"
  exit 1
fi
echo "battle includes point one way"
