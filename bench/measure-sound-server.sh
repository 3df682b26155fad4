#!/usr/bin/env bash
# Starts a sound server of its own on a null sink (its own runtime folder, no session bus), has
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
dir=$(mktemp -d)
pids=()
load_pids=()
stop_all() {
    [ ${#load_pids[@]} -gt 0 ] && kill "${load_pids[@]}" 2>/dev/null
    load_pids=()
    [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null && wait "${pids[@]}" 2>/dev/null
    pids=()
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

server_answers() {
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# Plays silence at a low latency: keeps the null sink running the way a desktop's sink runs
# while something plays; left to itself it renders a whole second ahead when the game's stream
# arrives, and its first sound would wait for that.
keep_the_sink_running() {
    pacat --playback --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 </dev/zero &
    pids+=($!)
    sleep 0.5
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

status=0
measure_twice() { # name server-pids...
    local name=$1
    shift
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
mkdir -p "$pulse_dir"
if [ "$only" = pipewire ]; then
    :
elif ! command -v pulseaudio >/dev/null; then
    echo "--- pulseaudio, as it starts ---"
    echo "sound server: not measured, pulseaudio is not installed"
else
    cat >"$pulse_dir/server.pa" <<PA
load-module module-null-sink sink_name=molventarik rate=48000 channels=1 format=s16le
load-module module-native-protocol-unix socket=$pulse_dir/native auth-anonymous=1
set-default-sink molventarik
PA
    export HOME=$pulse_dir XDG_RUNTIME_DIR=$pulse_dir PULSE_RUNTIME_PATH=$pulse_dir PULSE_STATE_PATH=$pulse_dir
    export PULSE_SERVER=unix:$pulse_dir/native
    pulseaudio -n -F "$pulse_dir/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        --log-target=file:"$pulse_dir/server.log" &
    server_pid=$!
    pids+=($server_pid)
    if ! server_answers; then
        echo "--- pulseaudio, as it starts ---"
        echo "sound server: not measured, pulseaudio did not start"
        tail -5 "$pulse_dir/server.log" 2>/dev/null
    else
        keep_the_sink_running
        measure_twice pulseaudio "$server_pid"
    fi
    stop_all
fi

[ "$only" = pulseaudio ] && exit $status

# ---- PipeWire and its PulseAudio server, with WirePlumber to link the streams to the sink. A
# session manager that finds no session bus gives up where it needs one (device reservation,
# the portal, Bluetooth): those are left out, as there is no device here to reserve.
pw_dir=$dir/pipewire
mkdir -p "$pw_dir/config/wireplumber/main.lua.d" "$pw_dir/config/wireplumber/bluetooth.lua.d"
cat >"$pw_dir/config/wireplumber/main.lua.d/89-headless.lua" <<'LUA'
alsa_monitor.enabled = false
libcamera_monitor.enabled = false
v4l2_monitor.enabled = false
default_access.properties["enable-flatpak-portal"] = false
LUA
echo 'bluez_monitor.enabled = false' >"$pw_dir/config/wireplumber/bluetooth.lua.d/89-headless.lua"
missing=
for program in pipewire pipewire-pulse wireplumber; do
    command -v "$program" >/dev/null || missing="$missing $program"
done
pipewire_not_measured() {
    echo "--- pipewire, as it starts ---"
    echo "sound server: not measured, $1"
    exit $status
}
[ -z "$missing" ] || pipewire_not_measured "not installed:$missing"
export HOME=$pw_dir XDG_RUNTIME_DIR=$pw_dir XDG_CONFIG_HOME=$pw_dir/config XDG_STATE_HOME=$pw_dir/state
export PULSE_SERVER=unix:$pw_dir/pulse/native
unset PULSE_RUNTIME_PATH PULSE_STATE_PATH
# No session bus: the address points nowhere, so that nothing tries to start one.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$pw_dir/no-session-bus
pipewire >"$pw_dir/pipewire.log" 2>&1 &
pw_pid=$!
pids+=($pw_pid)
for _ in $(seq 100); do
    [ -S "$pw_dir/pipewire-0" ] && break
    sleep 0.05
done
wireplumber >"$pw_dir/wireplumber.log" 2>&1 &
wp_pid=$!
pids+=($wp_pid)
pipewire-pulse >"$pw_dir/pipewire-pulse.log" 2>&1 &
pulse_pid=$!
pids+=($pulse_pid)
server_answers || pipewire_not_measured "pipewire-pulse did not answer: $(tail -qn 1 "$pw_dir"/*.log | tr '\n' ' ')"
pactl load-module module-null-sink sink_name=molventarik rate=48000 channels=1 format=s16le >/dev/null &&
    pactl set-default-sink molventarik || pipewire_not_measured "pipewire-pulse made no null sink"
sleep 0.5
kill -0 "$wp_pid" 2>/dev/null ||
    pipewire_not_measured "wireplumber, which links the streams to the sink, ended: $(tail -n 1 "$pw_dir/wireplumber.log")"
keep_the_sink_running
measure_twice pipewire "$pw_pid" "$pulse_pid"
exit $status
