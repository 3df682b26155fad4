#!/usr/bin/env bash
# A sound server that goes away and comes back, as a desktop's does when its sound restarts: in
# the terminal host under tmux, the server is killed during the title melody and started again
# 1.3 s later. The game goes on, silently meanwhile, without a hang or a crash. What the server
# missed stays missed: once it is back, the melody's notes are heard at the melody's pace from
# where the game's timeline is, so that the last of them ends within 100 ms of the prompt that
# follows the melody, not the outage's length after it. Then, once the game has closed its idle
# device, the server goes away and comes back again, and the next sound (the falling sweep
# after five wrong guesses) is heard whole on the recording of that server's sink: a player
# that keeps one connection for all its devices needs a new one for it.
# Usage: terminal-sound-server-restart.sh GAME_BINARY. Exit 77 when tmux, pulseaudio, parec or
# python3 is missing.
set -euo pipefail

source "$(dirname "$0")/tmux-sound-session.bash" "$1" terminal-sound-server-restart
server=$work/server

start_sound_server "$server" || fail "no sound server"
make_server_real_time "$server"
keep_sink_running "$server"
record_sound_server "$server" "$work/before.raw"
start_game_into_the_melody "$server" "$work/before.raw"
kill_sound_server "$server"
stop_recording "$server"
screen_of game | grep -q "$press_a_key" && fail "the melody was over before the server went away"

# 1.3 s without a server (the outage is the scenario, not a wait for the game), then the
# server again while the melody goes on: its notes from there on are heard.
sleep 1.3
[ ! -e "$work/game/status" ] || fail "the game ended when the server went away"
start_sound_server "$server" || fail "the sound server did not start again"
make_server_real_time "$server"
record_sound_server "$server" "$work/after.raw"
keep_sink_running "$server"
# The notes heard after the outage: after the first two (what the new stream took before its
# sink was ready, and the note it went on in) at the melody's pace.
melody_heard_after game "$work/after.raw" 2
[ "$heard" -gt 0 ] || fail "nothing was heard after the server came back: the recording of its sink up to the prompt is silence"
echo "after the outage: $heard notes heard, $pace, the last ending $ending ms after the prompt"
[ "$heard" -ge 8 ] || fail "only $heard notes of the melody were heard after the server came back"
[ "$pace" = paced ] || fail "the notes after the outage did not follow at the melody's pace: $pace"
[ "$ending" -le 100 ] || fail "the melody's last note ended $ending ms after the prompt, not within 100 ms"

# The device closes after a second of silence: the game's stream leaves the server, and only
# the one that keeps the sink running is left.
deadline=$((SECONDS + 10))
until [ "$(HOME=$server PULSE_SERVER=$(sound_server_address "$server") pactl list short sink-inputs | wc -l)" = 1 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game's stream was still there 10 s after the melody"
  sleep 0.1
done
stop_recording "$server"
kill_sound_server "$server"
sleep 0.5
start_sound_server "$server" || fail "the sound server did not start a second time"
make_server_real_time "$server"
record_sound_server "$server" "$work/after-idle.raw"
keep_sink_running "$server"

tmux_ send-keys -t game Space
wait_for game "$instructions_heading" 10
tmux_ send-keys -t game Space
for guess in 1 2 3 4 5; do
  wait_for game "${guess_prompt% } *$" 10
  tmux_ send-keys -t game 0 Enter
  [ "$guess" = 5 ] || wait_for game "^$too_small" 10
done
wait_for game "${play_again_prompt%% (*}" 30
# The sweep's last samples reach the sink the device's lead and the server's buffer after the
# game has gone on to its question.
deadline=$((SECONDS + 10))
falling_sweep=$falling_sweep_samples # at 48 kHz: its sounds' ticks, gliding from one to the next
until [ "$(sound_stretches "$work/after-idle.raw" | cut -d' ' -f1)" = "$falling_sweep" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the falling sweep after the server came back was not heard whole: stretches $(sound_stretches "$work/after-idle.raw" | cut -c1-200)"
  sleep 0.2
done
tmux_ send-keys -t game 2 Enter
wait_for_file "$work/game/status" 20
[ "$(cat "$work/game/status")" = 0 ] || fail "the game ended with status $(cat "$work/game/status")"
[ $(($(sounding_samples "$work/after.raw") + $(sounding_samples "$work/after-idle.raw"))) -gt "$falling_sweep" ] ||
  fail "the melody was not heard again once the server was back"
echo "terminal host: the server went away during the melody and came back; the notes after it were on time;" \
  "it went away and came back while the game was quiet, and the next sound was heard whole"
