#!/usr/bin/env bash
# check_battle_includes.sh <root>
# Fails when a file of src/battle includes an engine header outside the
# battle's allow-list. The battle reads scene objects (the grid and the map
# are scene objects) but never draws: of the engine it may include the maths
# types, scene objects with their transforms, components and handles,
# routines, ray casts and JSON text, and in the sources of detail/ (the
# engine adapter) the runtime, scene loading and the log (the battle session
# holds a map load's lines back to name its fault); never a drawing, UI, effect,
# audio, input or camera header. The order of the battle's own folders is
# check_folder_order.sh's, the order of the layers check_layers.sh's.
set -euo pipefail
root=${1:-.}
cd "$root"

# Headers below src/engine, for every folder of the battle.
allowed=(
  Fwd.h
  Vector2.h Vector3.h Quaternion.h Matrix4x4.h
  Object.h GameObject.h Transform.h Component.h ComponentRegistry.h Handle.h
  Routine.h
  physics/RayCaster.h physics/RaycastHit.h physics/PhysicsMath.h
  JsonText.h
)
# Headers that only the sources of the engine adapter (battle/detail/*.cpp)
# may include: they pull in the whole runtime, its renderer and devices.
adapter=(Runtime.h SceneManager.h Log.h)

status=0
find src/battle -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 -r awk -v allowed="${allowed[*]}" -v adapter="${adapter[*]}" '
    function exists(path) { return (getline line < path) >= 0 ? (close(path) || 1) : 0 }
    BEGIN {
      n = split(allowed, list, " ")
      for (i = 1; i <= n; ++i) ok[list[i]] = 1
      n = split(adapter, list, " ")
      for (i = 1; i <= n; ++i) ok_adapter[list[i]] = 1
    }
    # Quoted engine includes, and bracketed ones that name a file of it.
    match($0, /^[ \t]*#[ \t]*include[ \t]*["<]engine\/[^">]+[">]/) {
      text = substr($0, RSTART, RLENGTH)
      sub(/^[ \t]*#[ \t]*include[ \t]*/, "", text)
      inc = substr(text, 9, length(text) - 9)
      if (substr(text, 1, 1) == "<" && !exists("src/engine/" inc))
        next
      if (inc in ok || (inc in ok_adapter && index(FILENAME, "src/battle/detail/") == 1 && FILENAME ~ /\.cpp$/))
        next
      if (inc in ok_adapter)
        printf "%s:%d includes engine/%s, which only the sources of the engine adapter (battle/detail/*.cpp) may include\n", FILENAME, FNR, inc
      else
        printf "%s:%d includes engine/%s, which is not on the battle'\''s engine allow-list\n", FILENAME, FNR, inc
      bad = 1
    }
    END { exit bad }
  ' || status=$?

if [ "$status" -ne 0 ]; then
  echo "FAILED: src/battle includes of the engine only: ${allowed[*]}; in battle/detail/*.cpp also: ${adapter[*]}"
  exit 1
fi
echo "src/battle includes only allowed engine headers"
