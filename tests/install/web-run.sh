#!/usr/bin/env bash
# The README's commands for the browser, as written: `make web` builds the site, and `make
# web-run` serves it and prints an address where the page and the game's WebAssembly load.
# Usage: tests/install/web-run.sh   (from anywhere)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/support/documented.sh
scratch=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || kill -- "-$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

sh -c "$(documented README.md "make web")" >"$scratch/web.log" 2>&1 ||
  { tail -n 30 "$scratch/web.log" >&2; echo "FAILED: make web" >&2; exit 1; }
[ -f build-web/site/index.html ] && [ -f build-web/site/game.wasm ] || { echo "FAILED: make web made no site in build-web/site/" >&2; exit 1; }

# In a process group of its own, so that the server goes with it.
setsid sh -c "$(documented README.md "make web-run")" >"$scratch/web-run.log" 2>&1 </dev/null &
server=$!
address=
for _ in $(seq 1 600); do
  address=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$scratch/web-run.log" 2>/dev/null | head -n 1) || true
  [ -z "$address" ] || break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
[ -n "$address" ] || { cat "$scratch/web-run.log" >&2; echo "FAILED: make web-run printed no address" >&2; exit 1; }
python3 - "$address" <<'PYTHON' || { echo "FAILED: the page at $address does not load" >&2; exit 1; }
import sys, urllib.request
base = sys.argv[1]
page = urllib.request.urlopen(base, timeout=30).read().decode()
wasm = urllib.request.urlopen(base + "game.wasm", timeout=30).read()
assert "<canvas" in page or "<script" in page, "no page"
assert wasm[:4] == b"\0asm", "no WebAssembly"
PYTHON
echo "make web-run serves the game at $address"
