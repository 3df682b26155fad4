#!/usr/bin/env bash
# Measures the terminal host in an 80 × 25 tmux pane: the processor used while the title tune
# plays (the game sleeps until each tone is nearly over) and while the game waits for a key,
# the wake-ups meanwhile, and the bytes the terminal receives for the whole title screen and
# for the echo of one typed character. Usage: bench/measure-terminal.sh GAME_BINARY
set -u
source "$(dirname "$0")/tmux-measurement.bash" "$1" "terminal"

cat > "$work/run.sh" <<EOF
#!/bin/sh
env -u DISPLAY -u WAYLAND_DISPLAY "$binary" &
echo \$! > "$work/pid"
wait
EOF
chmod +x "$work/run.sh"

tmux_ new-session -d -s game -x 80 -y 25
tmux_ pipe-pane -t game -o "cat >> $work/output"
tmux_ respawn-pane -k -t game "$work/run.sh"

wait_for() { # pattern seconds
    local deadline=$((SECONDS + $2))
    until tmux_ capture-pane -p -t game | grep -qE -- "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "terminal: not measured, '$1' did not appear"; exit 0; }
        sleep 0.1
    done
}
bytes() { stat -c %s "$work/output" 2>/dev/null || echo 0; }
cpu_ns() { cat /proc/"$game_pid"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }
wakeups() { cat /proc/"$game_pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { sum += $2 } END { print sum + 0 }'; }
# Processor milliseconds and wake-ups per second over a few seconds.
measure() { # seconds
    local cpu0 wake0
    cpu0=$(cpu_ns); wake0=$(wakeups)
    sleep "$1"
    awk -v cpu="$(( $(cpu_ns) - cpu0 ))" -v wake="$(( $(wakeups) - wake0 ))" -v s="$1" \
        'BEGIN { printf "%.2f ms of processor per second, %.1f wake-ups per second", cpu / 1e6 / s, wake / s }'
}

wait_for "MOLVENTARIK" 10
game_pid=$(cat "$work/pid")
sleep 1
title_bytes=$(bytes)
echo "terminal: title screen drawn in $title_bytes bytes"
echo "terminal: while the title tune plays: $(measure 5)"
wait_for "$press_a_key" 30
sleep 0.5
echo "terminal: while waiting for a key: $(measure 5)"

tmux_ send-keys -t game Enter
wait_for "$instructions_heading" 5
tmux_ send-keys -t game Enter
wait_for "^${guess_prompt% }" 5
sleep 0.5
before=$(bytes)
tmux_ send-keys -t game 7
wait_for "^${guess_prompt}7" 5
sleep 0.5
echo "terminal: echo of one typed character: $(( $(bytes) - before )) bytes"
kill -TERM "$game_pid"
