#!/usr/bin/env bash
# `molventarik > game.txt` typed at a shell under tmux: the output is a file, the keyboard is
# still the terminal. The keys are read from the terminal in raw mode (the screens are left
# with a key, a guess is typed, the break ends the game), the game is written to the file as
# text, and the terminal is given back as it was, also when a signal ends the game.
# Usage: terminal-transcript.sh path/to/molventarik
set -euo pipefail
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-transcript

# The game in the background, for its process id: with the terminal as its input again, which
# a shell without job control gives a background command only when told.
start_redirected() { # name
  mkdir -p "$work/$1"
  panes+=("$1")
  tmux_ new-session -d -s "$1" -x 80 -y 25 "stty -g > '$work/$1/before'
env -u DISPLAY -u WAYLAND_DISPLAY '$binary' < /dev/tty > '$work/$1/game.txt' & echo \$! > '$work/$1/pid'; wait \$!
echo \$? > '$work/$1/status'; stty -g > '$work/$1/after'; exec sleep 600"
}

given_back() { # pane expected-status
  wait_for_file "$work/$1/status" 10
  [ "$(cat "$work/$1/status")" = "$2" ] || fail "$1 ended with status $(cat "$work/$1/status"), not $2"
  wait_for_file "$work/$1/after" 5
  cmp -s "$work/$1/before" "$work/$1/after" || fail "$1's terminal mode differs after the game"
  [ "$(pane_keypad "$1")" = 0 ] || fail "$1 is left in application keypad mode"
  [ "$(pane_flags "$1")" = "0 1" ] || fail "$1 is not on the normal screen with the cursor shown"
}

start_redirected play
start_redirected signal

for pane in play signal; do
  file_shows "$pane" "$press_a_key" 30
  [ "$(tmux_ display -p -t "$pane" '#{keypad_flag}')" = 1 ] || fail "the keyboard of $pane is not taken"
done

type_the_guess_50 play file_shows '$' "$answer_in_utf8"
echo "ok: keys typed at the terminal play the game written to the file"
! screen_of play | grep -q "$title" || fail "the game is shown on the terminal too"

tmux_ send-keys -t play C-M-c
file_shows play '\*Break\*' 10
given_back play 0
echo "ok: the break ends it, the terminal as it was"

kill -TERM "$(cat "$work/signal/pid")"
given_back signal 143
echo "ok: SIGTERM ends it, the terminal as it was"

echo "terminal keyboard with the output in a file: as expected"
