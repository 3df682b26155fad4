#!/usr/bin/env bash
# Starts a PulseAudio server of its own (a null sink, its own runtime folder, no session bus),
# has measure-audio play the sweeps and the melody through it while recording the sink's
# monitor, and ends the server again. It measures twice: with the server as it starts itself
# (its sink's thread real-time, its main thread, which carries every stream's samples between
# the client and the sink, at nice -11, as on a desktop), then with all of the server's threads
# real-time, so that what is left is the program's own part. Usage: bench/measure-sound-server.sh MEASURE_AUDIO_BINARY
set -u
export LC_ALL=C.UTF-8

measure=$(realpath "$1")
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
    echo "sound server: not measured, pulseaudio or parec is not installed"
    exit 0
fi
dir=$(mktemp -d)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; rm -rf "$dir"' EXIT

cat > "$dir/server.pa" <<PA
load-module module-null-sink sink_name=molventarik rate=48000 channels=1 format=s16le
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
set-default-sink molventarik
PA
export HOME=$dir XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir
export PULSE_SERVER=unix:$dir/native
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --disable-shm=yes --log-target=file:"$dir/server.log" &
server_pid=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done
if ! pactl info >/dev/null 2>&1; then
    echo "sound server: not measured, pulseaudio did not start"
    tail -5 "$dir/server.log" 2>/dev/null
    exit 0
fi
# A client that plays silence at a low latency keeps the null sink running the way a desktop's
# sink runs while something plays: left to itself it renders a whole second ahead when the
# game's stream arrives, and its first sound would wait for that.
pacat --playback --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 < /dev/zero &
silence_pid=$!
sleep 0.5
"$measure" --sound-server molventarik.monitor
status=$?
echo "--- the server's threads at real-time priority ---"
if command -v chrt >/dev/null && for task in /proc/"$server_pid"/task/*; do chrt -r -p 5 "${task##*/}" >/dev/null || exit 1; done; then
    "$measure" --sound-server molventarik.monitor || status=1
else
    echo "sound server, real-time: not measured, the server's threads cannot be made real-time here"
fi
kill "$silence_pid" 2>/dev/null
wait "$silence_pid" 2>/dev/null
exit $status
