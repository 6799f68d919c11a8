#!/usr/bin/env bash
# check_layers.sh <root>
# Fails when a layer includes a layer above it. The layers, bottom to top,
# are read from CLIENT_LAYERS in the top CMakeLists.txt; a layer includes
# only itself and the layers before it, and some only a few of those (the
# narrower rows below). The tests of a layer (tests/<layer>) include only
# that layer and the layers before it. src/platform is linked by app/ and its
# own tests only: no other code includes a platform header, and no code but
# src/platform and tests/platform includes SDL2, OpenGL or Dear ImGui. Every
# folder of src/ with sources is a layer of the list.
set -euo pipefail
root=${1:-.}
cd "$root"

layers=$(sed -n '/^[[:space:]]*set(CLIENT_LAYERS\b/,/)/p' CMakeLists.txt | tr '\n' ' ' |
  sed -nE 's/.*set\(CLIENT_LAYERS[[:space:]]+([^)]*)\).*/\1/p' | xargs)
if [ -z "$layers" ]; then
  echo "FAILED: no set(CLIENT_LAYERS ...) in $root/CMakeLists.txt"
  exit 1
fi

# Layers that use fewer than every layer below them (the architecture's
# layer table): the layer, then the layers it may include. A layer without a
# row may include every layer before it.
narrower=(
  "lockstep:"
  "packet:"
  "engine:lockstep"
  "platform:engine"
  "mvc:"
  "services:lockstep engine mvc"
  "net:lockstep packet services"
  "battle:lockstep packet engine mvc services net"
)
rows=$(printf '%s;' "${narrower[@]}")

status=0
find src tests app bench tools -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null | sort -z |
  xargs -0 -r awk -v layers="$layers" -v rows="$rows" '
    function exists(path) { return (getline line < path) >= 0 ? (close(path) || 1) : 0 }
    function first(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "" }
    BEGIN {
      n = split(layers, list, " ")
      for (i = 1; i <= n; ++i) rank[list[i]] = i
      m = split(rows, entries, ";")
      for (i = 1; i <= m; ++i) {
        if (entries[i] == "")
          continue
        split(entries[i], parts, ":")
        narrowed[parts[1]] = parts[2]
        k = split(parts[2], uses, " ")
        for (j = 1; j <= k; ++j) may[parts[1], uses[j]] = 1
      }
    }
    FNR == 1 {
      # What the file is: a layer ("src"), the tests of a layer ("tests"),
      # or other code (app, benchmarks, tools, shared test helpers).
      split(FILENAME, path, "/")
      area = path[1] == "src" || (path[1] == "tests" && path[2] in rank) ? path[1] : "other"
      own = area == "other" ? "" : path[2]
      stray = area == "src" && !(own in rank)
      if (stray) {
        print FILENAME ": src/" own " is no layer of CLIENT_LAYERS (" layers ")"
        bad = 1
      }
      graphics = (path[1] == "src" || path[1] == "tests") && path[2] == "platform"
      platformUser = path[1] == "app" || graphics
    }
    stray { next }
    match($0, /^[ \t]*#[ \t]*include[ \t]*["<][^">]+[">]/) {
      text = substr($0, RSTART, RLENGTH)
      sub(/^[ \t]*#[ \t]*include[ \t]*/, "", text)
      bracketed = substr(text, 1, 1) == "<"
      inc = substr(text, 2, length(text) - 2)
      where = FILENAME ":" FNR " includes " inc
      if (inc ~ /^(SDL2?\/|SDL[A-Za-z0-9_]*\.h$|GL\/|GLES[0-9]*\/|EGL\/|KHR\/|OpenGL\/|epoxy\/|glad\/|imgui)/) {
        if (!graphics) {
          print where ": only src/platform and its tests include SDL2, OpenGL or Dear ImGui"
          bad = 1
        }
        next
      }
      # The layer an include names: the generated messages are packet'\''s.
      layer = inc == "NetPacket.pb.h" ? "packet" : first(inc)
      if (!(layer in rank) || (bracketed && inc != "NetPacket.pb.h" && !exists("src/" inc)))
        next
      if (layer == "platform" && !platformUser) {
        print where ": src/platform is included by app/ and tests/platform only"
        bad = 1
      } else if (area == "other" || layer == own) {
        next
      } else if (rank[layer] > rank[own]) {
        print where ": " layer " is above " own " in CLIENT_LAYERS (" layers ")"
        bad = 1
      } else if (area == "src" && (own in narrowed) && !((own, layer) in may)) {
        print where ": " own (narrowed[own] == "" ? " includes no other layer" : " includes of the other layers only " narrowed[own])
        bad = 1
      }
    }
    END { exit bad }
  ' || status=$?

if [ "$status" -ne 0 ]; then
  echo "FAILED: each layer includes only the layers before it ($layers); platform only from app/ and its tests"
  exit 1
fi
echo "layers include only the layers below them: $layers"
