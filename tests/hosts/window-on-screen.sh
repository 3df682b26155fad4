#!/usr/bin/env bash
# The whole window on the screen, frame and all, under a window manager that tells of its frame
# (openbox, on a 1280 × 1024 screen, where 1280 × 960 and its borders would not fit across) and
# under one that does not (Weston's, for XWayland on a 1400 × 1000 output, whose frame with its
# shadows and title bar put the bottom of the window below the output's edge).
# Usage: window-on-screen.sh GAME_BINARY. Exit 77 when the X tools or openbox are missing; without
# weston or Xwayland only openbox is checked.
set -u

xvfb_screen=1280x1024x24
source "$(dirname "$0")/window-session.bash" "$1"
source "$(dirname "$0")/weston-session.bash"

skip_without_window_tools
command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }
trap 'end_weston; end_session' EXIT

show_failure() { echo "the window is $(window_size), its frame $(frame_geometry)"; }

# The window is brought inside once the window manager has placed it: it is given time.
whole_window_within() { # x y width height
    until_true 50 frame_within "$@"
}

start_xvfb || exit 1
start_window_manager || { echo "the window manager did not start"; cat "$work/wm.log"; exit 1; }
start_game
check "a window opens under openbox" wait_for_window || { cat "$work/game.out"; exit 1; }
check "under openbox the whole window is on the 1280 × 1024 screen" whole_window_within 0 0 1280 1024
check_closing_ends_the_game "closing the window ends the game under openbox"
stop_xvfb

if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
    echo "not checked: XWayland in Weston (weston or Xwayland is not installed)"
    end_checks "the whole window on the screen under openbox"
    exit 0
fi
start_weston --backend=headless-backend.so --width=1400 --height=1000 --xwayland || exit 1
# XWayland starts when its first client comes: the game is that client.
DISPLAY=$(xwayland_display) || { echo "Weston has no X display"; cat "$work/weston.log"; exit 1; }
start_game env -u WAYLAND_DISPLAY
check "a window opens under XWayland" wait_for_window || { cat "$work/game.out"; exit 1; }
check "under XWayland the whole window is on the 1400 × 1000 output" whole_window_within 0 0 1400 1000
check_closing_ends_the_game "closing the window ends the game under XWayland"

end_checks "the whole window on the screen under openbox and under XWayland in Weston"
