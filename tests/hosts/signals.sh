#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT in each host: the game ends with status 128 + the signal's number
# and leaves things as they were.
# - terminal (tmux, no display): the normal screen back, the cursor shown, the terminal's mode
#   the same as before the game; the signals come during the title's melody, on the
#   instructions page and in the middle of typing a guess; so do SIGUSR1 and SIGALRM, and
#   SIGPIPE when the output's reader (`| head -c 100`) is gone; SIGHUP and SIGINT ignored from
#   the start (nohup, trap '' INT) stay ignored;
# - window (Xvfb): the window gone, the display's size unchanged; the signals come during the
#   title's melody; SIGHUP and SIGINT ignored from the start stay ignored;
# - stream (output a pipe, input a pipe kept open with nothing in it): the game ends promptly,
#   its transcript written up to the prompt it was waiting at.
# The three hosts run side by side, each in a process of its own.
# Usage: signals.sh path/to/molventarik [terminal|window|stream]
set -uo pipefail
source "$(dirname "$0")/facts.bash"

signals=(TERM HUP INT)
# The dispositions a game started from a shell's foreground has, whatever this script inherited
# (a background job of a script, for one, starts with SIGINT ignored).
default_signals=(env --default-signal=TERM,HUP,INT)

status_of_signal() { echo $((128 + $(kill -l "$1"))); }

# Waits up to `seconds` for the process to end; its status, or 124 when it is still running.
wait_for_end() { # pid seconds
  local deadline=$((SECONDS + $2)) state
  for (( ; ; )); do
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
    if [ -z "$state" ] || [ "$state" = Z ]; then
      local status=0
      wait "$1" || status=$?
      return "$status"
    fi
    [ "$SECONDS" -lt "$deadline" ] || return 124
    sleep 0.05
  done
}

terminal_cases() {
  set -e
  command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
  source "$(dirname "$0")/tmux-session.bash" "$1" signals
  trap 'exit 1' TERM INT HUP

  start TERM 80 25
  start HUP 80 25
  start INT 80 25
  start USR1 80 25
  start ALRM 80 25
  echo --ignore-signal=HUP,INT >"$(pane_dir ignored)/env"
  start ignored 80 25
  # The game's output through `head -c 100`, which is gone after the title's first bytes; the
  # keyboard is the pane's terminal, as at a shell.
  piped=$(pane_dir piped)
  mkfifo "$piped/fifo"
  head -c 100 <"$piped/fifo" >/dev/null &
  echo "$piped/fifo" >"$piped/output"
  touch "$piped/keyboard-input"
  start piped 80 25

  wait_for TERM "FISCH!" 10
  ! screen_of TERM | grep -qF "$press_a_key" || fail "the melody was over before SIGTERM"
  ends_restored TERM TERM
  echo "ok: terminal, SIGTERM during the melody"

  wait_for HUP "$press_a_key" 30
  tmux_ send-keys -t HUP Space
  wait_for HUP "$instructions_heading" 10
  ends_restored HUP HUP
  echo "ok: terminal, SIGHUP on the instructions page"

  wait_for INT "$press_a_key" 30
  tmux_ send-keys -t INT Space
  wait_for INT "$instructions_heading" 10
  tmux_ send-keys -t INT Space
  tmux_ send-keys -t INT 4
  # The two blanks that left the title and the instructions stand before it in the line.
  wait_for INT "^${guess_prompt% }   4 *$" 10
  ends_restored INT INT
  echo "ok: terminal, SIGINT in the middle of a guess"

  for signal in USR1 ALRM; do
    wait_for "$signal" "FISCH!" 10
    ends_restored "$signal" "$signal"
    echo "ok: terminal, SIG$signal during the melody"
  done

  # Set aside as by nohup and by trap '' INT: they are sent first, SIGTERM after them ends it.
  wait_for ignored "FISCH!" 10
  kill -s HUP "$(game_pid ignored)"
  kill -s INT "$(game_pid ignored)"
  ends_restored ignored TERM
  echo "ok: terminal, SIGHUP and SIGINT ignored from the start stay ignored"

  # A key at the title makes the game write on: the pipe has no reader any more.
  local deadline=$((SECONDS + 20))
  until [ -s "$piped/status" ] || [ "$SECONDS" -ge "$deadline" ]; do
    tmux_ send-keys -t piped Space
    sleep 0.5
  done
  ended_restored piped $((128 + $(kill -l PIPE))) "after its output's reader left"
  echo "ok: terminal, the output's reader gone: SIGPIPE after the terminal was given back"
}

window_cases() {
  { command -v Xvfb && command -v xdotool; } >/dev/null || { echo "Xvfb or xdotool is not installed: skipped"; exit 77; }
  source "$(dirname "$0")/window-session.bash" "$1"
  trap 'exit 1' TERM INT HUP
  start_xvfb || { cat "$work/xvfb.log"; exit 1; }
  local display_size failures=0 signal status expected
  display_size=$(xdotool getdisplaygeometry)
  for signal in "${signals[@]}"; do
    expected=$(status_of_signal "$signal")
    start_game "${default_signals[@]}"
    wait_for_window || { cat "$work/game.out"; exit 1; }
    kill -s "$signal" "$game_pid"
    wait_for_exit 100
    status=$?
    if [ "$status" != "$expected" ]; then
      echo "FAILED: window, SIG$signal: status $status, not $expected"
      cat "$work/game.out"
      failures=$((failures + 1))
    elif xdotool search --name Molventarik >/dev/null 2>&1; then
      echo "FAILED: window, SIG$signal: a window named Molventarik is still there"
      failures=$((failures + 1))
    elif [ "$(xdotool getdisplaygeometry)" != "$display_size" ]; then
      echo "FAILED: window, SIG$signal: the display is $(xdotool getdisplaygeometry), not $display_size"
      failures=$((failures + 1))
    else
      echo "ok: window, SIG$signal during the melody"
    fi
  done
  start_game env --ignore-signal=HUP,INT
  wait_for_window || { cat "$work/game.out"; exit 1; }
  kill -s HUP "$game_pid"
  kill -s INT "$game_pid"
  kill -s TERM "$game_pid"
  wait_for_exit 100
  status=$?
  if [ "$status" != "$(status_of_signal TERM)" ]; then
    echo "FAILED: window, SIGHUP and SIGINT ignored from the start, then SIGTERM: status $status"
    failures=$((failures + 1))
  else
    echo "ok: window, SIGHUP and SIGINT ignored from the start stay ignored"
  fi
  [ "$failures" -eq 0 ]
}

stream_cases() {
  local failures=0 signal dir feeder reader game status expected binary
  # Global, for the trap: this process runs the stream's cases only.
  work=$(mktemp -d "${TMPDIR:-/tmp}/molventarik-signals-stream.XXXXXX")
  children=()
  trap 'for child in "${children[@]}"; do kill "$child" 2>/dev/null; done; rm -rf "$work"' EXIT
  trap 'exit 1' TERM INT HUP
  binary=$(realpath "$1")
  for signal in "${signals[@]}"; do
    expected=$(status_of_signal "$signal")
    dir=$work/$signal
    mkdir "$dir"
    mkfifo "$dir/in" "$dir/out"
    # The input stays open and empty for as long as the feeder sleeps.
    sleep 60 >"$dir/in" &
    feeder=$!
    cat "$dir/out" >"$dir/transcript" &
    reader=$!
    env -u DISPLAY -u WAYLAND_DISPLAY "${default_signals[@]}" "$binary" <"$dir/in" >"$dir/out" 2>"$dir/errors" &
    game=$!
    children+=("$feeder" "$reader" "$game")

    local deadline=$((SECONDS + 10))
    until [[ "$(tail -n 1 "$dir/transcript")" == "$guess_prompt" ]]; do
      [ "$SECONDS" -lt "$deadline" ] || break
      sleep 0.05
    done
    if [[ "$(tail -n 1 "$dir/transcript")" != "$guess_prompt" ]]; then
      echo "FAILED: stream, SIG$signal: the prompt did not come; the transcript ends:"
      tail -n 3 "$dir/transcript"
      failures=$((failures + 1))
    fi
    kill -s "$signal" "$game"
    wait_for_end "$game" 2
    status=$?
    kill "$feeder" 2>/dev/null
    wait "$feeder" "$reader" 2>/dev/null
    if [ "$status" != "$expected" ]; then
      echo "FAILED: stream, SIG$signal: status $status (124: still running after 2 s), not $expected"
      cat "$dir/errors"
      kill -KILL "$game" 2>/dev/null
      failures=$((failures + 1))
    else
      echo "ok: stream, SIG$signal while waiting for input"
    fi
  done
  [ "$failures" -eq 0 ]
}

if [ $# -ge 2 ]; then
  "$2_cases" "$1"
  exit
fi

logs=$(mktemp -d "${TMPDIR:-/tmp}/molventarik-signals.XXXXXX")
children=()
trap 'for child in "${children[@]}"; do kill "$child" 2>/dev/null; done; wait; rm -rf "$logs"' EXIT
trap 'exit 1' TERM INT HUP

hosts=(terminal window stream)
for host in "${hosts[@]}"; do
  bash "$0" "$1" "$host" >"$logs/$host" 2>&1 &
  children+=($!)
done
failed=0
passed=0
for index in "${!hosts[@]}"; do
  status=0
  wait "${children[$index]}" || status=$?
  echo "=== ${hosts[$index]} host (status $status):"
  cat "$logs/${hosts[$index]}"
  case $status in
  0) passed=$((passed + 1)) ;;
  77) ;;
  *) failed=$((failed + 1)) ;;
  esac
done
children=()
[ "$failed" -eq 0 ] || exit 1
[ "$passed" -gt 0 ] || exit 77
echo "every signal in every host ended the game with 128 + its number and left things as they were"
