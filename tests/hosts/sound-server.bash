# Sourced by the host tests that listen to the game: private PulseAudio servers, each on a null
# sink in a folder of its own (no session bus, no real-time tweaks), and recordings of a sink's
# monitor by parec, as 16-bit mono samples at 48 kHz. The clients here have the server's folder
# for their home, where libpulse keeps its cookie. A game started with XDG_RUNTIME_DIR set to
# a server's folder finds that server as it would find a desktop's; PULSE_SERVER names it too.

sound_server_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

sound_tools_present() {
  command -v pulseaudio >/dev/null && command -v parec >/dev/null && command -v pactl >/dev/null && command -v python3 >/dev/null
}

sound_server_address() { echo "unix:$1/pulse/native"; } # folder

# With "shared-memory" the server hands its clients shared memory, as a desktop's does (memfd);
# else the samples go through the socket.
start_sound_server() { # folder [shared-memory]
  local shm=--disable-shm=yes
  [ "${2:-}" != shared-memory ] || shm=--disable-shm=no
  mkdir -p "$1/pulse"
  cat >"$1/server.pa" <<PA
load-module module-null-sink sink_name=molventarik rate=48000 channels=1 format=s16le
load-module module-native-protocol-unix socket=$1/pulse/native auth-anonymous=1
set-default-sink molventarik
PA
  HOME=$1 XDG_RUNTIME_DIR=$1 PULSE_RUNTIME_PATH=$1/pulse PULSE_STATE_PATH=$1 \
    env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u PULSE_SERVER \
    pulseaudio -n -F "$1/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no "$shm" \
    --log-target=file:"$1/server.log" &
  echo $! >"$1/server.pid"
  for _ in $(seq 200); do
    HOME=$1 PULSE_SERVER=$(sound_server_address "$1") pactl info >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "the sound server in $1 did not start:"
  tail -5 "$1/server.log"
  return 1
}

# PipeWire with its PulseAudio server, as a desktop of today runs them, on a null sink of the
# same name, in the folder as its runtime folder: its PulseAudio socket is where PulseAudio's
# would be. WirePlumber links the streams to the sink; with no session bus it leaves out what
# needs one (device reservation, the portal, Bluetooth), and there is no device to reserve.
pipewire_present() {
  command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null && command -v wireplumber >/dev/null
}

start_pipewire_server() { # folder
  mkdir -p "$1/config/wireplumber/main.lua.d" "$1/config/wireplumber/bluetooth.lua.d"
  cat >"$1/config/wireplumber/main.lua.d/89-headless.lua" <<'LUA'
alsa_monitor.enabled = false
libcamera_monitor.enabled = false
v4l2_monitor.enabled = false
default_access.properties["enable-flatpak-portal"] = false
LUA
  echo 'bluez_monitor.enabled = false' >"$1/config/wireplumber/bluetooth.lua.d/89-headless.lua"
  local environment=(env -u PULSE_SERVER -u DISPLAY HOME="$1" XDG_RUNTIME_DIR="$1" XDG_CONFIG_HOME="$1/config"
    XDG_STATE_HOME="$1/state" DBUS_SESSION_BUS_ADDRESS="unix:path=$1/no-session-bus")
  "${environment[@]}" pipewire >"$1/pipewire.log" 2>&1 &
  echo $! >"$1/pipewire.pids"
  for _ in $(seq 100); do
    [ -S "$1/pipewire-0" ] && break
    sleep 0.05
  done
  "${environment[@]}" wireplumber >"$1/wireplumber.log" 2>&1 &
  echo $! >>"$1/pipewire.pids"
  "${environment[@]}" pipewire-pulse >"$1/server.log" 2>&1 &
  echo $! >"$1/server.pid"
  local address
  address=$(sound_server_address "$1")
  for _ in $(seq 200); do
    if HOME=$1 PULSE_SERVER=$address pactl info >/dev/null 2>&1; then
      HOME=$1 PULSE_SERVER=$address pactl load-module module-null-sink sink_name=molventarik rate=48000 channels=1 \
        format=s16le >/dev/null && HOME=$1 PULSE_SERVER=$address pactl set-default-sink molventarik && return 0
      break
    fi
    sleep 0.05
  done
  echo "PipeWire in $1 did not start:"
  tail -qn 3 "$1"/*.log
  return 1
}

# A unix socket at `path` that carries the server's bytes and nothing else, as `ssh -R` forwards
# one: no file descriptors cross it. end_sound_servers ends it with its server.
forward_sound_server() { # folder path
  python3 -c '
import asyncio, sys

async def carry(reader, writer):
    try:
        while data := await reader.read(65536):
            writer.write(data)
            await writer.drain()
    except OSError:
        pass
    finally:
        writer.close()

async def connection(client_reader, client_writer):
    server_reader, server_writer = await asyncio.open_unix_connection(sys.argv[2])
    await asyncio.gather(carry(client_reader, server_writer), carry(server_reader, client_writer))

async def main():
    async with await asyncio.start_unix_server(connection, path=sys.argv[1]) as server:
        await server.serve_forever()

asyncio.run(main())' "$2" "$1/pulse/native" &
  echo $! >"$1/forwarder.pid"
  for _ in $(seq 100); do
    [ -S "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

# The latency in milliseconds a client of the test's own asks the server in the folder for: the
# given one, short for a recording that shows when each sample was played. PipeWire runs all its
# streams together, a period at a time, and the shortest latency any stream asks for sets the
# period: a recording at 5 ms made it 128 samples (2.7 ms), where the game's own stream makes it
# 1,024, a desktop's usual. On a machine running many tests at once, such a short period is now
# and then missed, and PipeWire then leaves that period out of every stream: a hole of 128
# samples in the game's sound, the same on two recordings at once. So on PipeWire the test's
# clients ask for more than the game's stream does, and the game's stream sets the period.
client_latency() { # folder milliseconds
  if [ -f "$1/pipewire.pids" ]; then echo 100; else echo "$2"; fi
}

# Silence played at a low latency keeps the null sink running the way a desktop's sink runs
# while something plays; left to itself it renders far ahead when a stream arrives, and holds
# back what the game plays by as much. It ends with its server. The sink renders two seconds
# ahead for the first stream, and takes as long to come back to the low latency: until then, a
# stream that opens waits that long for its first samples to be taken.
keep_sink_running() { # folder
  HOME=$1 PULSE_SERVER=$(sound_server_address "$1") pacat --playback --raw --format=s16le --rate=48000 --channels=1 \
    --latency-msec="$(client_latency "$1" 10)" </dev/zero >/dev/null 2>&1 &
  for _ in $(seq 100); do
    [ "$(sink_latency "$1")" -lt 20000 ] && return 0
    sleep 0.05
  done
}

# How far ahead of the present the sink has rendered, in microseconds.
sink_latency() { # folder
  HOME=$1 PULSE_SERVER=$(sound_server_address "$1") pactl list sinks 2>/dev/null |
    awk '$1 == "Latency:" { print $2; found = 1; exit } END { if (!found) print 999999999 }'
}

# The server's threads real-time where that is allowed: for a test of something else than how
# the server rides out a busy machine (the bench measures that), so that a machine running many
# tests at once does not make it pause.
make_server_real_time() { # folder
  command -v chrt >/dev/null || return 0
  for task in /proc/"$(cat "$1/server.pid")"/task/*; do
    chrt -r -p 5 "${task##*/}" >/dev/null 2>&1 || true
  done
}

# As a desktop's sound goes away when it crashes: at once, without a word to its clients.
kill_sound_server() { # folder
  kill -KILL "$(cat "$1/server.pid")" 2>/dev/null || true
  wait "$(cat "$1/server.pid")" 2>/dev/null || true
  rm -f "$1/server.pid"
}

end_sound_servers() { # folders...
  for folder in "$@"; do
    if [ -f "$folder/recording.pid" ]; then stop_recording "$folder"; fi
    if [ -f "$folder/forwarder.pid" ]; then kill "$(cat "$folder/forwarder.pid")" 2>/dev/null || true; fi
    if [ -f "$folder/server.pid" ]; then kill_sound_server "$folder"; fi
    if [ -f "$folder/pipewire.pids" ]; then
      kill $(cat "$folder/pipewire.pids") 2>/dev/null || true
      rm -f "$folder/pipewire.pids"
    fi
  done
}

record_sound_server() { # folder file
  HOME=$1 PULSE_SERVER=$(sound_server_address "$1") parec --device=molventarik.monitor --format=s16le --rate=48000 --channels=1 \
    --raw --latency-msec="$(client_latency "$1" 5)" >"$2" &
  echo $! >"$1/recording.pid"
}

stop_recording() { # folder
  kill "$(cat "$1/recording.pid")" 2>/dev/null || true
  wait "$(cat "$1/recording.pid")" 2>/dev/null || true
  rm -f "$1/recording.pid"
}

# How many samples of the recording are not silence.
sounding_samples() { # file
  python3 -c 'import array, sys; a = array.array("h", open(sys.argv[1], "rb").read()); print(sum(1 for s in a if s))' "$1"
}

# The lengths of the unbroken stretches of sound in the recording, longest first.
sound_stretches() { # file
  python3 "$sound_server_dir/sound_stretches.py" "$1" --longest-first
}

# How many samples the recording's last sound holds: its sound up to the end, from the last
# silence longer than any inside a sound (a fifth of a second) before it.
last_sound_samples() { # file
  python3 - "$1" <<'PY'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
end = len(samples)
while end > 0 and samples[end - 1] == 0:
    end -= 1
count, silent, n = 0, 0, end - 1
while n >= 0 and silent < 9600:
    if samples[n] == 0:
        silent += 1
    else:
        silent = 0
        count += 1
    n -= 1
print(count)
PY
}

# A game heard through a forwarded socket, played from its title to its end: most of the melody
# (five sixths, its last notes aside) on the recording, a lost round, 2, status 0, and no word on
# the screen that it was silent.
heard_to_the_end() { # pane recording how
  wait_for "$1" "$press_a_key" 60
  [ "$(sounding_samples "$2")" -gt $((melody_ticks * 5 / 6 * sample_rate * 2048 / 1193182)) ] ||
    fail "the melody was not heard $3: $(sounding_samples "$2") samples"
  lose_a_round "$1"
  tmux_ send-keys -t "$1" 2 Enter
  wait_for_file "$work/$1/status" 20
  [ "$(cat "$work/$1/status")" = 0 ] || fail "the game ended with status $(cat "$work/$1/status")"
  ! screen_of "$1" | grep -q "molventarik:" || fail "the game heard $3 says it was silent"
}
