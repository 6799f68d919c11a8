#!/usr/bin/env bash
# check_folder_order.sh <root> <layer> [<folder>...]
# Fails when a file of src/<layer> includes a folder of the same layer listed
# after its own, or lies in a folder the order does not name. The folders are
# given bottom to top: a folder includes only itself and the folders before
# it. The files at the top of the layer sit below every folder and include
# only each other, unless the order places them with "." (the layer's own
# folder): then they rank there, like a folder, so that "." last lets them
# include every folder while no folder includes them. Fwd.h, the forward
# declarations, is the floor wherever "." stands: every file may include it
# and it includes nothing of the layer. A layer whose folder does not exist
# yet passes; a layer with inner folders and no order fails until its order
# is declared.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 <root> <layer> [<folder>...]" >&2
  exit 2
fi
root=$1
layer=$2
shift 2
order="$*"
cd "$root"
if [ ! -d "src/$layer" ]; then
  echo "src/$layer does not exist yet: nothing to check"
  exit 0
fi

status=0
find "src/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 -r awk -v layer="$layer" -v order="$order" '
    # The place of a file of the layer (a path below src/<layer>/) in the
    # order: -1 for Fwd.h, `top` for the other files at the top of the layer,
    # -2 for a folder the order does not name.
    function rank(path, folder) {
      if (path == "Fwd.h")
        return -1
      folder = folder_of(path)
      return folder == "" ? top : (folder in place ? place[folder] : -2)
    }
    function folder_of(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "" }
    function named(path) {
      if (path == "Fwd.h")
        return prefix path
      return folder_of(path) == "" ? "the top of src/" layer : folder_of(path) "/"
    }
    function exists(path) { return (getline line < path) >= 0 ? (close(path) || 1) : 0 }
    BEGIN {
      n = split(order, folders, " ")
      top = -1
      for (i = 1; i <= n; ++i) {
        if (folders[i] == ".")
          top = i - 1
        else
          place[folders[i]] = i - 1
      }
      prefix = "src/" layer "/"
    }
    FNR == 1 {
      self = substr(FILENAME, length(prefix) + 1)
      own = folder_of(self)
      skip = rank(self) == -2
      if (skip) {
        printf "%s: folder '\''%s'\'' is not in the folder order of src/%s (%s)\n", FILENAME, own, layer, n ? order : "none declared"
        bad = 1
      }
    }
    skip { next }
    # Quoted includes of the layer, and bracketed ones that name a file of it.
    match($0, "^[ \t]*#[ \t]*include[ \t]*[\"<]" layer "/[^\">]+[\">]") {
      text = substr($0, RSTART, RLENGTH)
      sub(/^[ \t]*#[ \t]*include[ \t]*/, "", text)
      bracketed = substr(text, 1, 1) == "<"
      inc = substr(text, length(layer) + 3, length(text) - length(layer) - 3)
      if (bracketed && !exists(prefix inc))
        next
      if (rank(inc) == -2 || rank(inc) > rank(self)) {
        printf "%s:%d includes %s/%s (%s is above %s)\n", FILENAME, FNR, layer, inc, named(inc), named(self)
        bad = 1
      }
    }
    END { exit bad }
  ' || status=$?

if [ "$status" -ne 0 ]; then
  echo "FAILED: the folders of src/$layer include only themselves and the folders before them: ${order:-none declared}"
  exit 1
fi
echo "src/$layer folders point one way: ${order:-no inner folders}"
