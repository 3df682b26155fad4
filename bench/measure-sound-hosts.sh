#!/usr/bin/env bash
# The first sound after the device opened, as the game itself plays it: in the terminal host (a
# tmux pane) and in the window host (Xvfb), each through PulseAudio and through PipeWire with
# its PulseAudio server, each on a null sink whose monitor is recorded, with every core busy.
# After the title melody the game loses ROUNDS rounds (10 unless given), five guesses of 0
# each, typed blind at a steady pace; each round ends with the falling sweep, more than a second
# after the last sound, so that the device has closed and opens again for it. Each sweep on the
# recording is compared with the sweep as rendered: whole (218,987 samples, no silence inside)
# and sample for sample, or not; a hold (the wave stuck at one level longer than any of its
# half-periods) is a dropout too. A win cannot be typed blind, so the rising sweep and the
# melody after it come from a replay: ROUNDS rounds, each won at its first guess (the secrets
# read from the game itself, which plays a replay through pipes at once), each sweep and each
# melody after the device has closed. Each melody is compared with the melody as rendered in
# the same way. Usage: bench/measure-sound-hosts.sh GAME_BINARY [ROUNDS]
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

# A replay of won rounds into the file. Each round's secret is drawn from the time of day the
# replay gives it, and from what the rounds before it drew: so each is read from the game,
# playing the won rounds before it and then losing that one.
write_won_rounds() { # file
    python3 - "$game_binary" "$1" "$rounds" "$number_sought" <<'PY'
import re, subprocess, sys
game, path, rounds, sought = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
second = 1_000_000
def replay(secrets):
    """Won rounds, a round after each of the secrets but the last, which is None: lost."""
    lines, start = ["molventarik-replay 1", "start 12:00:00.00", "abilities keyboard"], 0
    def keys(at, text):
        lines.extend(f"{at + k} char {ord(c)}" for k, c in enumerate(text))
    for secret in secrets:
        if start:
            keys(start, "1\r")  # another round, after the title
        keys(start + 17 * second, " ")  # after the melody
        keys(start + 18 * second, " ")  # after the instructions
        at = 12 * 3600 + (start + 18 * second) // second
        lines.append(f"{start + 18 * second + 30} clock {at // 3600:02}:{at // 60 % 60:02}:{at % 60:02}.00")
        if secret is None:
            for k in range(5):
                keys(start + (20 + k) * second, "0\r")
            keys(start + 30 * second, "2\r")
            break
        # The sweep lasts 4.6 s; another round, and its melody, once the device has closed.
        keys(start + 20 * second, f"{secret}\r")
        start += 26 * second + second // 2
    else:
        keys(start, "2\r")
    return "\n".join(lines) + "\n"
secrets = []
for _ in range(rounds):
    with open(path, "w") as file:
        file.write(replay(secrets + [None]))
    played = subprocess.run([game, "--replay", path], stdin=subprocess.DEVNULL, capture_output=True, text=True).stdout
    found = re.findall(re.escape(sought) + r"\s*(\d+)", played)
    if not found:
        sys.exit(f"the replay to find a secret did not lose its round: {played[-300:]!r}")
    secrets.append(int(found[-1]))
with open(path, "w") as file:
    file.write(replay(secrets))
PY
}

# What the recording holds: the melodies and the sweeps, each against the same sound as rendered
# (the most common one heard, which a sound heard whole is, sample for sample).
scan() { # recording host server kind
    python3 - "$@" "$rounds" "$falling_sweep_samples" <<'PY'
import array, collections, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
host, server, kind, rounds, whole = sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), int(sys.argv[6])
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
def judged(heard, wanted, length=None):
    """How many are alike sample for sample (and as long as they must be), and the dropouts: a
    piece cut short or long, with more silences or a longer level than as rendered, or missing."""
    rendered = collections.Counter(p.tobytes() for p in heard).most_common(1)
    own = array.array("h", rendered[0][0]) if rendered else array.array("h")
    alike = sum(1 for p in heard if p.tobytes() == own.tobytes() and len(p) == (length or len(own)))
    dropouts = sum(1 for p in heard if len(p) != (length or len(own)) or silences(p) > silences(own)
                   or longest_level(p) > longest_level(own)) + max(0, wanted - len(heard))
    return alike, dropouts, own
sweeps = [p for p in pieces if whole * 2 // 3 < len(p) < whole * 3 // 2]
melodies = [p for p in pieces if len(p) >= whole * 3 // 2]
sweeps_alike, sweep_dropouts, sweep = judged(sweeps, rounds, whole)
melodies_alike, melody_dropouts, melody = judged(melodies, rounds if kind == "won" else 1)
sweep_kind = "rising" if kind == "won" else "falling"
melody_count = f"{rounds} title melodies" if kind == "won" else "the title melody"
print(f"sound, {host} host, {server}, every core busy, {'a replay of won rounds' if kind == 'won' else 'lost rounds'}: "
      f"{rounds} {sweep_kind} sweeps after the device closed: {len(sweeps)} heard, {sweeps_alike} whole and sample for sample "
      f"alike, dropouts {sweep_dropouts}; longest level {max(map(longest_level, sweeps), default=0)} samples (the sweep's own "
      f"{longest_level(sweep)}); {melody_count}: {len(melodies)} heard, {len(melody)} samples, {silences(melody)} silences, "
      f"{melodies_alike} sample for sample alike, dropouts {melody_dropouts}")
PY
}

measure() { # host server lost|won
    local server=$work/$1-$2-$3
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
    record_sound_server "$server" "$work/$1-$2-$3.raw"
    local environment=(SDL_AUDIODRIVER=pulseaudio "PULSE_SERVER=$(sound_server_address "$server")" "XDG_RUNTIME_DIR=$server"
        "HOME=$server")
    every_core_busy
    # A replay that does not come to its end (a key the game did not take) stops a minute after it
    # should have ended, and the sounds it did not play count as dropouts.
    local replay_deadline=$((SECONDS + rounds * 27 + 60))
    if [ "$1-$3" = terminal-lost ]; then
        tmux_ new-session -d -s game -x 80 -y 25 "env -u DISPLAY -u WAYLAND_DISPLAY ${environment[*]} $game_binary"
        lose_rounds in_pane
        tmux_ kill-server 2>/dev/null
    elif [ "$1" = terminal ]; then
        tmux_ new-session -d -s game -x 80 -y 25 "env -u DISPLAY -u WAYLAND_DISPLAY ${environment[*]} $game_binary --replay $work/won.replay"
        while tmux_ has-session -t game 2>/dev/null && [ "$SECONDS" -lt "$replay_deadline" ]; do sleep 0.5; done
        tmux_ kill-server 2>/dev/null
    elif [ "$3" = won ]; then
        start_game env "${environment[@]}" "REPLAY=$work/won.replay" sh -c 'exec "$0" --replay "$REPLAY"'
        while kill -0 "$game_pid" 2>/dev/null && [ "$SECONDS" -lt "$replay_deadline" ]; do sleep 0.5; done
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=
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
    scan "$work/$1-$2-$3.raw" "$1" "$2" "$3"
}

if ! write_won_rounds "$work/won.replay"; then
    echo "sound in the hosts: not measured, no replay of won rounds could be made"
    exit 1
fi
for play in lost won; do
    if command -v tmux >/dev/null; then
        measure terminal pulseaudio $play
        measure terminal pipewire $play
    else
        echo "sound, terminal host: not measured, tmux is not installed"
    fi
done
if window_tools_present && start_xvfb; then
    for play in lost won; do
        measure window pulseaudio $play
        measure window pipewire $play
    done
else
    echo "sound, window host: not measured, Xvfb, xdotool, xwd or python3 is missing"
fi
