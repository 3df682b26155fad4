#!/bin/sh
# The README's example of a script playing, run as written: it must play the game to its end
# (status 0, the loss and the question in game.txt); without its last line the input runs out
# at the question, with "Input past end of file" and status 1, as the README says.
# Usage: readme-example.sh path/to/molventarik
set -u
binary=$(realpath "$1")
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

. tests/support/documented.sh
. tests/hosts/facts.bash
example=$(documented README.md "printf '0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n' | build/molventarik > game.txt") || exit 1
mkdir "$work/build"
ln -s "$binary" "$work/build/molventarik"

(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 sh -c "$example")
status=$?
[ "$status" -eq 0 ] || fail "the README's example ended with status $status"
grep -q "^${number_sought% }" "$work/game.txt" || fail "the example did not play a round to its end"
[ "$(tail -n 1 "$work/game.txt")" = "${play_again_prompt}2" ] || fail "the example did not end at the question: $(tail -n 3 "$work/game.txt")"

# Its input less the last line.
short=$(printf '%s\n' "$example" | sed 's/2\\r\\n'"'"' |/'"'"' |/')
[ "$short" != "$example" ] || fail "cannot take the last line off the example"
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 sh -c "$short")
status=$?
[ "$status" -eq 1 ] || fail "input that ran out ended with status $status, not 1"
grep -q '^Input past end of file' "$work/game.txt" || fail "input that ran out did not say so"

[ "$failed" -eq 0 ] && echo "the README's example plays a game to its end"
exit "$failed"
