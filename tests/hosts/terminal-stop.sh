#!/usr/bin/env bash
# The terminal host stopped during the title's melody at an interactive shell, by SIGTSTP from
# elsewhere in one pane and by the player's Ctrl+Z in another, and brought back with `fg` some
# seconds later: the melody goes on where it halted, so the title's invitation, which comes when
# the melody is over, comes that much later than in a pane where the game was not stopped. The sound goes to SDL's disk audio driver, which takes it at the pace
# of a real device and stands still with the process, as a device's queue does.
# Usage: terminal-stop.sh path/to/molventarik
set -euo pipefail
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-stop

stop_seconds=4

# An interactive bash in each pane, with job control, as a player has; the game its foreground job.
for pane in stopped suspended steady; do
  start_shell "$pane" 80 25
done
for pane in stopped suspended steady; do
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

# Seconds (to a tenth) from the title's last line to its invitation, stopped by `kill` or by
# Ctrl+Z or not at all.
melody_seconds() { # pane [kill|ctrl-z]
  wait_for "$1" "FISCH!" 10
  local start=$EPOCHREALTIME
  if [ "${2:-}" = kill ]; then
    local game
    game=$(game_of "$1")
    # Where the game cannot be told apart among the pane's processes, nothing is stopped.
    [ -n "$game" ] || { touch "$work/no-game"; echo 0; return 0; }
    kill -s TSTP "$game"
  elif [ "${2:-}" = ctrl-z ]; then
    tmux_ send-keys -t "$1" C-z
  fi
  if [ -n "${2:-}" ]; then
    wait_for "$1" "Stopped" 5
    sleep "$stop_seconds"
    tmux_ send-keys -t "$1" fg Enter
  fi
  wait_for "$1" "$press_a_key" 60
  echo "$start $EPOCHREALTIME" | awk '{ printf "%.1f", $2 - $1 }'
}

melody_seconds steady >"$work/steady" &
steady_measure=$!
melody_seconds suspended ctrl-z >"$work/suspended" &
suspended_measure=$!
stopped=$(melody_seconds stopped kill)
# What a pane measured in the background says when it failed.
wait "$steady_measure" || fail "in the background: $(cat "$work/steady")"
wait "$suspended_measure" || fail "in the background: $(cat "$work/suspended")"
steady=$(cat "$work/steady")
suspended=$(cat "$work/suspended")
[ ! -e "$work/no-game" ] || { echo "skipped: the game's process is not among the pane shell's children here"; exit 77; }
echo "the melody took $steady s, $stopped s with a stop of $stop_seconds s by kill, $suspended s by Ctrl+Z"
for how in stopped suspended; do
  awk -v steady="$steady" -v stopped="${!how}" -v stop="$stop_seconds" 'BEGIN { exit !(stopped - steady >= stop - 1) }' ||
    fail "after the stop in pane $how the melody ended only $(awk -v a="${!how}" -v b="$steady" 'BEGIN { print a - b }') s later than without"
done
kill -s TERM "$(game_of stopped)" "$(game_of suspended)" "$(game_of steady)"
echo "terminal host: the melody goes on after a stop where it halted"
