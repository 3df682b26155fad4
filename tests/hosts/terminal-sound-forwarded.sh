#!/usr/bin/env bash
# Sound over SSH as the game's notice tells it, in the terminal host under tmux: a PulseAudio
# server that hands its clients shared memory, as a desktop's does, reached through a socket
# that carries its bytes and no file descriptors, as `ssh -R` forwards one; the game in an SSH
# session with PULSE_SERVER naming that socket and nothing else set. Two games side by side:
# - the game turns the shared memory off itself, and its melody is heard on the server's sink;
# - with the player's own client configuration named in PULSE_CLIENTCONFIG (an empty one, which
#   leaves the shared memory on), the game keeps it; the server refuses it, and after the game
#   the notice names the server in PULSE_SERVER and its error, "Protocol error" (not that of
#   SDL's fallback to ALSA), in lines of at most 80 columns.
# Usage: terminal-sound-forwarded.sh GAME_BINARY. Exit 77 when tmux, pulseaudio, parec or
# python3 is missing.
set -euo pipefail

command -v tmux >/dev/null || { echo "skipped: tmux is not installed"; exit 77; }
here=$(dirname "$0")
source "$here/sound-server.bash"
sound_tools_present || { echo "skipped: pulseaudio, parec or python3 is not installed"; exit 77; }
unset PULSE_SERVER PULSE_CLIENTCONFIG SSH_CONNECTION MOLVENTARIK_SOUND SDL_AUDIODRIVER XDG_RUNTIME_DIR
source "$here/tmux-session.bash" "$1" terminal-sound-forwarded
server=$work/server
trap 'end_sound_servers "$server"; end_tmux_session' EXIT

start_sound_server "$server" shared-memory || fail "no sound server"
forward_sound_server "$server" "$work/pulse-forwarded" || fail "the server's socket was not forwarded"
PULSE_SERVER=unix:$work/pulse-forwarded pactl info >/dev/null 2>&1 &&
  fail "a client that keeps shared memory on was not refused through the forwarded socket"
keep_sink_running "$server"
record_sound_server "$server" "$work/heard.raw"
: >"$work/client.conf"

start_with() { # name environment...
  local name=$1
  shift
  mkdir -p "$work/$name"
  panes+=("$name")
  local settings=()
  for setting in "$@"; do settings+=(-e "$setting"); done
  tmux_ new-session -d -s "$name" -x 80 -y 25 "${settings[@]}" "$work/run.sh $work/$name"
}
ssh_session="SSH_CONNECTION=192.0.2.1 50022 192.0.2.2 22"
# No runtime folder of a desktop's: the forwarded socket is all there is to be found.
start_with forwarded "$ssh_session" "PULSE_SERVER=unix:$work/pulse-forwarded" "XDG_RUNTIME_DIR=$work/nothing"
start_with own-config "$ssh_session" "PULSE_SERVER=unix:$work/pulse-forwarded" "XDG_RUNTIME_DIR=$work/nothing" \
  "PULSE_CLIENTCONFIG=$work/client.conf"

for game in forwarded own-config; do
  wait_for "$game" "Bitte Taste drücken!" 60
done
# The melody's seven eighths of 14.4 s were heard from one game.
[ "$(sounding_samples "$work/heard.raw")" -gt $((48000 * 12)) ] ||
  fail "the melody was not heard through the forwarded socket: $(sounding_samples "$work/heard.raw") samples"
# Five guesses of 0 lose the round, and 2 ends the game.
for game in forwarded own-config; do
  tmux_ send-keys -t "$game" Space
  wait_for "$game" "SPIELANLEITUNG:" 10
  tmux_ send-keys -t "$game" Space
  for guess in 1 2 3 4 5; do
    wait_for "$game" "Bitte raten Sie die Zahl: *$" 10
    tmux_ send-keys -t "$game" 0 Enter
    [ "$guess" = 5 ] || wait_for "$game" "^Leider zu klein!" 10
  done
done
for game in forwarded own-config; do
  wait_for "$game" "Noch ein Spiel" 30
  tmux_ send-keys -t "$game" 2 Enter
done
for game in forwarded own-config; do
  wait_for_file "$work/$game/status" 20
  [ "$(cat "$work/$game/status")" = 0 ] || fail "$game ended with status $(cat "$work/$game/status")"
done

! screen_of forwarded | grep -q "molventarik:" || fail "the game heard through the forwarded socket says it was silent"
notice=$(screen_of own-config | sed -n '/^molventarik: the game was silent/,$p' | sed '/^$/,$d')
echo "$notice"
unwrapped=$(tr '\n' ' ' <<<"$notice" | sed 's/  */ /g')
grep -qF "the sound server unix:$work/pulse-forwarded in PULSE_SERVER: Protocol error" <<<"$unwrapped" ||
  fail "the notice does not name the server's own error"
! awk 'length($0) > 80 { found = 1 } END { exit !found }' <<<"$notice" || fail "a line of the notice is wider than 80 columns"
echo "terminal host: heard through a forwarded socket; the server's own error named where it refused"
