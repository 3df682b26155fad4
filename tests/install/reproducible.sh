#!/usr/bin/env bash
# `make package` twice from the same commit, in two build folders, must give the same bytes: the
# files' times from the last commit, the archives sorted, no path of either build in them. On a
# difference it says which member of the package and which file in it differ.
# Usage: tests/install/reproducible.sh FIRST-FOLDER SECOND-FOLDER   (from anywhere)
set -euo pipefail
cd "$(dirname "$0")/../.."
first=$1 second=$2

for folder in "$first" "$second"; do
  mkdir -p "$folder"
  rm -f "$folder"/molventarik_*.deb
  make --no-print-directory package PACKAGE_BUILD="$folder" >"$folder/package.log" 2>&1 ||
    { tail -n 30 "$folder/package.log" >&2; echo "FAILED: make package into $folder" >&2; exit 1; }
done
debs=("$first"/molventarik_*.deb "$second"/molventarik_*.deb)
[ ${#debs[@]} -eq 2 ] && [ -f "${debs[0]}" ] && [ -f "${debs[1]}" ] ||
  { echo "FAILED: make package did not make one .deb in each folder" >&2; exit 1; }
if cmp -s "${debs[@]}"; then
  echo "the two packages are the same bytes: $(sha256sum <"${debs[0]}" | cut -c1-16)… ($(basename "${debs[0]}"))"
  exit 0
fi

echo "FAILED: the two packages differ: ${debs[*]}" >&2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for n in 0 1; do
  mkdir -p "$scratch/$n/files"
  (cd "$scratch/$n" && ar x "$(realpath "${debs[$n]}")" && ar tv "$(realpath "${debs[$n]}")" >members)
  dpkg-deb -x "${debs[$n]}" "$scratch/$n/files"
  dpkg-deb -c "${debs[$n]}" >"$scratch/$n/listing"
done
diff "$scratch/0/members" "$scratch/1/members" >&2 || true
diff "$scratch/0/listing" "$scratch/1/listing" >&2 || true
diff -r "$scratch/0/files" "$scratch/1/files" >&2 || true
exit 1
