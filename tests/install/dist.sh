#!/usr/bin/env bash
# The README's `make dist`, as written: dist/ must hold the package, the one-file page, the
# site's zip and the source archive of the version, and SHA256SUMS that checks them; the zip
# must hold the site with index.html at its top, and played from a plain file server it loads;
# the source archive must build the game with the README's lines; a second `make dist` must
# give the same bytes.
# Usage: tests/install/dist.sh   (from anywhere; WEB_BUILD and PACKAGE_BUILD as for make)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/support/documented.sh
version=$(sed -n 's/^project(molventarik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
web_build=${WEB_BUILD:-build-web}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/molventarik-dist.XXXXXX")
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

dist() { sh -c "$(documented README.md "make dist")" >"$scratch/dist.log" 2>&1 || { tail -n 30 "$scratch/dist.log" >&2; echo "FAILED: make dist" >&2; exit 1; }; }
dist
expected="SHA256SUMS molventarik-$version-web.zip molventarik-$version.html molventarik-$version.tar.gz molventarik_${version}_amd64.deb"
[ "$(cd dist && ls | LC_ALL=C sort | tr '\n' ' ')" = "$(tr ' ' '\n' <<<"$expected" | LC_ALL=C sort | tr '\n' ' ')" ] ||
  fail "dist/ holds $(ls dist | tr '\n' ' '), not $expected"
(cd dist && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check"
[ "$(wc -l <dist/SHA256SUMS)" -eq 4 ] || fail "SHA256SUMS does not name the four files"
[ "$(dpkg-deb -f "dist/molventarik_${version}_amd64.deb" Version)" = "$version" ] || fail "the package is not version $version"
cmp -s "dist/molventarik-$version.html" "$web_build/molventarik.html" || fail "the one-file page is not make web's"

# The site's zip: make web's files, each at the top (as a web game host unpacks it), played.
mkdir "$scratch/site"
python3 -m zipfile -e "dist/molventarik-$version-web.zip" "$scratch/site"
diff -r "$web_build/site" "$scratch/site" >&2 || fail "the zip does not hold the site as make web made it"
python3 -m zipfile -l "dist/molventarik-$version-web.zip" | grep -q '^index\.html ' || fail "index.html is not at the zip's top"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$scratch/site" >"$scratch/server.log" 2>&1 &
server=$!
address=
for _ in $(seq 1 100); do
  address=$(grep -o 'port [0-9]*' "$scratch/server.log" | head -n 1 | sed 's|port |http://127.0.0.1:|') || true
  [ -z "$address" ] || break
  sleep 0.1
done
python3 - "$address/" <<'PYTHON' || fail "the zip's site does not load from a file server"
import sys, urllib.request
page = urllib.request.urlopen(sys.argv[1], timeout=30).read().decode()
wasm = urllib.request.urlopen(sys.argv[1] + "game.wasm", timeout=30).read()
assert "<canvas" in page and wasm[:4] == b"\0asm"
PYTHON

# The source archive: the last commit's files under one folder, building with the README's lines.
tar -xzf "dist/molventarik-$version.tar.gz" -C "$scratch"
source=$scratch/molventarik-$version
[ "$(cd "$source" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)" = "$(git ls-tree -r --name-only HEAD | LC_ALL=C sort)" ] ||
  fail "the source archive does not hold the last commit's files"
for line in "cmake -S . -B build" "cmake --build build -j"; do
  (cd "$source" && sh -c "$(documented README.md "$line")") >"$scratch/source-build.log" 2>&1 ||
    { tail -n 20 "$scratch/source-build.log" >&2; fail "$line in the source archive"; }
done
[ "$("$source/build/molventarik" --version </dev/null | head -n 1)" = "molventarik $version" ] || fail "the game built from the source archive is not $version"

# Made again, the same bytes.
cp dist/SHA256SUMS "$scratch/SHA256SUMS.first"
dist
cmp -s dist/SHA256SUMS "$scratch/SHA256SUMS.first" || fail "a second make dist differs: $(diff "$scratch/SHA256SUMS.first" dist/SHA256SUMS)"

[ "$failed" -eq 0 ] && echo "make dist: $(cd dist && ls | tr '\n' ' ')- each checks, plays or builds"
exit "$failed"
