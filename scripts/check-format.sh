#!/usr/bin/env bash
# Fails when a C++ source is not as clang-format (.clang-format) and the
# include order (scripts/order_includes.py) leave it. To format everything:
#   python3 scripts/order_includes.py $(git ls-files '*.cpp' '*.h')
#   clang-format -i $(git ls-files '*.cpp' '*.h')
set -euo pipefail
root=${1:-.}
cd "$root"
mapfile -t files < <(find src tests bench app tools \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
python3 scripts/order_includes.py --check "${files[@]}"
clang-format --dry-run -Werror "${files[@]}"
echo "${#files[@]} sources formatted"
