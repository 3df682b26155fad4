#!/usr/bin/env bash
# What the game does with its sound where the player cannot hear it, in the terminal host under
# tmux, three games side by side, each played from the title to a lost round and the answer 2:
# - with no audio device to be had, it plays silently, keeping the melody's timing, and once
#   the terminal is given back it says so, once, on standard error;
# - in an SSH session with no sound server forwarded, it plays silently although a server is
#   there (its sink's recording stays silent), and says after the game how to hear it;
# - in the same session, asked for its sound with MOLVENTARIK_SOUND=on, it plays it and says
#   nothing;
# - with PULSE_SERVER naming a server that takes the connection and never answers, it starts
#   all the same, plays silently, and says that the server did not answer.
# The game's screen never shows any of it. Usage: terminal-sound.sh GAME_BINARY
# Exit 77 when tmux, pulseaudio, parec or python3 is missing.
set -euo pipefail

source "$(dirname "$0")/tmux-sound-session.bash" "$1" terminal-sound
mute_server=
trap '[ -z "$mute_server" ] || kill "$mute_server"; end_sound_session' EXIT

start_sound_server "$work/remote-server" || fail "no sound server"
start_sound_server "$work/asked-server" || fail "no sound server"
record_sound_server "$work/remote-server" "$work/remote.raw"
record_sound_server "$work/asked-server" "$work/asked.raw"
python3 -c '
import socket, sys
listening = socket.socket(socket.AF_UNIX)
listening.bind(sys.argv[1])
listening.listen(8)
taken = []
while True:
    taken.append(listening.accept()[0])' "$work/mute-server" &
mute_server=$!
wait_until 10 "the server that never answers did not start" test -S "$work/mute-server"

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
start_with nodevice SDL_AUDIODRIVER=pulseaudio "PULSE_SERVER=unix:$work/nowhere/native" "XDG_RUNTIME_DIR=$work/nowhere"
start_with remote "$ssh_session" "XDG_RUNTIME_DIR=$work/remote-server"
start_with asked "$ssh_session" "XDG_RUNTIME_DIR=$work/asked-server" MOLVENTARIK_SOUND=on
start_with mute "PULSE_SERVER=unix:$work/mute-server" "XDG_RUNTIME_DIR=$work/nowhere" "HOME=$work/mute"
games=(nodevice remote asked mute)

# The melody takes its time, heard or not, from the title until it asks for a key.
declare -A titled=() prompted=()
deadline=$((SECONDS + 90))
while [ ${#prompted[@]} -lt ${#games[@]} ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the title did not ask for a key"
  for game in "${games[@]}"; do
    screen=$(screen_of "$game")
    [ -n "${titled[$game]:-}" ] || ! grep -q "$title" <<<"$screen" || titled[$game]=$EPOCHREALTIME
    [ -n "${prompted[$game]:-}" ] || ! grep -q "$press_a_key" <<<"$screen" || prompted[$game]=$EPOCHREALTIME
  done
  sleep 0.1
done
for game in "${games[@]}"; do
  melody=$(python3 -c "print(f'{${prompted[$game]} - ${titled[$game]:-0}:.1f}')")
  python3 -c "import sys; sys.exit(0 if $melody >= $melody_seconds - 0.4 else 1)" || fail "$game: the melody took $melody s, not its $melody_seconds s"
done

# Five guesses of 0 lose the round (with the falling sweep), and 2 ends the game.
for game in "${games[@]}"; do
  tmux_ send-keys -t "$game" Space
  wait_for "$game" "$instructions_heading" 10
  tmux_ send-keys -t "$game" Space
  for guess in 1 2 3 4 5; do
    wait_for "$game" "${guess_prompt% } *$" 10
    tmux_ send-keys -t "$game" 0 Enter
    [ "$guess" = 5 ] || wait_for "$game" "^$too_small" 10
  done
done
for game in "${games[@]}"; do
  wait_for "$game" "${play_again_prompt%% (*}" 30
  ! screen_of "$game" | grep -q "molventarik:" || fail "$game shows the notice on the game's screen"
  tmux_ send-keys -t "$game" 2 Enter
done
for game in "${games[@]}"; do
  wait_for_file "$work/$game/status" 20
  [ "$(cat "$work/$game/status")" = 0 ] || fail "$game ended with status $(cat "$work/$game/status")"
done
stop_recording "$work/remote-server"
stop_recording "$work/asked-server"

notices() { screen_of "$1" | grep -c "^molventarik: the game was silent" || true; }
[ "$(notices nodevice)" = 1 ] || fail "without a device the game did not say so once after the game"
screen_of nodevice | grep -q "no audio device could be opened" || fail "the notice does not say there was no device"
# The server named in PULSE_SERVER and its own answer, however the lines fall.
screen_of nodevice | tr '\n' ' ' | sed 's/   */ /g' |
  grep -qF "the sound server unix:$work/nowhere/native in PULSE_SERVER: Connection refused" ||
  fail "the notice does not name the sound server and its answer"
[ "$(notices mute)" = 1 ] || fail "with a server that never answers the game did not say once that it was silent"
screen_of mute | tr '\n' ' ' | sed 's/   */ /g' | grep -qF "in PULSE_SERVER: it did not answer within two seconds" ||
  fail "the notice does not say that the server did not answer"
# Each line of the notices within the 80-column pane, which joins back what it wrapped.
for game in nodevice remote mute; do
  wide=$(tmux_ capture-pane -p -J -t "$game" | sed -n '/^molventarik:/,$p' | sed 's/ *$//' | awk 'length($0) > 80')
  [ -z "$wide" ] || fail "the $game notice has a line wider than 80 columns: $wide"
done
[ "$(notices remote)" = 1 ] || fail "in the SSH session the game did not say once that it was silent"
screen_of remote | grep -q "PULSE_SERVER" || fail "the SSH notice does not say how to hear the sound"
[ "$(notices asked)" = 0 ] || fail "the game asked for its sound still says it was silent"

[ "$(sounding_samples "$work/remote.raw")" = 0 ] || fail "the SSH session's game sounded on the machine logged into"
# The melody, the falling sweep: sound the recording holds from the game asked to play it.
[ "$(sounding_samples "$work/asked.raw")" -gt 480000 ] || fail "the game asked for its sound was not heard"
echo "terminal host: silent without a device, over SSH and with a server that never answers, saying so once after the game; heard when asked"
