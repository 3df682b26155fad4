#!/usr/bin/env bash
# The window host with its standard input a pipe: the keys that leave the title and the
# instructions come from the window, the guesses from the pipe, read on a thread of their own
# (five wrong ones, then the answer 2 ends the game with status 0); and closing the window while
# the game waits for a byte on a pipe that stays open and silent ends the game with status 0.
# Usage: window-input.sh GAME_BINARY. Exit 77 when the X tools are missing.
set -u

source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools

# From the title's wait for a key to the first prompt, with Shift from the window.
to_the_prompt() {
    check "the title invites a key" wait_for_screen "$press_a_key" 400
    xdotool key shift
    check "the instructions come" wait_for_screen "$instructions_heading" 100
    xdotool key shift
    check "the prompt comes" wait_for_screen "^${guess_prompt% }" 100
}

start_xvfb || exit 1
game_input=$work/input
mkfifo "$game_input"

start_game
check "a window opens for the game fed from a pipe" wait_for_window || { cat "$work/game.out"; exit 1; }
to_the_prompt
printf '0\r0\r0\r0\r0\r2\r' >"$game_input"
wait_for_exit 300
status=$?
check "the guesses from the pipe play the game to its end, status 0 (got $status)" [ "$status" -eq 0 ]

start_game
check "a window opens for the game on a silent pipe" wait_for_window || { cat "$work/game.out"; exit 1; }
to_the_prompt
check_closing_ends_the_game "closing the window ends the wait for a byte, status 0"

end_checks "the window host reads its guesses from a pipe, and closing it ends its wait for a byte"
