#!/usr/bin/env bash
# A pause during the title tune, in the real window with SDL's disk audio driver: whatever the
# pause's length, every note of the tune is heard whole in the samples the driver wrote. The four
# lengths run side by side, each on an X server of its own.
# Usage: window-sound-pause.sh GAME_BINARY [SECONDS]. Exit 77 when the X tools are missing.
set -u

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
# closes), so it writes into a pipe that one reader keeps open and copies from; the game starts
# once the reader has the pipe open.
mkfifo "$work/device"
python3 -c '
import os, sys
fd = os.open(sys.argv[1], os.O_RDWR)
open(sys.argv[3], "w").close()
with open(sys.argv[2], "wb") as out:
    while True:
        data = os.read(fd, 65536)
        out.write(data)
        out.flush()
' "$work/device" "$work/samples.raw" "$work/reader-ready" &
reader_pid=$!
trap 'kill $reader_pid 2>/dev/null; end_session' EXIT

# The notes heard so far, each ended by silence, and how many of them whole: a note's tone lasts
# 262 sound ticks, 21585 or 21586 samples at 48 kHz depending on where it starts; no sample of
# a tone is zero, and between notes there are 37 ticks of silence.
notes_heard() { # "notes whole", or with -v the lengths too
    local lengths length whole=0
    lengths=$(python3 "$session_dir/sound_stretches.py" "$work/samples.raw" --ended)
    for length in $lengths; do
        case $length in 21585 | 21586) whole=$((whole + 1)) ;; esac
    done
    echo "$(wc -w <<<"$lengths") $whole${1:+ $lengths}"
}
at_least_notes() { local heard; heard=$(notes_heard); [ "${heard%% *}" -ge "$1" ]; }
# Whether the reader has copied everything the game wrote into the pipe.
pipe_drained() {
    python3 - "$work/device" <<'PY'
import array, fcntl, os, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
unread = array.array("i", [0])
fcntl.ioctl(fd, termios.FIONREAD, unread)
sys.exit(0 if unread[0] == 0 else 1)
PY
}

start_xvfb || exit 1
until_true 100 test -e "$work/reader-ready" || { echo "FAILED: the reader of the device's pipe did not start"; exit 1; }
start_game env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/device"
wait_for_window || exit 1
if ! until_true 300 at_least_notes 2; then
    echo "FAILED: pause of $pause_seconds s: the tune did not begin: $(notes_heard -v)"
    exit 1
fi
xdotool key Pause
# The pause's length is what this test varies: it waits for nothing.
sleep "$pause_seconds"
xdotool key x # ends the pause, and is not kept
if ! wait_for_screen "$press_a_key" 300; then
    echo "FAILED: pause of $pause_seconds s: the tune never ended"
    exit 1
fi
# The invitation is shown while the last notes still sound: the window closes once they have.
until_true 100 at_least_notes 28
python3 "$session_dir/close_window.py" "$window"
wait_for_exit 100
until_true 50 pipe_drained

read -r notes whole lengths <<<"$(notes_heard -v)"
if [ "$notes" = 28 ] && [ "$whole" = 28 ]; then
    echo "ok: pause of $pause_seconds s during the tune: all 28 notes heard whole"
    exit 0
fi
echo "FAILED: pause of $pause_seconds s during the tune: $notes notes heard, $whole whole, lengths $lengths"
exit 1
