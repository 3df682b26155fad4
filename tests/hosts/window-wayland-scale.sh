#!/usr/bin/env bash
# The window in a Wayland compositor with a seat follows its output's scale: Weston, nested in
# an X server, with an output of 1800 × 1100 at scale 2 (3600 × 2200 pixels). The window is
# 1280 × 960 in the output's units, which the scale makes 2560 × 1920 pixels, within the
# output; GDK_SCALE, which is X11's, does not enlarge it again. Weston's scene graph, read
# through its debugging protocol, says where the window is and how large.
# Usage: window-wayland-scale.sh GAME_BINARY. Exit 77 when the X tools or weston are missing.
set -u

xvfb_screen=3840x2400x24
source "$(dirname "$0")/window-session.bash" "$1"
source "$(dirname "$0")/weston-session.bash"

skip_without_window_tools
skip_without_weston
command -v weston-debug >/dev/null || { echo "skipped: weston-debug is not installed"; exit 77; }
trap 'end_weston; end_session' EXIT

show_failure() { cat "$work/scene"; }

# The game's window in Weston's scene graph, in the output's units: "left top right bottom".
window_in_scene() {
    in_weston weston-debug scene-graph >"$work/scene" 2>&1 || return 1
    awk '/top-level window .Molventarik./ { found = 1; next }
        found && /position:/ { gsub(/[(),>-]/, " "); print $2, $3, $4, $5; exit }' "$work/scene" | grep .
}

no_window_in_scene() { ! window_in_scene >/dev/null; }

start_xvfb || exit 1
start_weston --debug --backend=x11-backend.so --use-pixman --width=1800 --height=1100 --scale=2 || exit 1

for game_env in "" GDK_SCALE=2; do
    how=${game_env:-"at the output's scale"}
    start_game in_weston $game_env
    until_true 100 window_in_scene >/dev/null
    read -r left top right bottom < <(window_in_scene)
    check "$how: the game shows in a Wayland window, not elsewhere" [ -n "${left:-}" ] || { cat "$work/game.out"; exit 1; }
    scale=$(awk '/^\tscale:/ { print $2; exit }' "$work/scene")
    width=$((right - left))
    height=$((bottom - top))
    check "$how: 1280 × 960 in the output's units (got $width × $height)" [ "$width x $height" = "1280 x 960" ]
    in_pixels() { [ $((width * scale * 10)) -ge $((1280 * 17)) ] && [ $((height * scale * 10)) -ge $((960 * 17)) ]; }
    check "$how: at least 1.7 times as large in pixels ($((width * scale)) × $((height * scale)) at the scale $scale)" in_pixels
    within_output() { [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le 1800 ] && [ "$bottom" -le 1100 ]; }
    check "$how: within the output" within_output
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=
    until_true 50 no_window_in_scene
done

end_checks "the window follows a Wayland output's scale"
