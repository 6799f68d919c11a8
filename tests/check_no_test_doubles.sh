#!/usr/bin/env bash
# check_no_test_doubles.sh [--expect-found] <binary> <library>...
# Fails when <binary> defines a symbol that one of the test-double libraries
# (client_<layer>_testing) defines: their strong global definitions, that is
# functions, data and tables of their own, not the inline and template code
# any binary may share. So the shipped client carries no test double.
# With --expect-found it fails unless <binary> defines symbols of every
# library: run on a test binary that uses the doubles, it shows that the
# check finds them.
set -euo pipefail
expect_found=0
if [ "${1-}" = "--expect-found" ]; then
  expect_found=1
  shift
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [--expect-found] <binary> <library>..." >&2
  exit 2
fi
binary=$1
shift

# The strong global definitions of a file, one mangled name a line.
strong() { nm -P -g --defined-only "$1" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ { print $1 }' | sort -u; }

work=$(mktemp -d "${TMPDIR:-/tmp}/doubles.XXXXXX")
trap 'rm -rf "$work"' EXIT
strong "$binary" >"$work/binary"
if [ ! -s "$work/binary" ]; then
  echo "FAILED: $binary defines no symbols (stripped?)"
  exit 1
fi

status=0
for library in "$@"; do
  strong "$library" >"$work/library"
  if [ ! -s "$work/library" ]; then
    echo "FAILED: $library defines no symbols to look for"
    status=1
    continue
  fi
  comm -12 "$work/binary" "$work/library" >"$work/both"
  count=$(wc -l <"$work/both")
  name=$(basename "$library")
  if [ "$expect_found" -eq 1 ]; then
    if [ "$count" -eq 0 ]; then
      echo "FAILED: $(basename "$binary") defines none of the symbols of $name"
      status=1
    else
      echo "found as it should: $count symbol(s) of $name in $(basename "$binary")"
    fi
  elif [ "$count" -ne 0 ]; then
    echo "FAILED: $(basename "$binary") carries test doubles of $name:"
    c++filt <"$work/both" | head -20
    status=1
  else
    echo "$(basename "$binary") carries nothing of $name"
  fi
done
exit "$status"
