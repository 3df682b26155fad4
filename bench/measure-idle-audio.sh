#!/usr/bin/env bash
# Measures what the sound costs while the game waits for a key with nothing to play: the game
# runs in the terminal host in a tmux pane with SDL's disk audio driver (writing to a file) and
# then with its dummy driver, and the processor time of all its threads is read over 10 s of the
# title screen's wait, once the tune is over and the device has been idle for a while.
# Usage: bench/measure-idle-audio.sh GAME_BINARY
set -u
source "$(dirname "$0")/tmux-measurement.bash" "$1" "idle audio"

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }
threads() { cat /proc/"$1"/task/*/comm 2>/dev/null | tr '\n' ' '; }

measure() { # driver
    local driver=$1 pid deadline cpu0
    cat > "$work/run.sh" <<SCRIPT
#!/bin/sh
env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE="$work/disk.raw" "$binary" 2>/dev/null &
echo \$! > "$work/pid"
wait
SCRIPT
    chmod +x "$work/run.sh"
    rm -f "$work/pid"
    tmux_ kill-server 2>/dev/null
    tmux_ new-session -d -s game -x 80 -y 25 "$work/run.sh"
    deadline=$((SECONDS + 40))
    until tmux_ capture-pane -p -t game 2>/dev/null | grep -q "$press_a_key"; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "idle audio, $driver driver: not measured, the title's wait never came"; return; }
        sleep 0.2
    done
    pid=$(cat "$work/pid")
    sleep 2
    cpu0=$(cpu_ns "$pid")
    sleep 10
    awk -v ns="$(($(cpu_ns "$pid") - cpu0))" -v d="$driver" \
        'BEGIN { printf "idle audio, %s driver: %.3f ms of processor over 10 s of waiting for a key (%.4f %% of a core)\n", d, ns / 1e6, ns / 1e10 * 100 }'
    echo "  threads meanwhile: $(threads "$pid")"
    kill -TERM "$pid" 2>/dev/null
    sleep 0.5
}

measure disk
measure dummy
