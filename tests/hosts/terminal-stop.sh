#!/usr/bin/env bash
# The terminal host stopped with SIGTSTP during the title's melody at an interactive shell, and
# brought back with `fg` some seconds later: the melody goes on where it halted, so the title's
# invitation, which comes when the melody is over, comes that much later than in a pane where
# the game was not stopped. The sound goes to SDL's disk audio driver, which takes it at the pace
# of a real device and stands still with the process, as a device's queue does.
# Usage: terminal-stop.sh path/to/molventarik
set -euo pipefail

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-stop

stop_seconds=4

# An interactive bash in each pane, with job control, as a player has; the game its foreground job.
for pane in stopped steady; do
  start_shell "$pane" 80 25
done
for pane in stopped steady; do
  wait_for "$pane" '^\$' 10
  tmux_ send-keys -t "$pane" "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null $binary" Enter
done

# The game, the child of the pane's shell, found in /proc (a minimal system has no pgrep).
game_of() { # pane
  local shell stat pid comm state parent rest
  shell=$(tmux_ display -p -t "$1" '#{pane_pid}')
  for stat in /proc/[0-9]*/stat; do
    { read -r pid comm state parent rest <"$stat"; } 2>/dev/null || continue
    [ "$parent" = "$shell" ] && [ "$comm" = "(molventarik)" ] && { echo "$pid"; return; }
  done
  return 0
}

# Seconds (to a tenth) from the title's last line to its invitation.
melody_seconds() { # pane [stop]
  wait_for "$1" "FISCH!" 10
  local start=$EPOCHREALTIME
  if [ -n "${2:-}" ]; then
    local game
    game=$(game_of "$1")
    # Where the game cannot be told apart among the pane's processes, nothing is stopped.
    [ -n "$game" ] || { touch "$work/no-game"; echo 0; return 0; }
    kill -s TSTP "$game"
    wait_for "$1" "Stopped" 5
    sleep "$stop_seconds"
    tmux_ send-keys -t "$1" fg Enter
  fi
  wait_for "$1" "Bitte Taste drücken!" 60
  echo "$start $EPOCHREALTIME" | awk '{ printf "%.1f", $2 - $1 }'
}

melody_seconds steady >"$work/steady" &
stopped=$(melody_seconds stopped stop)
wait $!
steady=$(cat "$work/steady")
[ ! -e "$work/no-game" ] || { echo "skipped: the game's process is not among the pane shell's children here"; exit 77; }
echo "the melody took $steady s, and $stopped s with a stop of $stop_seconds s"
awk -v steady="$steady" -v stopped="$stopped" -v stop="$stop_seconds" 'BEGIN { exit !(stopped - steady >= stop - 1) }' ||
  fail "after the stop the melody ended only $(awk -v a="$stopped" -v b="$steady" 'BEGIN { print a - b }') s later than without"
kill -s TERM "$(game_of stopped)" "$(game_of steady)"
echo "terminal host: the melody goes on after a stop where it halted"
