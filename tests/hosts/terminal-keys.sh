#!/usr/bin/env bash
# Keys of the terminal host under tmux, at the first guess prompt:
# - the break (Ctrl+Alt+C) pressed during a pause (Ctrl+Alt+S) ends the pause and breaks at
#   once, with no other key;
# - digits sent in the same write as the break reach the line before "*Break*";
# - the keypad's Enter ends the line as Enter does (the terminal is in application keypad mode
#   while the game runs, again after a stop, and back in normal keypad mode when it ends).
# Each ends restored: the normal screen, the cursor shown, the same terminal mode.
# Usage: terminal-keys.sh path/to/molventarik
set -euo pipefail
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-keys

start pause 80 25
start batch 80 25
start keypad 80 25

# From the title to an empty guess prompt; the two blanks that leave the screens stand in the line.
to_the_prompt() { # pane
  tmux_ send-keys -t "$1" Space
  wait_for "$1" "$instructions_heading" 10
  tmux_ send-keys -t "$1" Space
  wait_for "$1" "^${guess_prompt% }" 10
}

# The break's final wait takes one more key; then the game ends with status 0, all given back,
# and "*Break*" stays on the terminal. The keys pressed during the short pause before that wait
# are dropped, and nothing on the screen marks its end: a key is pressed until the game has ended
# (one may be echoed on the terminal given back, before "*Break*").
ends_after_the_break() { # pane
  wait_for "$1" "^Hit any key to return to system" 5
  local deadline=$((SECONDS + 10))
  until [ -s "$work/$1/status" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$1 did not end on a key after the break"
    tmux_ send-keys -t "$1" x
    sleep 0.1
  done
  [ "$(cat "$work/$1/status")" = 0 ] || fail "$1 ended with status $(cat "$work/$1/status") after the break"
  wait_for_file "$work/$1/after" 5
  [ "$(pane_flags "$1")" = "0 1" ] || fail "$1 is not back on the normal screen with the cursor shown"
  [ "$(pane_keypad "$1")" = 0 ] || fail "$1 is left in application keypad mode"
  cmp -s "$work/$1/before" "$work/$1/after" || fail "$1's terminal mode differs after the game"
  screen_of "$1" | grep -qE '^x*\*Break\*$' || fail "*Break* is not on $1's terminal after the game"
}

for pane in pause batch keypad; do
  wait_for "$pane" "$press_a_key" 30
  to_the_prompt "$pane"
done

[ "$(pane_keypad keypad)" = 1 ] || fail "the game runs in normal keypad mode"
# A stop gives the terminal back and continuing takes it again, the keypad mode with it.
# Where the shell cannot stop the game (its process group is orphaned here), the stop still
# gives the terminal back, keypad mode off, and takes it again at once.
given_back_and_taken_again() { [ -f "$work/keypad/output" ] && tr -d '\r\n' <"$work/keypad/output" | grep -qaP '\x1b>.*\x1b='; }
in_application_keypad_mode() { [ "$(pane_keypad keypad)" = 1 ]; }
record_output keypad "$work/keypad/output"
kill -TSTP "$(game_pid keypad)"
wait_until 5 "a stop did not give the terminal back and take it again" given_back_and_taken_again
kill -CONT "$(game_pid keypad)"
wait_until 5 "the game left application keypad mode after a stop" in_application_keypad_mode
tmux_ send-keys -t keypad 5 0 KPEnter
wait_for keypad "^($too_small|$too_large|$congratulation)" 5
echo "ok: the keypad's Enter ends the line"

# The break comes after the game has read the pause, on its own.
tmux_ send-keys -t pause C-M-s
wait_until 5 "the game did not read the pause" all_read pause
tmux_ send-keys -t pause C-M-c
wait_for pause "^${guess_prompt% }   \*Break\*" 5
ends_after_the_break pause
echo "ok: the break ends a pause and acts at once"

tmux_ send-keys -t batch 1234 C-M-c
wait_for batch "^${guess_prompt% }   1234\*Break\*" 5
ends_after_the_break batch
echo "ok: keys sent with the break reach the line first"

ends_restored keypad
echo "terminal keys: break in a pause, keys before the break, keypad Enter all as expected"
