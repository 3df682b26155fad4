#!/usr/bin/env bash
# The terminal host under tmux, with no display: the title screen with its frame and triangle,
# the instructions, a guess and its answer typed on the keyboard, then SIGTERM, after which the
# pane must be back as it was (normal screen, cursor shown, the same terminal mode). A pane
# too narrow for the game shows the size message, and the game once the pane grows. A pane of
# the common 80 × 24 plays the whole game: only row 25, which the game leaves empty, is not
# there.
# Usage: terminal.sh path/to/molventarik
set -euo pipefail
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal

start game 80 25
start small 70 25
start common 80 24

# The title screen: the frame all around, the title, the triangle, the credit lines.
wait_for game "$title" 10
title_screen=$(screen_of game)
border=$(printf '≡%.0s' $(seq 80))
[ "$(sed -n 1p <<<"$title_screen")" = "$border" ] || fail "the top border is not 80 ≡"
[ "$(sed -n 23p <<<"$title_screen")" = "$border" ] || fail "the bottom border is not 80 ≡"
for row in $(seq 2 22); do
  line=$(sed -n "${row}p" <<<"$title_screen")
  [[ "$line" == ≡*≡ ]] || fail "row $row is not framed: $line"
done
grep -q "Ein Spiel für Intelektuelle!" <<<"$title_screen" || fail "no subtitle"
grep -q "╱╲" <<<"$title_screen" || fail "no apex of the triangle"
grep -q "────────────" <<<"$title_screen" || fail "no base of the triangle"
[ "$(pane_flags game)" = "1 0" ] || fail "the game is not on the alternate screen with the cursor hidden"

# The size message meanwhile, and the game once the pane is wide enough.
wait_for small "at least 80 × 24" 10
screen_of small | grep -q "70 × 25" || fail "the size message does not name the pane's size"
tmux_ resize-window -t small -x 80 -y 25
wait_for small "$title" 10

# The melody plays before the title waits for a key; a blank leaves the title and another the
# instructions, and both stand before the guess in the line.
wait_for game "$press_a_key" 30
guess_from_the_title game

# 80 × 24: the title as in 80 × 25, then a guess.
wait_for common "$press_a_key" 30
[ "$(screen_of common | sed -n '1,21p;23p')" = "$(sed -n '1,21p;23p' <<<"$title_screen")" ] ||
  fail "the title in 80 × 24 differs: $(diff <(sed -n '1,21p;23p' <<<"$title_screen") <(screen_of common | sed -n '1,21p;23p'))"
guess_from_the_title common

ends_restored game
ends_restored small
ends_restored common
echo "terminal host: title, size message, guess and restore after SIGTERM all as expected"
