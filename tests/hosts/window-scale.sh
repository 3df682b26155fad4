#!/usr/bin/env bash
# The window on a 3840 × 2160 screen follows the desktop's scale, each way an X desktop says it:
# the DPI the X server reports (-dpi 192), Xft.dpi in the resource database (loaded by xrdb on
# a server at 96 dpi) and GDK_SCALE=2. Each time the window is at least 1.7 times as wide and as
# tall as at 96 dpi, still 4:3, and within the screen, also with a window manager's frame around
# it. At 96 dpi it is 1280 × 960, as it always was; at 192 dpi on a 1920 × 1080 screen, the
# largest that fits with its frame.
# Usage: window-scale.sh GAME_BINARY. Exit 77 when the X tools, xrdb or the window manager are
# missing.
set -u

xvfb_screen=3840x2160x24
source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools
command -v xrdb >/dev/null || { echo "skipped: xrdb is not installed"; exit 77; }
command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }

show_failure() { echo "the window is $(window_size), its frame $(frame_geometry)"; }

# The game with these environment assignments; the window's size, once it has shown, in
# $width and $height.
open_window() { # assignments...
    start_game env "$@"
    wait_for_window || { cat "$work/game.out"; exit 1; }
    # The size is set while the window is hidden: the first one seen is the last.
    IFS=x read -r width height < <(window_size)
}

end_game() {
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
}

xvfb_dpi=96
start_xvfb || exit 1
open_window
base_width=$width
base_height=$height
end_game
check "at 96 dpi the window is 1280 × 960 (got $base_width × $base_height)" [ "$base_width x $base_height" = "1280 x 960" ]

# Each way of saying 192 dpi: the server, Xft.dpi, GDK_SCALE; then the server with a window
# manager.
at_least_1_7_times() {
    [ $((width * 10)) -ge $((base_width * 17)) ] && [ $((height * 10)) -ge $((base_height * 17)) ]
}
scaled_as_at_192_dpi() { # how
    open_window "${game_env[@]}"
    check "$1: at least 1.7 times as large ($width × $height)" at_least_1_7_times
    check "$1: 4:3 ($width × $height)" [ $((width * 3)) -eq $((height * 4)) ]
    check "$1: the window and its frame within the screen" frame_within 0 0 3840 2160
    end_game
}

game_env=()
echo 'Xft.dpi: 192' | xrdb -nocpp -merge
scaled_as_at_192_dpi "Xft.dpi: 192 on a server at 96 dpi"
stop_xvfb

start_xvfb || exit 1
game_env=(GDK_SCALE=2)
scaled_as_at_192_dpi "GDK_SCALE=2 on a server at 96 dpi"
stop_xvfb

xvfb_dpi=192
start_xvfb || exit 1
game_env=()
scaled_as_at_192_dpi "the X server at 192 dpi"
start_window_manager || { echo "the window manager did not start"; cat "$work/wm.log"; exit 1; }
scaled_as_at_192_dpi "the X server at 192 dpi with a window manager"

stop_xvfb

# 192 dpi on a 1920 × 1080 screen, with a window manager: twice 1280 × 960 does not fit, the
# largest 4:3 that does, frame and all.
xvfb_screen=1920x1080x24
start_xvfb || exit 1
start_window_manager || { echo "the window manager did not start"; cat "$work/wm.log"; exit 1; }
open_window
larger_than_at_96_dpi() { [ "$width" -gt "$base_width" ] && [ "$height" -gt "$base_height" ]; }
check "1920 × 1080 at 192 dpi: larger than at 96 dpi ($width × $height)" larger_than_at_96_dpi
check "1920 × 1080 at 192 dpi: 4:3 ($width × $height)" [ $((width * 3)) -eq $((height * 4)) ]
check "1920 × 1080 at 192 dpi: the window and its frame within the screen" until_true 50 frame_within 0 0 1920 1080
end_game

end_checks "the window follows the desktop's scale"
