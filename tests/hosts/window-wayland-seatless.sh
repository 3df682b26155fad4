#!/usr/bin/env bash
# The game started in a Wayland compositor that offers no seat, as a kiosk's does or Weston's
# headless back end, where SDL 2.26 crashes as it opens a window: it plays where it would with no
# display at all, in the terminal or as plain text, and says on standard error why there is no
# window. Weston's headless back end is the compositor, and no X display is named.
# Usage: window-wayland-seatless.sh GAME_BINARY. Exit 77 when weston or tmux is missing.
set -u
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "skipped: tmux is not installed"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" window-wayland-seatless
source "$(dirname "$0")/weston-session.bash"
skip_without_weston
trap 'end_weston; end_tmux_session' EXIT

start_weston --backend=headless-backend.so --width=1280 --height=1000 || exit 1
why="the Wayland compositor $weston_socket offers no seat"

# A whole game from a pipe, as plain text.
printf '0\r0\r0\r0\r0\r2\r' | in_weston "$binary" >"$work/game.txt" 2>"$work/game.err"
status=$?
[ "$status" -eq 0 ] || fail "the piped game ended with status $status: $(cat "$work/game.err")"
grep -q "^${number_sought% }" "$work/game.txt" || fail "the piped game was not played to its end"
grep -q "$why" "$work/game.err" || fail "standard error does not say why there is no window: $(cat "$work/game.err")"

# In the terminal, with the keys typed there; afterwards the reason is left on its screen.
echo "XDG_RUNTIME_DIR=$weston_runtime WAYLAND_DISPLAY=$weston_socket" >"$(pane_dir seatless)/env"
start seatless 80 25
wait_for seatless "$press_a_key" 30
guess_from_the_title seatless
ends_restored seatless
screen_of seatless | grep -q "$why" || fail "the terminal is not told why there is no window"

echo "a compositor without a seat: the game plays in the terminal and as plain text"
