#!/usr/bin/env bash
# The window host with no audio device to be had: the game plays a whole round silently, the
# guesses from a pipe, and once the window is gone says so, once, on standard error.
# Usage: window-sound.sh GAME_BINARY. Exit 77 when the X tools are missing.
set -u

source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools

start_xvfb || exit 1

# Five guesses of 0 lose the round, and 2 ends the game.
printf '0\r0\r0\r0\r0\r2\r' | env -u SSH_CONNECTION -u MOLVENTARIK_SOUND SDL_AUDIODRIVER=pulseaudio \
    PULSE_SERVER="unix:$work/nowhere/native" XDG_RUNTIME_DIR="$work/nowhere" "$game_binary" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
wait_for_window || exit 1
wait_for_screen "$press_a_key" 400 || exit 1
check "nothing is on standard error while the game plays" [ ! -s "$work/game.err" ]
past_the_instructions || exit 1
wait_for_exit 600
status=$?
check "the round lost and 2 end the game with status 0 (got $status)" [ "$status" -eq 0 ]
check "standard error says once that there was no audio device" \
    [ "$(grep -c '^molventarik: the game was silent: no audio device could be opened' "$work/game.err")" = 1 ]

end_checks "window without an audio device: silent, and said once on standard error after the game"
