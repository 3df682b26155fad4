#!/usr/bin/env bash
# Measures the window host on a private X server, with a probe preloaded into the game that
# notes each presented frame and each key event (bench/window-probe.c): the processor used while
# the game waits for a key, the time from start to the first frame, the time from a key event to
# its presented echo, and the resident memory. Usage: bench/measure-window.sh GAME_BINARY
# The X server's screen is 1600 × 1200 at 96 dpi unless xvfb_screen and xvfb_dpi in the
# environment name another (xvfb_screen=3840x2160x24 xvfb_dpi=192: a high-density screen).
set -u

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/hosts/window-session.bash" "$1"

if ! window_tools_present; then
    echo "window: not measured, Xvfb, xdotool, xwd or python3 is not installed"
    exit 0
fi
probe=$work/window-probe.so
log=$work/probe.log
gcc -shared -fPIC -O2 -o "$probe" "$here/window-probe.c" $(pkg-config --cflags sdl2) -ldl || exit 1

now_ns() { date +%s%N; }
# The first "frame" line of the probe's log at or after a time: its time.
frame_after() { awk -v after="$1" '$1 == "frame" && $2 >= after { print $2; exit }' "$log" 2>/dev/null; }
# Processor time of all the game's threads, in nanoseconds.
cpu_ns() { cat /proc/"$game_pid"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }
wakeups() { cat /proc/"$game_pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { sum += $2 } END { print sum + 0 }'; }
status_kb() { awk -v field="$1:" '$1 == field { print $2 }' /proc/"$game_pid"/status; }
milliseconds() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }

start_xvfb || exit 1
start_window_manager
started=$(now_ns)
start_game env LD_PRELOAD="$probe" WINDOW_PROBE_LOG="$log"
for _ in $(seq 200); do
    [ -n "$(frame_after 0)" ] && break
    sleep 0.02
done
first_frame=$(frame_after 0)
wait_for_window || exit 1
window_opened=$(window_size)

# The first wait for a key: the title screen's once its tune is over, or the instructions page.
wait_for_screen "$press_a_key|$instructions_heading" 250 || { echo "window: the game never waited for a key"; exit 1; }
sleep 1
cpu_before=$(cpu_ns)
wakeups_before=$(wakeups)
sleep 10
cpu_used=$(($(cpu_ns) - cpu_before))
wakeups_per_second=$(awk -v n="$(($(wakeups) - wakeups_before))" 'BEGIN { printf "%.1f", n / 10 }')
resident=$(status_kb VmRSS)
peak=$(status_kb VmHWM)

# A key typed at the guess prompt and its echo.
if text_row 22 | grep -q "$press_a_key"; then
    past_the_instructions
else
    xdotool key shift
fi
wait_for_screen "^${guess_prompt% }" 50
sleep 0.5
typed=$(now_ns)
xdotool type 5
wait_for_screen "^${guess_prompt}5" 30 && echoed=yes || echoed=
key_event=$(awk -v after="$typed" '$1 == "key" && $2 >= after { print $2; exit }' "$log")
echo_frame=
[ -n "$key_event" ] && echo_frame=$(frame_after "$key_event")
draw_times=$(awk '$1 == "frame" && $3 > 0 { print $3 }' "$log" | sort -n)

python3 "$session_dir/close_window.py" "$window"
wait_for_exit 100

echo "window (Xvfb ${xvfb_screen:-1600x1200x24} at ${xvfb_dpi:-96} dpi, the window ${window_opened/x/ x }, SDL's software renderer):"
awk -v ns="$cpu_used" 'BEGIN { printf "  CPU while waiting for a key: %.3f %% of one core over 10 s (goal < 0.5 %%)\n", ns / 1e10 * 100 }'
echo "    wake-ups meanwhile: $wakeups_per_second a second"
if [ -n "$first_frame" ]; then
    echo "  start to first presented frame: $(milliseconds $((first_frame - started))) ms (goal < 150 ms)"
else
    echo "  start to first presented frame: no frame noted"
fi
if [ -n "$echoed" ] && [ -n "$echo_frame" ]; then
    echo "  key event to presented echo: $(milliseconds $((echo_frame - key_event))) ms (goal within one frame, 16.7 ms at 60 Hz)"
    echo "    from xdotool's start to the echo: $(milliseconds $((echo_frame - typed))) ms"
else
    echo "  key event to presented echo: not measured, the prompt showed no echo"
fi
if [ -n "$draw_times" ]; then
    count=$(echo "$draw_times" | wc -l)
    echo "  drawing one frame: median $(milliseconds "$(echo "$draw_times" | sed -n "$(((count + 1) / 2))p")") ms, longest $(milliseconds "$(echo "$draw_times" | tail -1)") ms, $count frames"
fi
echo "  resident memory: $((resident / 1024)) MB, peak $((peak / 1024)) MB (goal < 60 MB)"
