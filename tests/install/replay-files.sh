#!/bin/sh
# The replays' files on the command line: a game recorded through pipes plays back through pipes
# to the same text; an existing file is not overwritten; a file that is no replay is refused
# before the game starts, with one line naming the file and its line and status 1, and a
# command line that names no file with status 2.
# Usage: replay-files.sh path/to/molventarik
set -u
binary=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/molventarik-replay-files.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
game() { env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$binary" "$@"; }

# A lost game, typed through a pipe, with a line that is no number.
printf '0\r\nabc\r\n0\r\n0\r\n0\r\n0\r\n2\r\n' | game --record "$work/game.replay" >"$work/played.txt" 2>&1 ||
  fail "the recorded game ended with status $?"
head -n 1 "$work/game.replay" | grep -qx "molventarik-replay 1" || fail "the recording does not begin with its magic line"
size=$(wc -c <"$work/game.replay")
[ "$size" -lt 1024 ] || fail "the recording of one game takes $size bytes"
game --replay "$work/game.replay" </dev/null >"$work/replayed.txt" 2>&1 || fail "the replay ended with status $?"
cmp -s "$work/played.txt" "$work/replayed.txt" ||
  fail "the replay differs from the game: $(diff "$work/played.txt" "$work/replayed.txt")"
grep -q "Redo from start" "$work/replayed.txt" || fail "the replay did not play the game"

# An existing file stays as it was.
cp "$work/game.replay" "$work/kept"
printf '2\r\n' | game --record "$work/game.replay" >"$work/out" 2>"$work/errors"
status=$?
[ "$status" -eq 1 ] || fail "recording over an existing file ended with status $status"
cmp -s "$work/game.replay" "$work/kept" || fail "an existing file was overwritten"
grep -q "game.replay: it exists already" "$work/errors" || fail "the refusal to overwrite says: $(cat "$work/errors")"
[ ! -s "$work/out" ] || fail "the game started over an existing file"

# Files that are no replay: each refused with one line, naming the file and what is wrong.
refused() { # file pattern
  game --replay "$1" </dev/null >"$work/out" 2>"$work/errors"
  status=$?
  [ "$status" -eq 1 ] || fail "$1 ended with status $status"
  [ ! -s "$work/out" ] || fail "the game started with $1"
  [ "$(wc -l <"$work/errors")" -eq 1 ] || fail "$1 was refused with more than one line: $(cat "$work/errors")"
  grep -q "^molventarik: $1: $2" "$work/errors" || fail "$1 was refused with: $(cat "$work/errors")"
}
head -c 100 "$work/game.replay" >"$work/cut"
refused "$work/cut" "line [0-9]*: it is cut off"
# Another program's file: the first 64 KB of the game itself (the whole of it outgrows a replay
# in a sanitized build, which is refused for its size instead).
head -c 65536 "$binary" >"$work/foreign"
refused "$work/foreign" "line 1: it is not a Molventarik replay"
cp "$binary" "$work/large"
[ "$(stat -c %s "$work/large")" -le 1048576 ] || refused "$work/large" "it is larger than a replay can be"
sed '1s/ 1$/ 7/' "$work/game.replay" >"$work/newer"
refused "$work/newer" "line 1: it was made by a newer Molventarik (format version 7"
sed '4s/clock/klock/' "$work/game.replay" >"$work/damaged"
refused "$work/damaged" "line 4: \"klock\" is not a record"
refused "$work/absent" "No such file or directory"

for arguments in "--record" "--replay" "--record $work/a --replay $work/game.replay"; do
  # shellcheck disable=SC2086 # the arguments are words
  game $arguments </dev/null >/dev/null 2>"$work/errors"
  status=$?
  [ "$status" -eq 2 ] || fail "$arguments ended with status $status: $(cat "$work/errors")"
done
[ ! -e "$work/a" ] || fail "a recording was made from a wrong command line"

[ "$failed" -eq 0 ] && echo "replays recorded, played back and refused as expected ($size bytes for a game)"
exit "$failed"
