#!/usr/bin/env bash
# Sound over SSH as the game's notice tells it, in the terminal host under tmux: a PulseAudio
# server that hands its clients shared memory, as a desktop's does, reached through a socket
# that carries its bytes and no file descriptors, as `ssh -R` forwards one; the game in an SSH
# session with PULSE_SERVER naming that socket and nothing else set. A client that keeps the
# shared memory on is refused there ("Protocol error"); the game turns it off itself, its
# melody is heard on the server's sink, and it says nothing about being silent.
# Usage: terminal-sound-forwarded.sh GAME_BINARY. Exit 77 when tmux, pulseaudio, parec or
# python3 is missing.
set -euo pipefail

source "$(dirname "$0")/tmux-sound-session.bash" "$1" terminal-sound-forwarded
server=$work/server

start_sound_server "$server" shared-memory || fail "no sound server"
forward_sound_server "$server" "$work/pulse-forwarded" || fail "the server's socket was not forwarded"
refused() {
  for _ in 1 2 3; do
    [[ "$(HOME=$work PULSE_SERVER=unix:$work/pulse-forwarded pactl info 2>&1)" == *"Protocol error"* ]] && return 0
  done
  return 1
}
refused || fail "a client that keeps shared memory on was not refused through the forwarded socket"
keep_sink_running "$server"
record_sound_server "$server" "$work/heard.raw"

# An SSH session with no desktop's runtime folder: the forwarded socket is all there is to find.
mkdir -p "$work/game"
panes+=(game)
tmux_ new-session -d -s game -x 80 -y 25 -e "SSH_CONNECTION=192.0.2.1 50022 192.0.2.2 22" \
  -e "PULSE_SERVER=unix:$work/pulse-forwarded" -e "XDG_RUNTIME_DIR=$work/nothing" -e "HOME=$work/game" "$work/run.sh $work/game"
heard_to_the_end game "$work/heard.raw" "through the forwarded socket"
echo "terminal host: heard through a socket forwarded as ssh -R forwards one"
