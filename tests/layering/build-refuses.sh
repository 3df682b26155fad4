#!/bin/sh
# The build itself refuses a wrong include: a scratch project under the tree's layering rules,
# whose library in one/ includes a header of two/, which its rule does not name, must fail to
# build before anything is compiled, naming the including file's real path and line.
# Usage: build-refuses.sh SOURCE_ROOT
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/one" "$work/src/two"
cat >"$work/src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(probe LANGUAGES CXX)
include($root/cmake/Layering.cmake)
add_library(one STATIC one/One.cpp)
restrict_includes(one)
EOF
printf '#include <cstdio>\n\n#include "two/Two.h"\n' >"$work/src/one/One.cpp"
echo '#pragma once' >"$work/src/two/Two.h"
cmake -S "$work/src" -B "$work/build" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
if cmake --build "$work/build" >"$work/build.log" 2>&1; then
  echo "FAILED: the build took one/'s include of two/"
  exit 1
fi
if ! grep -q "^$work/src/one/One.cpp:3: error: one may not include two/" "$work/build.log"; then
  echo "FAILED: the build failed without naming the wrong include at its line:"
  cat "$work/build.log"
  exit 1
fi
if grep -q 'Building CXX' "$work/build.log"; then
  echo "FAILED: the wrong include was compiled before the build refused it"
  exit 1
fi
echo "ok: the build refuses one/'s include of two/ at one/One.cpp:3"
