#!/usr/bin/env bash
# The window on a desktop with a window manager, as a player starts and handles it:
# - started with standard input closed (`molventarik <&-`), the keys from the window play it,
#   also at the prompt, and closing the window ends it with status 0;
# - F11 and Alt+Enter, the window's own keys, do not end the title's wait for a key;
# - two round trips to full screen and back leave the window where it stood.
# Usage: window-desktop.sh GAME_BINARY. Exit 77 when the X tools or the window manager are missing.
set -u

source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools
command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }

show_failure() {
    [ -f "$work/cells" ] && head -25 "$work/cells"
}
window_place() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p'; }

# Read until the picture is whole (a read in the middle of a change of size finds none).
still_on_the_title() {
    for _ in $(seq 30); do
        if read_screen 2>/dev/null; then
            head -25 "$work/cells" | grep -q "$instructions_heading" && return 1
            head -25 "$work/cells" | grep -q "$press_a_key" && return 0
        fi
        sleep 0.05
    done
    return 1
}

start_xvfb || exit 1
start_window_manager || { echo "the window manager did not start"; cat "$work/wm.log"; exit 1; }
display_size=$(xdotool getdisplaygeometry | tr ' ' x)

# Standard input closed.
"$game_binary" <&- >"$work/game.out" 2>&1 &
game_pid=$!
check "a window opens with standard input closed" wait_for_window || { cat "$work/game.out"; exit 1; }
check "the title invites a key" wait_for_screen "$press_a_key" 400
xdotool key space
check "a key in the window leaves the title" wait_for_screen "$instructions_heading" 100
xdotool key space
check "a key in the window leaves the instructions" wait_for_screen "^${guess_prompt% }" 100
xdotool type 50
check "the guess typed in the window is on the line" wait_for_screen "^${guess_prompt% } +50" 100
check_closing_ends_the_game "closing the window ends the game started with standard input closed"

# The window's own keys at the title's wait, and where the window stands after them.
start_game
check "a window opens" wait_for_window || { cat "$work/game.out"; exit 1; }
check "the title invites a key" wait_for_screen "$press_a_key" 400
windowed_size=$(window_size)
windowed_place=$(window_place)
for keys in F11 alt+Return F11 alt+Return; do
    xdotool key "$keys"
    check "$keys makes the window cover the display" size_becomes "$display_size"
    check "after $keys the title still waits for a key" still_on_the_title
    xdotool key "$keys"
    check "$keys again gives the window back its size" size_becomes "$windowed_size"
    check "after $keys again the title still waits for a key" still_on_the_title
    place=$(window_place)
    for _ in $(seq 20); do
        [ "$place" = "$windowed_place" ] && break
        sleep 0.05
        place=$(window_place)
    done
    check "after $keys twice the window stands at $windowed_place (got $place)" [ "$place" = "$windowed_place" ]
done
xdotool key space
check "a key for the game leaves the title" wait_for_screen "$instructions_heading" 100
check_closing_ends_the_game "closing the window ends the game"

end_checks "the window on a desktop: standard input closed, its own keys and its place kept"
