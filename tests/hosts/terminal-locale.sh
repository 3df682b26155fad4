#!/usr/bin/env bash
# The terminal host writes what the terminal's locale can show. In the C locale (ASCII) every
# cell is one plain character: the frame of =, the triangle of / \ and -, ü as u, the size
# message with an x, and the game plays on as usual. A locale that is named but not installed
# here (de_DE.UTF-8 over SSH) is a UTF-8 terminal all the same.
# Usage: terminal-locale.sh path/to/molventarik
set -euo pipefail

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$(dirname "$0")/tmux-session.bash" "$1" terminal-locale

start_in_locale() { # name columns rows locale-settings…
  local name=$1 columns=$2 rows=$3
  shift 3
  mkdir -p "$work/$name"
  panes+=("$name")
  tmux_ new-session -d -s "$name" -x "$columns" -y "$rows" \
    "env -u LC_ALL -u LC_CTYPE -u LANG $* $work/run.sh $work/$name"
}

start_in_locale ascii 80 25 LC_ALL=C
start_in_locale small 70 25 LANG=C
start_in_locale named 80 25 LANG=de_DE.UTF-8 LC_CTYPE=xx_XX.UTF-8

only_ascii() { ! screen_of "$1" | LC_ALL=C grep -q '[^ -~]'; }

wait_for ascii "$title" 10
title_screen=$(screen_of ascii)
border=$(printf '=%.0s' $(seq 80))
[ "$(sed -n 1p <<<"$title_screen")" = "$border" ] || fail "the top border is not 80 ="
[ "$(sed -n 23p <<<"$title_screen")" = "$border" ] || fail "the bottom border is not 80 ="
grep -q "Ein Spiel fur Intelektuelle!" <<<"$title_screen" || fail "no subtitle in ASCII"
grep -q '/\\' <<<"$title_screen" || fail "no apex of the triangle in ASCII"
grep -q -- "------------" <<<"$title_screen" || fail "no base of the triangle in ASCII"
only_ascii ascii || fail "the C locale's pane shows other characters than ASCII"

wait_for small "at least 80 x 24" 10
only_ascii small || fail "the size message in the C locale is not ASCII"

wait_for named "$title" 10
[ "$(screen_of named | sed -n 1p)" = "$(printf '≡%.0s' $(seq 80))" ] ||
  fail "de_DE.UTF-8, named but not installed, is not shown in UTF-8"

# The game plays on: the title and the instructions left, a guess answered, all in ASCII.
wait_for ascii "Bitte Taste drucken!" 30
type_the_guess_50 ascii wait_for ' *$' '^(Leider zu (klein|gros)!|GLUCKWUNSCH)'
only_ascii ascii || fail "the game's page in the C locale is not ASCII"

ends_restored ascii TERM
echo "terminal host: ASCII in the C locale, UTF-8 for a UTF-8 locale not installed here"
