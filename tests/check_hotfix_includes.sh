#!/usr/bin/env bash
# Fails when a file outside src/hotfix and tests/hotfix includes Lua, or
# includes the hot-fix host's internals (hotfix/detail/): the interpreter
# stays behind services' InterpreterDomain and the host's public headers.
set -euo pipefail
root=${1:-.}
cd "$root"
bad=0
while IFS= read -r f; do
  case "$f" in
    src/hotfix/*|tests/hotfix/*) continue ;;
  esac
  if grep -nE '^\s*#\s*include\s+[<"](lua\.h|lua\.hpp|lauxlib\.h|lualib\.h|luaconf\.h|lua5\.4/[^">]+)[">]' "$f"; then
    echo "$f includes Lua: only src/hotfix may"
    bad=1
  fi
  if grep -nE '^\s*#\s*include\s+"hotfix/detail/' "$f"; then
    echo "$f includes hotfix/detail/: the host's internals"
    bad=1
  fi
done < <(find src tests app bench tools \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' \) -type f | sort)
if [ "$bad" -ne 0 ]; then
  echo "FAILED: only src/hotfix (and its tests) include Lua and hotfix/detail/"
  exit 1
fi
echo "only the hot-fix host includes Lua"
