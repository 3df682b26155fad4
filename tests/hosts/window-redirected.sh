#!/usr/bin/env bash
# The window host with the typed lines from a pipe, as `printf '0\r0\r' | molventarik` on a
# desktop: the screens are left with keys in the window, the guesses come from the pipe. When
# the pipe ends, the window closes at once after the error report, or after "*Break*" for a
# Ctrl+C in the pipe; neither waits for a key, so each must also be on standard error.
# Usage: window-redirected.sh GAME_BINARY. Exit 77 when the X tools are missing.
set -u

source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools

start_xvfb || exit 1

# The game reading the bytes from a pipe, standard error kept; status when it ends.
play_piped() { # bytes
    printf "$1" | "$game_binary" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    wait_for_window || return 1
    wait_for_screen "$press_a_key" 250 || return 1
    past_the_instructions || return 1
    wait_for_exit 200
}

# Two guesses of 0, never the number sought: the third prompt meets the pipe's end.
play_piped '0\r0\r'
status=$?
check "the pipe's end ends the game with status 1 (got $status)" [ "$status" -eq 1 ]
check "the error report is on standard error" \
    grep -qE "^Input past end of file in line 1 of module MOLVEN   at address [0-9A-F]{4}:[0-9A-F]{4}$" "$work/game.err"

play_piped '12\003'
status=$?
check "Ctrl+C in the pipe ends the game with status 0 (got $status)" [ "$status" -eq 0 ]
check "*Break* is on standard error" grep -qE '^\*Break\*$' "$work/game.err"

end_checks "window with redirected input: the last words stay on standard error"
