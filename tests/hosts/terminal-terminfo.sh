#!/usr/bin/env bash
# The terminal host does what the terminal's terminfo entry says it can, in tmux panes whose
# TERM the game is told otherwise:
# - TERM=dumb, which cannot place the cursor: the game as text lines, as on a pipe, each line
#   from the left edge, no alternate screen; the keys still play it;
# - TERM=xterm, eight colours: no 256-colour codes, the bright colours as bold;
# - TERM=xterm in xterm itself, which says so in XTERM_VERSION: its 256 colours, the frame brown
#   (xterm's colour 130) rather than the eight colours' yellow;
# - TERM=linux, no alternate screen: the game on the one screen, cleared when it ends.
# Usage: terminal-terminfo.sh path/to/molventarik
set -euo pipefail
source "$(dirname "$0")/facts.bash"

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
command -v infocmp >/dev/null && infocmp dumb >/dev/null 2>&1 && infocmp linux >/dev/null 2>&1 ||
  { echo "terminfo has no dumb or linux entry here: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-terminfo

# Silent, so that no word about a missing audio device follows the game onto the screens; the
# variables of the terminal these tests run in are not the panes'.
for name in dumb xterm linux; do
  echo "-u XTERM_VERSION -u VTE_VERSION -u COLORTERM TERM=$name MOLVENTARIK_SOUND=off" >"$(pane_dir "$name")/env"
  start "$name" 80 25
done
echo "-u VTE_VERSION -u COLORTERM TERM=xterm XTERM_VERSION=XTerm(379) MOLVENTARIK_SOUND=off" >"$(pane_dir xterm-itself)/env"
start xterm-itself 80 25

# Text, a line at a time, and a guess answered.
wait_for dumb "$press_a_key" 30
[ "$(pane_flags dumb)" = "0 1" ] || fail "the dumb terminal was sent the full screen: $(pane_flags dumb)"
! tmux_ capture-pane -p -e -t dumb | grep -qE $'\e\\[[0-9;]*[34][0-9]m' || fail "the dumb terminal was sent colours"
tmux_ send-keys -t dumb Space
wait_for dumb "$instructions_heading" 10
tmux_ send-keys -t dumb Space
wait_for dumb "^${guess_prompt% } *$" 10
tmux_ send-keys -t dumb 5 0 Enter
wait_for dumb "^${guess_prompt% } +50$" 10
wait_for dumb "$answer_in_utf8" 10
ends_restored dumb TERM
echo "ok: TERM=dumb, the game as text lines"

# Eight colours: the title's frame in bright colours, as bold.
wait_for xterm "$title" 10
colours=$(tmux_ capture-pane -p -e -t xterm)
! grep -q '38;5;' <<<"$colours" || fail "the eight-colour terminal was sent 256-colour codes"
grep -qE $'\e\\[([0-9;]*;)?1(;[0-9;]*)?m' <<<"$colours" || fail "no bold for the bright colours: $(grep -o $'\e\\[[0-9;]*m' <<<"$colours" | sort -u | tr '\n' ' ')"
ends_restored xterm TERM
echo "ok: TERM=xterm, eight colours with bold"

# xterm's 256 colours: the frame's characters in brown.
wait_for xterm-itself "$title" 10
colours=$(tmux_ capture-pane -p -e -t xterm-itself)
grep -qE $'\e\\[([0-9;]*;)?38;5;130(;[0-9;]*)?m≡' <<<"$colours" ||
  fail "xterm's frame is not brown: $(grep -o $'\e\\[[0-9;]*m≡' <<<"$colours" | sort -u | tr '\n' ' ')"
ends_restored xterm-itself TERM
echo "ok: TERM=xterm in xterm, 256 colours and a brown frame"

# The one screen, cleared at the end.
wait_for linux "$title" 10
[ "$(pane_flags linux)" = "0 0" ] || fail "the game on the Linux console is not on its one screen with the cursor hidden: $(pane_flags linux)"
ends_restored linux TERM
[ -z "$(screen_of linux | tr -d ' \n')" ] || fail "the Linux console's screen was not cleared: $(screen_of linux)"
echo "ok: TERM=linux, the one screen cleared at the end"
