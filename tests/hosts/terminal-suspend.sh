#!/usr/bin/env bash
# Ctrl+Z in the terminal host, started from an interactive bash as a player starts it, pressed
# at the guess prompt with a digit typed: the game stops, the shell's prompt and `jobs` show it
# stopped on the normal screen with the cursor shown and the keypad in normal mode; `fg` brings
# the game back on its screen, the digit still in the line, and the guess is played on. Ctrl+C
# and Ctrl+\ stay keys of the line editor (Ctrl+\ moves right, Ctrl+C breaks); after the break's
# final key the game ends with status 0 and leaves the terminal's mode as it found it.
# Usage: terminal-suspend.sh path/to/molventarik
set -euo pipefail
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-suspend

start_shell game 80 25
wait_for game '^\$' 10
tmux_ send-keys -t game "stty -g > $work/before" Enter
wait_for_file "$work/before" 10
tmux_ send-keys -t game "clear; MOLVENTARIK_SOUND=off $binary" Enter

wait_for game "$press_a_key" 30
tmux_ send-keys -t game Space
wait_for game "$instructions_heading" 10
tmux_ send-keys -t game Space
wait_for game "^${guess_prompt% }" 10
tmux_ send-keys -t game 5
# The two blanks that left the title and the instructions stand before it in the line.
wait_for game "^${guess_prompt% }   5 *$" 10

tmux_ send-keys -t game C-z
wait_for game "Stopped" 10
wait_for game '^\$ *$' 10
[ "$(pane_flags game)" = "0 1" ] || fail "the stopped game did not give back the normal screen and the cursor: $(pane_flags game)"
[ "$(pane_keypad game)" = 0 ] || fail "the stopped game left the keypad in application mode"
jobs_shows_it_stopped() { screen_of game | awk '/^\$ jobs$/ { asked = 1; next } asked && /^\[1\]\+ +Stopped +MOLVENTARIK_SOUND=off/ { found = 1 } END { exit !found }'; }
tmux_ send-keys -t game jobs Enter
wait_until 10 "jobs does not show the game stopped" jobs_shows_it_stopped
echo "ok: Ctrl+Z stops the game and gives the terminal back to the shell"

tmux_ send-keys -t game fg Enter
wait_for game "^${guess_prompt% }   5 *$" 10
[ "$(pane_flags game)" = "1 0" ] || fail "after fg the game is not back on its screen: $(pane_flags game)"
[ "$(pane_keypad game)" = 1 ] || fail "after fg the keypad is not in application mode again"
tmux_ send-keys -t game 0 Enter
wait_for game "^${guess_prompt% }   50 *$" 10
wait_for game "$answer_in_utf8" 10
echo "ok: fg draws the game again, and it plays on"

# At the next prompt, the guess or the question after a win: Right at the end of the line types
# a blank, and the break is written at the edit cursor.
tmux_ send-keys -t game 1 'C-\' 2 C-c
wait_for game '1 2\*Break\*$' 10
wait_for game "^Hit any key to return to system" 5
# The break's final wait drops the keys of its short pause: a key is pressed until the shell
# has the terminal again, and what reached the shell's line is erased.
deadline=$((SECONDS + 10))
until [ "$(pane_flags game)" = "0 1" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end on a key after the break"
  tmux_ send-keys -t game x
  sleep 0.2
done
shell_prompts_again() { screen_of game | awk 'NF { last = $0 } END { exit !(last ~ /^\$( x*)?$/) }'; }
wait_until 10 "the shell did not prompt again after the game" shell_prompts_again
tmux_ send-keys -t game C-u "echo status=\$?; stty -g > $work/after" Enter
wait_for game "^status=0$" 10
wait_for_file "$work/after" 10
cmp -s "$work/before" "$work/after" || fail "the terminal's mode differs after the game"
echo "ok: Ctrl+\\ and Ctrl+C are the line editor's keys, and the game ends as it found the terminal"
