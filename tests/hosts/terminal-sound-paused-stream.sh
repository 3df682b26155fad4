#!/usr/bin/env bash
# A stream its sound server stopped playing: in the terminal host under tmux, with PipeWire and
# its PulseAudio server on a null sink, the sink is suspended during the title melody and
# resumed a second later. PipeWire pauses the streams on the sink and leaves every one of them
# silent when it runs again, while it goes on taking their samples (a recording of the sink's
# monitor stalls the same way, and is started again after the resume). The game replaces its
# device, and the melody goes on at its pace from where its timeline is: the last note ends
# well within the stall's length (a second) of the prompt that follows the melody, and the
# falling sweep after the round is heard whole.
# Usage: terminal-sound-paused-stream.sh GAME_BINARY. Exit 77 when tmux, PipeWire, parec or
# python3 is missing.
set -euo pipefail

source "$(dirname "$0")/tmux-sound-session.bash" "$1" terminal-sound-paused-stream
pipewire_present || { echo "skipped: pipewire, pipewire-pulse or wireplumber is not installed"; exit 77; }
server=$work/server

start_pipewire_server "$server" || fail "PipeWire did not start"
keep_sink_running "$server"
record_sound_server "$server" "$work/before.raw"
start_game_into_the_melody "$server" "$work/before.raw"
address=$(sound_server_address "$server")
pactl_() { HOME=$server PULSE_SERVER=$address pactl "$@"; }
pactl_ suspend-sink molventarik 1
sleep 1
pactl_ suspend-sink molventarik 0
stop_recording "$server"
record_sound_server "$server" "$work/after.raw"
screen_of game | grep -q "$press_a_key" && fail "the melody was over before the sink was resumed"

# The notes heard after the resume: after the first (which the new stream may join partway) at
# the melody's pace, and the last of them not the stall's second late. The recording on PipeWire
# asks for 100 ms, and hands its samples over as much later: after the suspend, the last one
# ended 176-196 ms after the prompt with PipeWire 0.3, and 113-193 ms with PipeWire 1.4 (Debian
# 13) with every core busy twice over.
melody_heard_after game "$work/after.raw" 1
[ "$heard" -gt 0 ] || fail "nothing was heard after the sink was resumed: the game's stream stayed silent"
echo "after the sink's suspend and resume: $heard notes heard, $pace, the last ending $ending ms after the prompt"
[ "$heard" -ge 8 ] || fail "only $heard notes of the melody were heard after the sink was resumed"
[ "$pace" = paced ] || fail "the notes after the resume did not follow at the melody's pace: $pace"
[ "$ending" -le 500 ] || fail "the melody's last note ended $ending ms after the prompt, not within half the stall's second"

# The devices opened after it play whole: the falling sweep after five wrong guesses.
lose_a_round game
deadline=$((SECONDS + 10))
until [ "$(sound_stretches "$work/after.raw" | cut -d' ' -f1)" = "$falling_sweep_samples" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the falling sweep after the resume was not heard whole: stretches $(sound_stretches "$work/after.raw" | cut -c1-200)"
  sleep 0.2
done
tmux_ send-keys -t game 2 Enter
wait_for_file "$work/game/status" 20
[ "$(cat "$work/game/status")" = 0 ] || fail "the game ended with status $(cat "$work/game/status")"
echo "terminal host: PipeWire paused the game's stream during the melody; the game replaced it, the notes after it" \
  "were on time, and the falling sweep afterwards was whole"
