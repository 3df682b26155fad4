#!/usr/bin/env bash
# make clean in a copy of the Makefile among build folders of every kind the project makes: it
# must remove each of them and dist/, and leave the rest (a source folder, a file named build).
# Usage: tests/tools/clean.sh   (from anywhere)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/molventarik-clean.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$top/Makefile" "$scratch/"
cd "$scratch"
folders="build build-package build-package-again build-asan build-tsan build-clang build-nowindow build-fuzz build-web build-setup/trixie/base dist"
for folder in $folders; do
  mkdir -p "$folder/sub"
  touch "$folder/sub/file"
done
mkdir -p console
touch console/Console.h build.txt
make --no-print-directory clean >clean.log 2>&1 || { cat clean.log; echo "FAILED: make clean"; exit 1; }
left=$(ls -A | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "Makefile build.txt clean.log console " ] || { echo "FAILED: make clean left: $left"; exit 1; }
echo "make clean removed every build folder and dist/, and nothing else"
