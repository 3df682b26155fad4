#!/usr/bin/env bash
# The first sound after the device opened, as the game itself plays it: in the terminal host (a
# tmux pane) and in the window host (Xvfb), each through PulseAudio and through PipeWire with
# its PulseAudio server, each on a null sink whose monitor is recorded, with every core busy.
# After the title melody the game loses ROUNDS rounds (10 unless given), five guesses of 0
# each, typed blind at a steady pace; each round ends with the falling sweep, more than a second
# after the last sound, so that the device has closed and opens again for it. Each sweep on the
# recording is compared with the sweep as rendered: whole (218,987 samples, no silence inside)
# and sample for sample, or not; a hold (the wave stuck at one level longer than any of its
# half-periods) is a dropout too. Usage: bench/measure-sound-hosts.sh GAME_BINARY [ROUNDS]
set -u
export LC_ALL=C.UTF-8

here=$(cd "$(dirname "$0")" && pwd)
export MOLVENTARIK_FACTS=${MOLVENTARIK_FACTS:-$(dirname "$(realpath "$1")")/facts.sh}
source "$here/../tests/hosts/sound-server.bash"
source "$here/../tests/hosts/window-session.bash" "$1"
rounds=${2:-10}
if ! sound_tools_present; then
    echo "sound in the hosts: not measured, pulseaudio, parec, pactl or python3 is not installed"
    exit 0
fi
unset PULSE_SERVER SSH_CONNECTION MOLVENTARIK_SOUND SDL_AUDIODRIVER XDG_RUNTIME_DIR
socket="molventarik-measure-sound-hosts-$$"
tmux_() { TERM=${TERM:-xterm} tmux -L "$socket" -f /dev/null "$@"; }
load_pids=()
servers=()
stop_load() {
    [ ${#load_pids[@]} -gt 0 ] && kill "${load_pids[@]}" 2>/dev/null && wait "${load_pids[@]}" 2>/dev/null
    load_pids=()
}
trap 'stop_load; tmux_ kill-server 2>/dev/null; end_sound_servers "${servers[@]}"; end_session' EXIT

every_core_busy() {
    for _ in $(seq "$(nproc)"); do
        bash -c 'while :; do :; done' &
        load_pids+=($!)
    done
}

# The keys of a lost round from the title's or the instructions' wait: the waits are longer than
# the game takes to answer with every core busy, and the last is the falling sweep and the
# second after it in which the device closes.
lose_rounds() { # press-function
    local _
    sleep 17 # the title melody
    for _ in $(seq "$rounds"); do
        "$1" Space
        sleep 1
        "$1" Space
        sleep 1
        for _ in 1 2 3 4 5; do
            "$1" 0 Enter
            sleep 0.8
        done
        sleep 6.5
        "$1" 1 Enter
        sleep 1.5
    done
}

in_pane() { tmux_ send-keys -t game "$@"; }
in_window() {
    local key
    for key in "$@"; do
        case $key in
        Space) xdotool key --window "$window" space ;;
        Enter) xdotool key --window "$window" Return ;;
        *) xdotool key --window "$window" "$key" ;;
        esac
    done
}

# What the recording holds: the melody's length, and the sweeps, each against the sweep as
# rendered (the most common one heard, which a sweep heard whole is, sample for sample).
scan() { # recording host server
    python3 - "$@" "$rounds" "$falling_sweep_samples" <<'PY'
import array, collections, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
host, server, rounds, whole = sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
pieces, n = [], 0
while n < len(samples):  # pieces apart by a fifth of a second of silence
    if samples[n] == 0:
        n += 1
        continue
    first = last = n
    while n < len(samples) and n - last < 9600:
        if samples[n] != 0:
            last = n + 1
        n += 1
    pieces.append(samples[first:last])
def longest_level(piece):
    longest, k = 0, 0
    while k < len(piece):
        j = k
        while j < len(piece) and piece[j] == piece[k]:
            j += 1
        if piece[k] != 0:
            longest = max(longest, j - k)
        k = j
    return longest
def silences(piece):
    return sum(1 for k in range(1, len(piece)) if piece[k] == 0 and piece[k - 1] != 0)
sweeps = [p for p in pieces if whole * 2 // 3 < len(p) < whole * 3 // 2]
melody = pieces[0] if pieces and pieces[0] not in sweeps else None
rendered = collections.Counter(p.tobytes() for p in sweeps).most_common(1)
alike = sum(1 for p in sweeps if rendered and p.tobytes() == rendered[0][0] and len(p) == whole)
level = longest_level(array.array("h", rendered[0][0])) if rendered else 0
dropouts = sum(1 for p in sweeps if len(p) != whole or silences(p) or longest_level(p) > level) + max(0, rounds - len(sweeps))
print(f"sound, {host} host, {server}, every core busy: {rounds} falling sweeps after the device closed: {len(sweeps)} heard, "
      f"{alike} whole and sample for sample alike, dropouts {dropouts}; longest level {max(map(longest_level, sweeps), default=0)} "
      f"samples (the sweep's own {level}); the title melody {len(melody) if melody else 0} samples, {silences(melody) if melody else 0} "
      f"silences, longest level {longest_level(melody) if melody else 0}")
PY
}

measure() { # host server
    local server=$work/$1-$2
    servers+=("$server")
    if [ "$2" = pipewire ]; then
        if ! pipewire_present; then
            echo "sound, $1 host, pipewire: not measured, pipewire, pipewire-pulse or wireplumber is not installed"
            return
        fi
        start_pipewire_server "$server" >/dev/null
    else
        start_sound_server "$server" >/dev/null
    fi || { echo "sound, $1 host, $2: not measured, the sound server did not start"; return; }
    keep_sink_running "$server"
    record_sound_server "$server" "$work/$1-$2.raw"
    local environment=(SDL_AUDIODRIVER=pulseaudio "PULSE_SERVER=$(sound_server_address "$server")" "XDG_RUNTIME_DIR=$server"
        "HOME=$server")
    every_core_busy
    if [ "$1" = terminal ]; then
        tmux_ new-session -d -s game -x 80 -y 25 "env -u DISPLAY -u WAYLAND_DISPLAY ${environment[*]} $game_binary"
        lose_rounds in_pane
        tmux_ kill-server 2>/dev/null
    else
        start_game env "${environment[@]}"
        wait_for_window && lose_rounds in_window
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=
    fi
    stop_load
    sleep 0.5
    stop_recording "$server"
    end_sound_servers "$server"
    scan "$work/$1-$2.raw" "$1" "$2"
}

if command -v tmux >/dev/null; then
    measure terminal pulseaudio
    measure terminal pipewire
else
    echo "sound, terminal host: not measured, tmux is not installed"
fi
if window_tools_present && start_xvfb; then
    measure window pulseaudio
    measure window pipewire
else
    echo "sound, window host: not measured, Xvfb, xdotool, xwd or python3 is missing"
fi
