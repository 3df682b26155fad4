#!/usr/bin/env bash
# Random bytes of every value as redirected input, the output a pipe and no display: each run
# ends with "Input past end of file" and status 1, or with "*Break*" and status 0 where a
# Ctrl+C byte was read first, or (status 0) through the game's own end after a play-again
# question. Never a crash, a hang or another status; the transcript is always valid UTF-8 with
# no control character but the newline, so that it is safe to print.
# Usage: stream-bytes.sh path/to/molventarik
set -uo pipefail
source "$(dirname "$0")/facts.bash"

binary=$(realpath "$1")
command -v python3 >/dev/null || { echo "python3 is not installed: skipped"; exit 77; }
command -v timeout >/dev/null || { echo "timeout is not installed: skipped"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/molventarik-stream-bytes.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The input of a seed, in three kinds, so that the runs reach both ends and the rounds between:
# - any byte, a few thousand of them: a Ctrl+C (3) is likely somewhere, but not certain;
# - any byte but 3, up to 30,000 of them: the stream must run out;
# - mostly digits, Enter, Esc and Backspace, with any byte now and then: whole lines that are
#   numbers, so that guesses are answered, rounds are won or lost and the play-again question
#   is asked (whichever happens depends on the secret the game draws).
generate() { # directory
  python3 - "$1" <<'EOF'
import random, sys
directory = sys.argv[1]
others = [value for value in range(256) if value != 3]
likely = b"0123456789012345\r\r\r\r\x1b\x08 "
for seed in range(48):
    r = random.Random(seed)
    kind = seed % 3
    if kind == 0:
        data = bytes(r.choices(range(256), k=r.randint(0, 3000)))
    elif kind == 1:
        data = bytes(r.choices(others, k=r.randint(1000, 30000)))
    else:
        data = bytes(r.choice(likely) if r.random() < 0.9 else r.randrange(256)
                     for _ in range(r.randint(100, 20000)))
    open(f"{directory}/in.{seed}", "wb").write(data)
    open(f"{directory}/break.{seed}", "w").write("1" if 3 in data else "0")
EOF
}

# Whether the output is valid UTF-8 without control characters other than the newline.
printable() { # file
  python3 - "$1" <<'EOF'
import sys, unicodedata
data = open(sys.argv[1], "rb").read()
try:
    text = data.decode("utf-8")
except UnicodeDecodeError as error:
    sys.exit(f"not UTF-8: {error}")
for index, character in enumerate(text):
    if character != "\n" and unicodedata.category(character) == "Cc":
        sys.exit(f"control character U+{ord(character):04X} at character {index}")
EOF
}

generate "$work" || { echo "could not generate the inputs"; exit 1; }

failures=0
seen_end_of_file=0
seen_break=0
fail() { # seed message
  echo "FAILED (seed $1): $2"
  echo "--- the last lines of its output:"
  tail -5 "$work/out.$1"
  echo "--- its error output:"
  head -c 2000 "$work/err.$1"
  failures=$((failures + 1))
}

for seed in $(seq 0 47); do
  input=$work/in.$seed
  out=$work/out.$seed
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$binary" <"$input" 2>"$work/err.$seed" | cat >"$out"
  status=${PIPESTATUS[0]}
  last_line=$(tail -n 1 "$out")
  # "*Break*" may have run over the end of its row.
  last_two_rows=$(tail -n 2 "$out" | tr -d '\n')
  has_break_byte=$(cat "$work/break.$seed")

  case $status in
  1)
    [[ "$last_line" == "Input past end of file"* ]] ||
      { fail "$seed" "status 1, but the output does not end with Input past end of file"; continue; }
    [ "$has_break_byte" = 0 ] || { fail "$seed" "the input held a Ctrl+C byte, yet it ran out"; continue; }
    seen_end_of_file=$((seen_end_of_file + 1))
    ;;
  0)
    if [[ "$last_two_rows" == *"*Break*" ]]; then
      [ "$has_break_byte" = 1 ] || { fail "$seed" "*Break* without a Ctrl+C byte in the input"; continue; }
      seen_break=$((seen_break + 1))
    elif ! grep -qF "$play_again_prompt" "$out"; then
      fail "$seed" "status 0 with neither *Break* nor a play-again question"
      continue
    fi
    ;;
  124)
    fail "$seed" "still running after 20 s"
    continue
    ;;
  *)
    fail "$seed" "ended with status $status"
    continue
    ;;
  esac
  [ ! -s "$work/err.$seed" ] || { fail "$seed" "wrote to its error output"; continue; }
  reason=$(printable "$out" 2>&1) || fail "$seed" "the transcript is not safe to print: $reason"
done

# The seeds are fixed, so both ends must have been met.
[ "$seen_end_of_file" -gt 0 ] || { echo "FAILED: no run met the end of its input"; failures=$((failures + 1)); }
[ "$seen_break" -gt 0 ] || { echo "FAILED: no run was stopped by a Ctrl+C byte"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || exit 1
echo "48 random inputs: $seen_end_of_file ran out, $seen_break stopped by Ctrl+C, none crashed or hung"
