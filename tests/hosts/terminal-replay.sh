#!/usr/bin/env bash
# A game recorded in the terminal plays back exactly. Recorded with its output in a file, keys
# typed at the terminal: the replay through pipes writes that file's text again, byte for byte,
# and twice the same. Recorded on the terminal's screen and killed there: the replay in another
# terminal comes to the screen the recorded game showed, holds it once its records are over,
# ignores a key, and ends on Ctrl+C with the terminal given back; Ctrl+Break ends one at once.
# Usage: terminal-replay.sh path/to/molventarik
set -euo pipefail

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-replay

# The game in the pane with these arguments; its output to a file when `to-file` is given.
start_with() { # name arguments [to-file]
  local dir
  dir=$(pane_dir "$1")
  echo "$2" > "$dir/args"
  touch "$dir/keyboard-input"
  [ "${3:-}" != to-file ] || echo "$dir/game.txt" > "$dir/output"
  start "$1" 80 25
}

replay_through_pipes() { # replay output
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$binary" --replay "$1" </dev/null >"$2" ||
    fail "the replay through pipes ended with status $?"
}

# From the title's wait for a key: a blank leaves the title and another the instructions, then
# the guess 0, which is never the number sought.
leave_the_screens_and_guess_0() { # pane shows
  tmux_ send-keys -t "$1" Space
  "$2" "$1" "$instructions_heading" 10
  tmux_ send-keys -t "$1" Space 0 Enter
  "$2" "$1" "^$too_small" 10
}

# A whole game into a file: the two screens left, five guesses of 0 lose, then 2 ends it.
start_with written "--record $work/written.replay" to-file
file_shows written "$press_a_key" 30
leave_the_screens_and_guess_0 written file_shows
for _ in 1 2 3 4; do
  tmux_ send-keys -t written 0 Enter
done
file_shows written "${play_again_prompt%% (*}" 30
tmux_ send-keys -t written 2 Enter
wait_for_file "$work/written/status" 20
[ "$(cat "$work/written/status")" = 0 ] || fail "the recorded game ended with status $(cat "$work/written/status")"

replay_through_pipes "$work/written.replay" "$work/replayed.txt"
replay_through_pipes "$work/written.replay" "$work/replayed-again.txt"
cmp "$work/written/game.txt" "$work/replayed.txt" ||
  fail "the replay's text differs from the recorded game's: $(diff "$work/written/game.txt" "$work/replayed.txt")"
cmp -s "$work/replayed.txt" "$work/replayed-again.txt" || fail "two replays of one game differ"
echo "ok: a game recorded in the terminal replays through pipes to its text, twice the same"

# A game on the screen, killed at its second prompt: the replay holds what was recorded.
start_with shown "--record $work/shown.replay"
wait_for shown "$press_a_key" 30
leave_the_screens_and_guess_0 shown wait_for
tmux_ send-keys -t shown 0 Enter
third_prompt_shown() { [ "$(screen_of shown | grep -c "^${guess_prompt% }")" = 3 ]; }
wait_until 10 "the recorded game's third prompt was not written" third_prompt_shown
sleep 0.5
recorded=$(screen_of shown)
kill -KILL "$(game_pid shown)"

start_with again "--replay $work/shown.replay"
same_screen() { [ "$(screen_of again)" = "$recorded" ]; }
wait_until 60 "the replay did not come to the recorded screen: $(diff <(echo "$recorded") <(screen_of again))" same_screen
tmux_ send-keys -t again 7
sleep 1
same_screen || fail "a key changed the replay: $(diff <(echo "$recorded") <(screen_of again))"
[ ! -e "$work/again/status" ] || fail "the replay ended when its records were over"
tmux_ send-keys -t again C-c
ended_restored again 0 "after Ctrl+C"
echo "ok: the replay in a terminal comes to the recorded screen, holds it, and Ctrl+C ends it"

start_with broken "--replay $work/shown.replay"
wait_for broken "$title" 30
tmux_ send-keys -t broken C-M-c
ended_restored broken 0 "after Ctrl+Break during the replay's title"
echo "ok: Ctrl+Break (Ctrl+Alt+C) ends a replay at once"

echo "replays of the terminal: as expected"
