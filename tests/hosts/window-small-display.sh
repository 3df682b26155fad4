#!/usr/bin/env bash
# The window on a small display with a window manager (800 × 480 as on a small laptop or a
# single-board computer's panel, or 640 × 480): it opens no larger than the display's usable
# area allows, and no smaller than 640 × 480, within the display.
# Usage: window-small-display.sh GAME_BINARY DISPLAY_SIZE (as Xvfb's -screen takes it, 800x480x24).
# Exit 77 when the X tools or the window manager are missing.
set -u

xvfb_screen=$2
source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools
command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }

show_failure() {
    xdotool getwindowgeometry "$window"
}
geometry() { xdotool getwindowgeometry "$window"; }
window_width() { geometry | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'; }
window_height() { geometry | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; }
window_x() { geometry | sed -n 's/.*Position: \([0-9-]*\),.*/\1/p'; }

start_xvfb || exit 1
start_window_manager || { echo "the window manager did not start"; cat "$work/wm.log"; exit 1; }
read -r display_width display_height < <(xdotool getdisplaygeometry)

start_game
check "a window opens" wait_for_window || { cat "$work/game.out"; exit 1; }
width=$(window_width)
height=$(window_height)
check "the window ($width × $height) is no wider than the display ($display_width)" [ "$width" -le "$display_width" ]
check "the window ($width × $height) is no taller than the display ($display_height)" [ "$height" -le "$display_height" ]
at_least_the_smallest() { [ "$width" -ge 640 ] && [ "$height" -ge 480 ]; }
check "the window ($width × $height) is no smaller than 640 × 480" at_least_the_smallest
# Across, where the display has room for the window's frame too.
x=$(window_x)
within_across() { [ "$x" -ge 0 ] && { [ "$display_width" -le 660 ] || [ $((x + width)) -le "$display_width" ]; }; }
check "the window stands within the display across (from $x)" within_across
check_closing_ends_the_game "closing the window ends the game"

end_checks "the window fits the ${display_width} × ${display_height} display"
