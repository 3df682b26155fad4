#!/usr/bin/env bash
# A sound server that goes away and comes back, as a desktop's does when its sound restarts: in
# the terminal host under tmux, the server is killed during the title melody and started again
# a second and a half later. The game goes on, silently meanwhile, without a hang or a crash;
# the melody is heard again from the new server on, and the next sound after it (the falling
# sweep after five wrong guesses) is heard whole on the recording of the new server's sink.
# Usage: terminal-sound-server-restart.sh GAME_BINARY. Exit 77 when tmux, pulseaudio, parec or
# python3 is missing.
set -euo pipefail

command -v tmux >/dev/null || { echo "skipped: tmux is not installed"; exit 77; }
here=$(dirname "$0")
source "$here/sound-server.bash"
sound_tools_present || { echo "skipped: pulseaudio, parec or python3 is not installed"; exit 77; }
unset PULSE_SERVER SSH_CONNECTION MOLVENTARIK_SOUND SDL_AUDIODRIVER XDG_RUNTIME_DIR
source "$here/tmux-session.bash" "$1" terminal-sound-server-restart
server=$work/server
trap 'end_sound_servers "$server"; end_tmux_session' EXIT

start_sound_server "$server" || fail "no sound server"
make_server_real_time "$server"
keep_sink_running "$server"
record_sound_server "$server" "$work/before.raw"
mkdir -p "$work/game"
panes+=(game)
tmux_ new-session -d -s game -x 80 -y 25 -e SDL_AUDIODRIVER=pulseaudio -e "PULSE_SERVER=$(sound_server_address "$server")" \
  -e "XDG_RUNTIME_DIR=$server" "$work/run.sh $work/game"

# Into the melody: the server has played some of it.
deadline=$((SECONDS + 30))
until [ -s "$work/before.raw" ] && [ "$(sounding_samples "$work/before.raw")" -gt 48000 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the melody was not heard"
  sleep 0.2
done
kill_sound_server "$server"
stop_recording "$server"
screen_of game | grep -q "Bitte Taste drücken!" && fail "the melody was over before the server went away"

# A second and a half without a server (the outage is the scenario, not a wait for the game),
# then the server again while the melody goes on: its notes from there on are heard.
sleep 1.5
[ ! -e "$work/game/status" ] || fail "the game ended when the server went away"
start_sound_server "$server" || fail "the sound server did not start again"
make_server_real_time "$server"
keep_sink_running "$server"
record_sound_server "$server" "$work/after.raw"
wait_for game "Bitte Taste drücken!" 40

tmux_ send-keys -t game Space
wait_for game "SPIELANLEITUNG:" 10
tmux_ send-keys -t game Space
for guess in 1 2 3 4 5; do
  wait_for game "Bitte raten Sie die Zahl: *$" 10
  tmux_ send-keys -t game 0 Enter
  [ "$guess" = 5 ] || wait_for game "^Leider zu klein!" 10
done
wait_for game "Noch ein Spiel" 30
# The sweep's last samples reach the sink the device's lead and the server's buffer after the
# game has gone on to its question.
deadline=$((SECONDS + 10))
falling_sweep=218987 # samples at 48 kHz: its sounds' ticks, gliding from one to the next
until [ "$(sound_stretches "$work/after.raw" | cut -d' ' -f1)" = "$falling_sweep" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the falling sweep after the server came back was not heard whole: stretches $(sound_stretches "$work/after.raw" | cut -c1-200)"
  sleep 0.2
done
tmux_ send-keys -t game 2 Enter
wait_for_file "$work/game/status" 20
[ "$(cat "$work/game/status")" = 0 ] || fail "the game ended with status $(cat "$work/game/status")"
[ "$(sounding_samples "$work/after.raw")" -gt "$falling_sweep" ] || fail "the melody was not heard again once the server was back"
echo "terminal host: the server went away during the melody and came back; the game went on and its next sound was heard whole"
