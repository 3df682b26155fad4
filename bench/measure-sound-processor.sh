#!/usr/bin/env bash
# The processor the game uses while its sound plays: the title melody through a PulseAudio
# server of its own on a null sink, in the terminal host (a tmux pane) and in the window host
# (Xvfb), each over ten seconds of the melody once it is heard at the sink, all of the process's
# threads summed; and for scale pacat, playing a square wave as long at the same server buffer
# (90 ms). Usage: bench/measure-sound-processor.sh GAME_BINARY
set -u
export LC_ALL=C.UTF-8

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/hosts/sound-server.bash"
source "$here/../tests/hosts/window-session.bash" "$1"
if ! sound_tools_present; then
    echo "sound processor: not measured, pulseaudio, parec, pactl or python3 is not installed"
    exit 0
fi
unset PULSE_SERVER SSH_CONNECTION MOLVENTARIK_SOUND SDL_AUDIODRIVER XDG_RUNTIME_DIR
server=$work/server
socket="molventarik-measure-sound-$$"
tmux_() { TERM=${TERM:-xterm} tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; end_sound_servers "$server"; end_session' EXIT
seconds=10

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }
# Processor milliseconds per second of sound over the measured seconds, and the share of a core.
measure() { # pid
    local before
    before=$(cpu_ns "$1")
    sleep "$seconds"
    awk -v ns="$(($(cpu_ns "$1") - before))" -v s="$seconds" \
        'BEGIN { printf "%.2f ms of processor per second of sound (%.2f %% of one core)", ns / 1e6 / s, ns / 1e7 / s }'
}
# Until the sink has heard a tenth of a second of the game's sound since the recording began.
until_heard() { # recording
    for _ in $(seq 200); do
        [ -s "$1" ] && [ "$(sounding_samples "$1")" -gt 4800 ] && return 0
        sleep 0.1
    done
    return 1
}
sound_environment=(SDL_AUDIODRIVER=pulseaudio "PULSE_SERVER=$(sound_server_address "$server")" "XDG_RUNTIME_DIR=$server")

start_sound_server "$server" >/dev/null || { echo "sound processor: not measured, the sound server did not start"; exit 0; }
keep_sink_running "$server"

if command -v tmux >/dev/null; then
    record_sound_server "$server" "$work/terminal.raw"
    cat >"$work/run.sh" <<EOF
#!/bin/sh
env -u DISPLAY -u WAYLAND_DISPLAY ${sound_environment[*]} "$game_binary" &
echo \$! > "$work/terminal.pid"
wait
EOF
    chmod +x "$work/run.sh"
    tmux_ new-session -d -s game -x 80 -y 25 "$work/run.sh"
    if until_heard "$work/terminal.raw"; then
        echo "sound, terminal host, over $seconds s of the title melody: $(measure "$(cat "$work/terminal.pid")")"
    else
        echo "sound, terminal host: not measured, the melody was not heard"
    fi
    tmux_ kill-server 2>/dev/null
    stop_recording "$server"
else
    echo "sound, terminal host: not measured, tmux is not installed"
fi

if window_tools_present && start_xvfb; then
    record_sound_server "$server" "$work/window.raw"
    start_game env "${sound_environment[@]}"
    if until_heard "$work/window.raw"; then
        echo "sound, window host, over $seconds s of the title melody: $(measure "$game_pid")"
    else
        echo "sound, window host: not measured, the melody was not heard"
    fi
    kill "$game_pid" 2>/dev/null
    wait_for_exit 100
    stop_recording "$server"
else
    echo "sound, window host: not measured, Xvfb, xdotool, xwd or python3 is not installed"
fi

# A square wave of 1047 Hz, as long as the measurement and a little more.
python3 -c '
import array, sys
wave = array.array("h", [8000 if n % 46 < 23 else -8000 for n in range(48000 * int(sys.argv[2]))])
open(sys.argv[1], "wb").write(wave.tobytes())' "$work/square.raw" $((seconds + 2))
PULSE_SERVER=$(sound_server_address "$server") pacat --playback --raw --format=s16le --rate=48000 --channels=1 \
    --latency-msec=90 "$work/square.raw" &
pacat_pid=$!
sleep 0.5
echo "sound, pacat playing a square wave: $(measure "$pacat_pid")"
wait "$pacat_pid" 2>/dev/null
