#!/usr/bin/env bash
# The window's size, read back from a real X server: the whole picture in the window, every
# glyph whole, after each change of mode and at the smallest size.
# - With no window manager (nothing takes the request for fullscreen): F11 and Alt+Enter each
#   make the window cover the display and then give it back its size, the title screen whole
#   at every step.
# - With a window manager: the window cannot be made smaller than 640 × 480, where every pixel
#   of the image is still at least one pixel of the screen wide.
# Usage: window-size.sh GAME_BINARY. Exit 77 when the X tools are missing.
set -u

source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools

show_failure() {
    [ -f "$work/cells" ] && cat "$work/cells"
}
repeat() { printf "%${2}s" "" | sed "s/ /$1/g"; }
border=$(repeat ≡ 80)

# The title screen read back whole: the frame at the top and the bottom, the title between.
title_whole() {
    rm -f "$work/cells"
    read_screen 2>"$work/read.log" || { cat "$work/read.log"; return 1; }
    [ "$(text_row 1)" = "$border" ] && [ "$(text_row 23)" = "$border" ] &&
        text_row 3 | grep -q "$title" && text_row 8 | grep -q "Ein Spiel für Intelektuelle!"
}

settled_title_whole() {
    for _ in $(seq 20); do
        title_whole 2>/dev/null && return 0
        sleep 0.1
    done
    title_whole
}

start_xvfb || exit 1
display_size=$(xdotool getdisplaygeometry | tr ' ' x)

start_game
check "a window opens with no window manager" wait_for_window || { cat "$work/game.out"; exit 1; }
wait_for_screen "$title" 100
check "the title screen is whole at the start" settled_title_whole
initial_size=$(window_size)
for keys in F11 alt+Return; do
    xdotool key "$keys"
    check "$keys covers the display ($display_size)" size_becomes "$display_size"
    check "after $keys the title screen is whole" settled_title_whole
    xdotool key "$keys"
    check "$keys again gives the window back its size ($initial_size)" size_becomes "$initial_size"
    check "after $keys again the title screen is whole" settled_title_whole
done
check_closing_ends_the_game "closing the window ends the game"

if start_window_manager; then
    start_game
    check "a window opens under the window manager" wait_for_window || { cat "$work/game.out"; exit 1; }
    wait_for_screen "$title" 100
    xdotool windowsize "$window" 320 240
    check "the window is no smaller than 640 × 480" size_becomes 640x480
    check "at 640 × 480 the title screen is whole" settled_title_whole
    check_closing_ends_the_game "closing the window ends the game"
else
    echo "not checked: the smallest size (no window manager here)"
fi

end_checks "all window size checks passed"
