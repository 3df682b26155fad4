#!/usr/bin/env bash
# The terminal host in a pane that shrinks to 10 × 5 during the title's melody and grows back:
# meanwhile the pane shows the start of the size message, cut to fit without scrolling, and the
# game goes on; back at 80 × 25 the whole title screen is there again, and the game plays on
# through the instructions to an answered guess. SIGTERM then leaves the pane as it was.
# Usage: terminal-resize.sh path/to/molventarik
set -euo pipefail
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-resize

alive() { kill -0 "$(game_pid game)" 2>/dev/null && [ ! -e "$work/game/status" ]; }

# The game plays into SDL's disk driver, so that the melody can be heard going on: the notes
# that have ended so far are the runs of samples that are not zero with silence after them.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/samples.raw"
notes_ended() {
  python3 - "$work/samples.raw" <<'PY'
import array, os, sys
data = open(sys.argv[1], "rb").read() if os.path.exists(sys.argv[1]) else b""
samples = array.array("h", data[: len(data) // 2 * 2])
print(sum(1 for n in range(1, len(samples)) if samples[n - 1] != 0 and samples[n] == 0))
PY
}
more_notes_than() { [ "$(notes_ended)" -gt "$1" ]; }

start game 80 25

# The title, drawn up to the last line before the melody.
wait_for game "FISCH!" 10
title_screen=$(screen_of game)
[ "$(pane_flags game)" = "1 0" ] || fail "the game is not on the alternate screen with the cursor hidden"

tmux_ resize-window -t game -x 10 -y 5
expected=$(printf '%s\n' "Molventari" "needs a" "terminal" "of at" "least 80 ×")
deadline=$((SECONDS + 5))
until [ "$(screen_of game)" = "$expected" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the 10 × 5 pane does not show the start of the size message"
  sleep 0.2
done
[ "$(tmux_ display -p -t game '#{pane_width}x#{pane_height}')" = 10x5 ] || fail "the pane is not 10 × 5"
notes=$(notes_ended)
wait_until 5 "the melody did not go on in the 10 × 5 pane" more_notes_than "$notes"
[ "$(screen_of game)" = "$expected" ] || fail "the size message did not stay as it was while a note played"
alive || fail "the game did not survive the 10 × 5 pane"
[ "$(pane_flags game)" = "1 0" ] || fail "the game left the alternate screen in the small pane"

# Back at full size: everything the title showed, and after the melody the invitation too.
tmux_ resize-window -t game -x 80 -y 25
wait_for game "$title" 5
deadline=$((SECONDS + 5))
until [ "$(screen_of game | sed 22d)" = "$(sed 22d <<<"$title_screen")" ]; do
  [ "$SECONDS" -lt "$deadline" ] ||
    fail "the title screen is not whole again: $(diff <(echo "$title_screen") <(screen_of game))"
  sleep 0.2
done
alive || fail "the game ended after growing back"
wait_for game "$press_a_key" 30
row=$(screen_of game | sed -n 22p)
[ "${row:0:21}" = "≡$press_a_key" ] || fail "the invitation is not in row 22 from column 2: $row"

guess_from_the_title game

ends_restored game TERM
echo "terminal host: size message at 10 × 5, the title whole again at 80 × 25, a guess answered, the pane restored"
