#!/usr/bin/env bash
# Starts a sound server of its own on a null sink, as the host tests start theirs
# (tests/hosts/sound-server.bash: its own runtime folder, no session bus), has
# measure-audio play the sweeps and the melody through it PLAYS times over (20 unless given)
# while every core is kept busy and the sink's monitor is recorded, and ends the server again.
# First PulseAudio, as it starts itself (its sink's thread real-time, its main thread, which
# carries every stream's samples between the client and the sink, at nice -11, as on a
# desktop), then with all of its threads real-time, so that what is left is the program's own
# part; then PipeWire with its PulseAudio server, the same two ways.
# Usage: bench/measure-sound-server.sh MEASURE_AUDIO_BINARY [PLAYS [pulseaudio|pipewire]], the
# last to measure that server alone; SDL_AUDIODRIVER=pipewire measures SDL's PipeWire driver
# instead of its PulseAudio one.
set -u
export LC_ALL=C.UTF-8

measure=$(realpath "$1")
plays=${2:-20}
only=${3:-}
if ! command -v parec >/dev/null || ! command -v pactl >/dev/null; then
    echo "sound server: not measured, parec or pactl (pulseaudio-utils) is not installed"
    exit 0
fi
source "$(dirname "$0")/../tests/hosts/sound-server.bash"
dir=$(mktemp -d)
load_pids=()
stop_all() {
    [ ${#load_pids[@]} -gt 0 ] && kill "${load_pids[@]}" 2>/dev/null
    load_pids=()
    end_sound_servers "$dir"/*/ 2>/dev/null # without the shell's notice of each server it killed
}
trap 'stop_all; rm -rf "$dir"' EXIT
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY

# One busy loop for each processor, at the normal priority, for as long as the game plays.
every_core_busy() {
    for _ in $(seq "$(nproc)"); do
        bash -c 'while :; do :; done' &
        load_pids+=($!)
    done
    echo "every core busy: $(nproc) busy loops"
    "$@"
    local status=$?
    kill "${load_pids[@]}" 2>/dev/null
    wait "${load_pids[@]}" 2>/dev/null
    load_pids=()
    return $status
}

# Every thread of the given processes at real-time priority; fails where that is not allowed.
make_real_time() {
    command -v chrt >/dev/null || return 1
    for pid in "$@"; do
        for task in /proc/"$pid"/task/*; do
            chrt -r -p 5 "${task##*/}" >/dev/null 2>&1 || return 1
        done
    done
}

# The server's sink kept running as a desktop's runs while something plays, and measure-audio
# its client, twice: as the server started, then with the given processes real-time.
status=0
measure_twice() { # name folder server-pids...
    local name=$1 folder=$2
    shift 2
    keep_sink_running "$folder"
    export HOME=$folder PULSE_SERVER
    PULSE_SERVER=$(sound_server_address "$folder")
    echo "--- $name, as it starts ---"
    every_core_busy "$measure" --sound-server molventarik.monitor "$plays" || status=1
    echo "--- $name, its threads at real-time priority ---"
    if make_real_time "$@"; then
        every_core_busy "$measure" --sound-server molventarik.monitor "$plays" || status=1
    else
        echo "sound server, real-time: not measured, the server's threads cannot be made real-time here"
    fi
}

# ---- PulseAudio
pulse_dir=$dir/pulseaudio
if [ "$only" = pipewire ]; then
    :
elif ! command -v pulseaudio >/dev/null; then
    echo "--- pulseaudio, as it starts ---"
    echo "sound server: not measured, pulseaudio is not installed"
elif ! start_sound_server "$pulse_dir" >"$dir/pulseaudio.log"; then
    echo "--- pulseaudio, as it starts ---"
    echo "sound server: not measured, pulseaudio did not start"
    cat "$dir/pulseaudio.log"
else
    measure_twice pulseaudio "$pulse_dir" "$(cat "$pulse_dir/server.pid")"
    stop_all
fi

[ "$only" = pulseaudio ] && exit $status

# ---- PipeWire and its PulseAudio server, with WirePlumber to link the streams to the sink.
pw_dir=$dir/pipewire
pipewire_not_measured() {
    echo "--- pipewire, as it starts ---"
    echo "sound server: not measured, $1"
    exit $status
}
pipewire_present || pipewire_not_measured "pipewire, pipewire-pulse or wireplumber is not installed"
start_pipewire_server "$pw_dir" >/dev/null ||
    pipewire_not_measured "pipewire-pulse did not answer or made no null sink: $(tail -qn 1 "$pw_dir"/*.log | tr '\n' ' ')"
sleep 0.5
kill -0 "$(sed -n 2p "$pw_dir/pipewire.pids")" 2>/dev/null ||
    pipewire_not_measured "wireplumber, which links the streams to the sink, ended: $(tail -n 1 "$pw_dir/wireplumber.log")"
measure_twice pipewire "$pw_dir" "$(sed -n 1p "$pw_dir/pipewire.pids")" "$(cat "$pw_dir/server.pid")"
exit $status
