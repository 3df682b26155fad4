#!/usr/bin/env bash
# `make format` (fix) and `make format-check` (check): the project's C++ files in the style of
# .clang-format; clang-format itself leaves alone those that .clang-format-ignore names.
# The files are those git tracks; where there is no git, or this is no clone (a source
# archive), they are found by name instead, the build folders aside, and it says so. Finding no
# file is a failure: a check that checked nothing has not done its work.
# Usage: tools/format.sh check|fix
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case $mode in check) name="make format-check" ;; fix) name="make format" ;; *) echo "Usage: tools/format.sh check|fix" >&2; exit 2 ;; esac
clang_format=${CLANG_FORMAT:-clang-format-19}
command -v "$clang_format" >/dev/null || { echo "$name: there is no $clang_format (tools/setup.sh test installs it)" >&2; exit 1; }

if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  listing=$(git ls-files '*.cpp' '*.h' '*.c')
else
  echo "$name: $(command -v git >/dev/null && echo "this is not a git clone" || echo "there is no git"), so the C++ files are found by name, the build folders aside"
  listing=$(find . \( -path './build*' -o -path ./.git -o -path ./dist -o -name node_modules \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -printf '%P\n' | LC_ALL=C sort)
fi
mapfile -t files <<<"$listing"
[ -n "$listing" ] || { echo "$name: found no C++ file, so nothing was checked" >&2; exit 1; }

case $mode in
check) "$clang_format" --dry-run --Werror "${files[@]}" ;;
fix) "$clang_format" -i "${files[@]}" ;;
esac
echo "$name: ${#files[@]} C++ files, those .clang-format-ignore names aside"
