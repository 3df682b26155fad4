#!/bin/sh
# After the web tests: their TMPDIR and HOME (folders of the build's, made empty before them)
# must be empty again. Names what a test left, and removes the folders either way.
# Usage: leaves-nothing.sh SCRATCH
set -u
scratch=$1
[ -d "$scratch/tmp" ] && [ -d "$scratch/home" ] || { echo "FAILED: $scratch/tmp and $scratch/home were not there"; exit 1; }
left=$(cd "$scratch" && find tmp home -mindepth 1 -maxdepth 3 | sort)
rm -rf "$scratch"
if [ -n "$left" ]; then
  echo "FAILED: the web tests left these in their TMPDIR and HOME:"
  echo "$left"
  exit 1
fi
echo "the web tests left nothing in their TMPDIR and HOME"
