# Sourced by the terminal tests that listen to the game: skipped (status 77) without tmux or the
# sound tools; the panes' sound settings only what each pane is given; the tmux session
# (tmux-session.bash) and the sound servers (sound-server.bash), each in a folder of $work, all
# ended with it (end_sound_session, for a test that ends more of its own first).
#   $1 of the caller: the game binary; $2: what the test is called.

command -v tmux >/dev/null || { echo "skipped: tmux is not installed"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/sound-server.bash"
sound_tools_present || { echo "skipped: pulseaudio, parec or python3 is not installed"; exit 77; }
unset PULSE_SERVER PULSE_CLIENTCONFIG SSH_CONNECTION MOLVENTARIK_SOUND SDL_AUDIODRIVER XDG_RUNTIME_DIR
source "$(dirname "${BASH_SOURCE[0]}")/tmux-session.bash" "$1" "$2"
end_sound_session() {
  end_sound_servers "$work"/*/
  end_tmux_session
}
trap end_sound_session EXIT

# The melody's notes on a recording begun when the sound came back, once the pane shows the
# prompt after the melody, up to a second past it, into heard, pace and ending: the notes heard (each
# begun after a silence); "paced" when those after the first SKIP (what a new stream took
# partway) each follow 299 ticks after the one before (24634 or 24635 samples), else the
# spacings; and how many ms after the prompt the last one's tone ends (in the melody's timing it
# ends 37 ticks, 63.5 ms, before it, and reaches the sink up to the device's lead and the
# server's buffer later).
melody_heard_after() { # pane recording skip
  local deadline=$((SECONDS + 40)) at_prompt
  until screen_of "$1" | grep -q "$press_a_key"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the melody did not end"
    sleep 0.02
  done
  at_prompt=$(($(stat -c %s "$2") / 2))
  sleep 1
  head -c $(((at_prompt + 48000) * 2)) "$2" >"$work/melody.raw"
  python3 - "$work/melody.raw" "$at_prompt" "$3" >"$work/melody.notes" <<'PY'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
skip = int(sys.argv[3])
onsets, n = [], 0
while n < len(samples):
    if samples[n] == 0:
        n += 1
        continue
    onsets.append(n)
    while n < len(samples) and samples[n] != 0:
        n += 1
    end = n
if not onsets:
    print(0, "-", "-")
    sys.exit()
spacing = [b - a for a, b in zip(onsets[skip:], onsets[skip + 1:])]
print(len(onsets), "paced" if all(s in (24634, 24635) for s in spacing) else "unpaced:" + ",".join(map(str, spacing)),
      round((end - int(sys.argv[2])) / 48))
PY
  read -r heard pace ending <"$work/melody.notes"
}

# A game in a pane of its own named game, its sound to the server in the folder, and the
# recording of that server's sink until a second of the melody has been heard on it.
start_game_into_the_melody() { # server-folder recording
  mkdir -p "$work/game"
  panes+=(game)
  tmux_ new-session -d -s game -x 80 -y 25 -e SDL_AUDIODRIVER=pulseaudio -e "PULSE_SERVER=$(sound_server_address "$1")" \
    -e "XDG_RUNTIME_DIR=$1" -e "HOME=$work/game" "$work/run.sh $work/game"
  local deadline=$((SECONDS + 30))
  until [ -s "$2" ] && [ "$(sounding_samples "$2")" -gt 48000 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the melody was not heard"
    sleep 0.2
  done
}
