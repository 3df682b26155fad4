#!/usr/bin/env bash
# The terminal host under tmux with the typed lines from a pipe, as `printf '0\r0\r' |
# molventarik` at a shell: the screens are left with keys on the keyboard, the guesses come
# from the pipe. When the pipe ends, the game ends at once with the error report, or with
# "*Break*" after a Ctrl+C in the pipe; neither waits for a key, and each must still be on the
# terminal after the game has given it back.
# Usage: terminal-redirected.sh path/to/molventarik
set -euo pipefail
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-redirected

start_piped() { # name bytes
  mkdir -p "$work/$1"
  panes+=("$1")
  printf "$2" >"$work/$1/input"
  tmux_ new-session -d -s "$1" -x 80 -y 25 \
    "cat '$work/$1/input' | env -u DISPLAY -u WAYLAND_DISPLAY '$binary'; echo \"status \$?\"; exec sleep 600"
}

start_piped error '0\r0\r'
start_piped break '12\003'

for pane in error break; do
  wait_for "$pane" "$press_a_key" 30
  tmux_ send-keys -t "$pane" Space
  wait_for "$pane" "$instructions_heading" 10
  tmux_ send-keys -t "$pane" Space
done

# Two guesses of 0, never the number sought, so the third prompt meets the pipe's end whatever
# the time of day: after a win the play-again question would take the next line, and an answer
# other than 1 or 2 waits for a key.
wait_for error "^status 1$" 20
[ "$(pane_flags error)" = "0 1" ] || fail "the error pane is not back on the normal screen"
screen_of error | grep -qE "^Input past end of file in line 1 of module MOLVEN   at address [0-9A-F]{4}:[0-9A-F]{4}$" ||
  fail "the error report is not on the terminal after the game"
echo "ok: the error report stays on the terminal"

wait_for break "^status 0$" 10
[ "$(pane_flags break)" = "0 1" ] || fail "the break pane is not back on the normal screen"
screen_of break | grep -qE '^\*Break\*$' || fail "*Break* is not on the terminal after the game"
echo "ok: *Break* stays on the terminal"

echo "terminal with redirected input: the last words stay on the terminal"
