#!/usr/bin/env bash
# A game recorded in the window, with real X key events, and killed at its third prompt: played
# back in another window it comes to the screen the recorded game showed, holds it once its
# records are over, ignores a key, and Ctrl+C ends it with status 0, as closing the window ends
# another; through pipes it plays the same game as text, twice to the same bytes.
# Usage: window-replay.sh GAME_BINARY. Exit 77 when the X tools are missing.
set -u

source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools

binary=$game_binary
# The session starts the game without arguments: a script that adds them, and is the game.
with_arguments() { # arguments...
    printf '#!/bin/sh\nexec %s %s\n' "$binary" "$*" >"$work/game-with-arguments"
    chmod +x "$work/game-with-arguments"
    game_binary=$work/game-with-arguments
}
screen_text() { read_screen && cat "$work/cells"; }
third_prompt_shown() { read_screen && [ "$(grep -c "^${guess_prompt% }" "$work/cells")" = 3 ]; }
replay_shows_the_recorded_screen() { [ "$(screen_text)" = "$recorded" ]; }

start_xvfb || exit 1

with_arguments --record "$work/window.replay"
start_game
check "a window opens for the recorded game" wait_for_window || { cat "$work/game.out"; exit 1; }
check "the title invites a key" wait_for_screen "$press_a_key" 400
xdotool key shift
check "the instructions come" wait_for_screen "$instructions_heading" 100
xdotool key space
for _ in 1 2; do
    check "the prompt comes" wait_for_screen "^${guess_prompt% }" 100
    xdotool key 0 Return
done
check "the third prompt comes" until_true 100 third_prompt_shown
sleep 0.5
recorded=$(screen_text)
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=

with_arguments --replay "$work/window.replay"
start_game
check "a window opens for the replay" wait_for_window || { cat "$work/game.out"; exit 1; }
check "the replay comes to the recorded screen" until_true 1200 replay_shows_the_recorded_screen
xdotool key a
sleep 1
check "a key changes nothing in the replay" replay_shows_the_recorded_screen
check "the replay holds its last screen" game_running
xdotool key ctrl+c
wait_for_exit 100
status=$?
check "Ctrl+C ends the replay, status 0 (got $status)" [ "$status" -eq 0 ]

start_game
check "a window opens for another replay" wait_for_window || { cat "$work/game.out"; exit 1; }
check "the replay shows the title" wait_for_screen "$title" 400
check_closing_ends_the_game "closing the window ends the replay, status 0"

for run in 1 2; do
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$binary" --replay "$work/window.replay" </dev/null >"$work/text-$run.txt"
    status=$?
    check "the replay through pipes ends with status 0 (got $status)" [ "$status" -eq 0 ]
done
check "the replay through pipes plays the guesses" [ "$(grep -c "^$too_small" "$work/text-1.txt")" -eq 2 ]
check "two replays through pipes write the same bytes" cmp -s "$work/text-1.txt" "$work/text-2.txt"

end_checks "a game recorded in the window replays in a window to its screen, and through pipes"
