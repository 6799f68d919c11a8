#!/usr/bin/env bash
# check_folder_order.sh <root> <layer> [<folder>...]
# Fails when a file of src/<layer> includes a folder of the same layer listed
# after its own, or lies in a folder the order does not name. The folders are
# given bottom to top: a folder includes only itself and the folders before
# it. The files at the top of the layer (Fwd.h) sit below every folder and
# include only each other. A layer whose folder does not exist yet passes; a
# layer with inner folders and no order fails until its order is declared.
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
    # The place of a folder in the order: -1 for the top of the layer, -2
    # for a folder the order does not name.
    function rank(folder) { return folder == "" ? -1 : (folder in place ? place[folder] : -2) }
    function folder_of(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "" }
    function named(folder) { return folder == "" ? "the top of src/" layer : folder "/" }
    function exists(path) { return (getline line < path) >= 0 ? (close(path) || 1) : 0 }
    BEGIN {
      n = split(order, folders, " ")
      for (i = 1; i <= n; ++i) place[folders[i]] = i - 1
      prefix = "src/" layer "/"
    }
    FNR == 1 {
      own = folder_of(substr(FILENAME, length(prefix) + 1))
      skip = rank(own) == -2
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
      folder = folder_of(inc)
      if (rank(folder) == -2 || rank(folder) > rank(own)) {
        printf "%s:%d includes %s/%s (%s is above %s)\n", FILENAME, FNR, layer, inc, named(folder), named(own)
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
