#!/usr/bin/env bash
# The terminal host with its standard input a pipe: the keys that leave the title and the
# instructions come from the terminal, the guesses from the pipe (five wrong ones, then the
# answer 2 ends the game with status 0); and SIGTERM while the game waits for a byte on a pipe
# that stays open and silent ends the game at once, leaving the pane as it was.
# Usage: terminal-input.sh path/to/molventarik
set -euo pipefail
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-input

for pane in fed silent; do
  mkdir -p "$work/$pane"
  mkfifo "$work/$pane/input"
  start "$pane" 80 25
done

for pane in fed silent; do
  wait_for "$pane" "$press_a_key" 60
  tmux_ send-keys -t "$pane" Space
  wait_for "$pane" "$instructions_heading" 10
  tmux_ send-keys -t "$pane" Space
  wait_for "$pane" "^${guess_prompt% }" 10
done

# Five guesses of 0 lose whatever the secret; 2 then ends the game.
printf '0\r0\r0\r0\r0\r2\r' >"$work/fed/input"
wait_for_file "$work/fed/status" 30
[ "$(cat "$work/fed/status")" = 0 ] || fail "the game fed from the pipe ended with status $(cat "$work/fed/status"), not 0"

# The silent game has waited on its pipe since before the other was fed, all the while that one played.
[ ! -e "$work/silent/status" ] || fail "the game on the silent pipe ended by itself"
ends_restored silent TERM
echo "the terminal host reads its guesses from a pipe, and a signal ends its wait for a byte"
