#!/usr/bin/env bash
# A pause during the title tune, in the real window with SDL's disk audio driver: whatever the
# pause's length, every note of the tune is heard whole in the samples the driver wrote. The four
# lengths run side by side, each on an X server of its own.
# Usage: window-sound-pause.sh GAME_BINARY [SECONDS]. Exit 77 when the X tools are missing.
set -u
export LC_ALL=C.UTF-8

if [ $# -lt 2 ]; then
    here=$(dirname "$0")
    pids=()
    for seconds in 0.05 0.2 0.6 2; do
        bash "$0" "$1" "$seconds" > "${TMPDIR:-/tmp}/window-sound-pause-$$-$seconds.log" 2>&1 &
        pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do
        wait "$pid" || { code=$?; [ "$code" -gt "$status" ] && status=$code; }
    done
    for seconds in 0.05 0.2 0.6 2; do
        cat "${TMPDIR:-/tmp}/window-sound-pause-$$-$seconds.log"
        rm -f "${TMPDIR:-/tmp}/window-sound-pause-$$-$seconds.log"
    done
    exit "$status"
fi

pause_seconds=$2
source "$(dirname "$0")/window-session.bash" "$1"
if ! window_tools_present; then
    echo "skipped: Xvfb, xdotool, xwd or python3 is not installed"
    exit 77
fi

# The driver opens its file afresh each time the device opens (after a second of silence it
# closes), so it writes into a pipe that one reader keeps open and copies from.
mkfifo "$work/device"
python3 -c '
import os, sys
fd = os.open(sys.argv[1], os.O_RDWR)
with open(sys.argv[2], "wb") as out:
    while True:
        data = os.read(fd, 65536)
        out.write(data)
        out.flush()
' "$work/device" "$work/samples.raw" &
reader_pid=$!
trap 'kill $reader_pid 2>/dev/null; end_session' EXIT

start_xvfb || exit 1
start_game env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/device"
wait_for_window || exit 1
sleep 3 # into the tune
xdotool key Pause
sleep "$pause_seconds"
xdotool key x # ends the pause, and is not kept
if ! wait_for_screen 'Bitte Taste dr' 300; then
    echo "FAILED: pause of $pause_seconds s: the tune never ended"
    exit 1
fi
sleep 1.5
python3 "$session_dir/close_window.py" "$window"
wait_for_exit 100
sleep 0.2

python3 - "$work/samples.raw" "$pause_seconds" <<'PY'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
# A note's tone lasts 262 sound ticks: 21585 or 21586 samples at 48 kHz, depending on where it
# starts; no sample of a tone is zero, and between notes there are 37 ticks of silence.
lengths = []
n = 0
while n < len(samples):
    if samples[n] == 0:
        n += 1
        continue
    first = n
    while n < len(samples) and samples[n] != 0:
        n += 1
    lengths.append(n - first)
whole = [l for l in lengths if l in (21585, 21586)]
if len(lengths) == 28 and len(whole) == 28:
    print(f"ok: pause of {sys.argv[2]} s during the tune: all 28 notes heard whole")
    sys.exit(0)
print(f"FAILED: pause of {sys.argv[2]} s during the tune: {len(lengths)} notes heard, lengths {lengths}")
sys.exit(1)
PY
