#!/usr/bin/env bash
# What the game's threads cost while its sound plays on a real device: the title melody through
# a private PulseAudio server on a null sink, in the terminal host under tmux or the window host
# under Xvfb. Over eight seconds of the melody, each thread of the game's process (from
# /proc/PID/task) uses at most a tenth of a core: a thread that polls instead of sleeping until
# it has work takes a whole one while anything sounds, and the same melody's sound is on the
# sink's recording meanwhile, so that the device was really playing.
# Usage: sound-processor.sh GAME_BINARY terminal|window. Exit 77 when a tool is missing.
set -euo pipefail
source "$(dirname "$0")/facts.bash"

here=$(dirname "$0")
source "$here/sound-server.bash"
sound_tools_present || { echo "skipped: pulseaudio, parec or python3 is not installed"; exit 77; }
unset PULSE_SERVER SSH_CONNECTION MOLVENTARIK_SOUND SDL_AUDIODRIVER XDG_RUNTIME_DIR
host=$2

# Each thread's processor time in nanoseconds, a line each: thread id, time, name.
thread_times() { # pid
  for task in /proc/"$1"/task/*; do
    local time name
    time=$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null) || continue
    name=$(cat "$task/comm" 2>/dev/null) || continue
    echo "${task##*/} $time $name"
  done
}

# The threads' shares of a core between two snapshots taken `seconds` apart, the largest first;
# a thread that began meanwhile counts from nothing.
thread_shares() { # before after seconds
  awk -v seconds="$3" 'NR == FNR { before[$1] = $2; next }
    { printf "%.1f %% %s (thread %s)\n", ($2 - before[$1]) / seconds / 1e7, $3, $1 }' "$1" "$2" | sort -rn
}
# The whole process's share, in per cent of one core.
process_share() { # before after seconds
  awk -v seconds="$3" 'NR == FNR { before[$1] = $2; next } { used += $2 - before[$1] }
    END { printf "%.2f", used / seconds / 1e7 }' "$1" "$2"
}

measured_seconds=8
most_per_thread=10 # per cent of one core

case $host in
terminal)
  command -v tmux >/dev/null || { echo "skipped: tmux is not installed"; exit 77; }
  source "$here/tmux-session.bash" "$1" sound-processor
  server=$work/server
  trap 'end_sound_servers "$server"; end_tmux_session' EXIT
  start_sound_server "$server" || fail "no sound server"
  keep_sink_running "$server"
  record_sound_server "$server" "$work/melody.raw"
  mkdir -p "$work/game"
  panes+=(game)
  tmux_ new-session -d -s game -x 80 -y 25 -e SDL_AUDIODRIVER=pulseaudio \
    -e "PULSE_SERVER=$(sound_server_address "$server")" -e "XDG_RUNTIME_DIR=$server" -e "HOME=$work/game" "$work/run.sh $work/game"
  wait_for game "$title" 20
  wait_for_file "$work/game/pid" 10
  pid=$(cat "$work/game/pid")
  still_in_the_melody() { ! screen_of game | grep -q "$press_a_key"; }
  ;;
window)
  source "$here/window-session.bash" "$1"
  skip_without_window_tools
  server=$work/server
  trap 'end_sound_servers "$server"; end_session' EXIT
  fail() {
    echo "FAILED: $*"
    cat "$work/game.out"
    exit 1
  }
  start_xvfb || fail "no X server"
  start_sound_server "$server" || fail "no sound server"
  keep_sink_running "$server"
  record_sound_server "$server" "$work/melody.raw"
  start_game env SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="$(sound_server_address "$server")" XDG_RUNTIME_DIR="$server" HOME="$work"
  wait_for_window || fail "no window appeared"
  wait_for_screen "$title" 200 || fail "the title was not shown"
  pid=$game_pid
  still_in_the_melody() { read_screen && ! grep -q "$press_a_key" "$work/cells"; }
  ;;
*)
  echo "usage: sound-processor.sh GAME_BINARY terminal|window"
  exit 2
  ;;
esac

# Measured once the melody is heard at the sink, so that the device is open and playing.
deadline=$((SECONDS + 20))
until [ -s "$work/melody.raw" ] && [ "$(sounding_samples "$work/melody.raw")" -gt 4800 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the melody was not heard"
  sleep 0.1
done
heard_before=$(sounding_samples "$work/melody.raw")
thread_times "$pid" >"$work/before"
started=$EPOCHREALTIME
sleep "$measured_seconds"
thread_times "$pid" >"$work/after"
seconds=$(python3 -c "print(f'{$EPOCHREALTIME - $started:.1f}')")
still_in_the_melody || fail "the melody was over before the measurement ended"
heard=$(($(sounding_samples "$work/melody.raw") - heard_before))

thread_shares "$work/before" "$work/after" "$seconds" >"$work/shares"
echo "$host host, over $seconds s of the title melody: the process used $(process_share "$work/before" "$work/after" "$seconds") % of one core; its threads:"
cat "$work/shares"
# Six seconds of tone at least: the melody sounds seven eighths of each note.
[ "$heard" -gt $((48000 * 6)) ] || fail "only $heard samples of sound reached the sink while it was measured"
top=$(head -1 "$work/shares" | cut -d' ' -f1)
python3 -c "import sys; sys.exit(0 if $top <= $most_per_thread else 1)" ||
  fail "a thread used $(head -1 "$work/shares") of a core while the melody played"
echo "$host host: no thread used more than $most_per_thread % of a core while the melody played"
