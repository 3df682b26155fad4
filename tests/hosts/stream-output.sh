#!/usr/bin/env bash
# Output that cannot be written is no success: the game's transcript to a full disk
# (/dev/full), or to a pipe whose reader is gone while SIGPIPE is ignored, and the answer to
# --help on a full disk, each end with status 1 and say why on standard error.
# Usage: stream-output.sh path/to/molventarik
set -uo pipefail

binary=$(realpath "$1")
[ -w /dev/full ] || { echo "there is no /dev/full here: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/molventarik-stream-output.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# A whole game: five wrong guesses, then no to another round.
printf '0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n' >"$work/game.txt"

expect_failure() { # description status errors-pattern
  if [ "$2" -ne 1 ]; then
    echo "FAILED: $1: status $2, not 1"
    failures=$((failures + 1))
  elif ! grep -q "$3" "$work/errors"; then
    echo "FAILED: $1: standard error does not say '$3':"
    cat "$work/errors"
    failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}

env -u DISPLAY -u WAYLAND_DISPLAY "$binary" <"$work/game.txt" >/dev/full 2>"$work/errors"
expect_failure "the game's output to a full disk" $? "output could not be written: No space left on device"

# A pipe whose reader is gone before the game starts.
if command -v python3 >/dev/null; then
  python3 -c 'import os, sys; reader, writer = os.pipe(); os.close(reader); os.dup2(writer, 1); os.execvp(sys.argv[1], sys.argv[1:])' \
    env -u DISPLAY -u WAYLAND_DISPLAY --ignore-signal=PIPE "$binary" <"$work/game.txt" 2>"$work/errors"
  expect_failure "the game's output to a pipe without a reader, SIGPIPE ignored" $? "output could not be written: Broken pipe"
else
  echo "not checked: a pipe without a reader (python3 is not installed)"
fi

"$binary" --help >/dev/full 2>"$work/errors"
expect_failure "--help to a full disk" $? "could not be written: No space left on device"

[ "$failures" -eq 0 ] || exit 1
echo "every failed output ended with status 1 and said why"
