# Sourced by the tests of the terminal host: a private tmux server with no display, the game in
# its panes run between two snapshots of the terminal's mode, and the panes read back as text.
#   $1 of the caller: the game binary; $2: what the test is called (it names the tmux socket).
# Sets up an EXIT trap that ends the tmux server and removes the work directory.

# UTF-8 whatever the caller's locale: for bash, which counts characters only in a UTF-8 locale,
# for tmux, which shows other characters only to a UTF-8 client, and for the game in the panes.
export LC_ALL=C.UTF-8

source "$(dirname "${BASH_SOURCE[0]}")/facts.bash"
binary=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/molventarik-$2.XXXXXX")
socket="molventarik-$2-$$"
panes=()

tmux_() { TERM=${TERM:-xterm} tmux -L "$socket" -f /dev/null "$@"; }
end_tmux_session() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap end_tmux_session EXIT

fail() {
  echo "FAILED: $*"
  for pane in "${panes[@]}"; do
    echo "--- pane $pane:"
    tmux_ capture-pane -p -t "$pane" 2>/dev/null || true
  done
  exit 1
}

# The game in the pane, between two snapshots of the terminal's mode; its status when it ends.
# Its signals as a game started at an interactive shell has them (a background job of this
# non-interactive shell would start with SIGINT and SIGQUIT ignored). A file named env in the
# pane's folder adds env(1)'s arguments before the game's (TERM=dumb, --ignore-signal=HUP), one
# named output names where its standard output goes instead of the pane, and one named args
# holds the game's own arguments (--record FILE).
cat > "$work/run.sh" <<EOF
#!/bin/sh
stty -g > "\$1/before"
# The game's standard input is /dev/null, as for any command started in the background here,
# unless the pane has a pipe named input: opened for reading and writing, it never ends by
# itself; or a file named keyboard-input: then it is the pane's terminal.
if [ -p "\$1/input" ]; then exec 3<>"\$1/input"
elif [ -e "\$1/keyboard-input" ]; then exec 3<&0
else exec 3</dev/null; fi
if [ -e "\$1/output" ]; then exec 4>"\$(cat "\$1/output")"; else exec 4>&1; fi
env -u DISPLAY -u WAYLAND_DISPLAY --default-signal=INT,QUIT \$(cat "\$1/env" 2>/dev/null) "$binary" \$(cat "\$1/args" 2>/dev/null) <&3 >&4 3<&- 4>&- &
echo \$! > "\$1/pid"
exec 4>&-
wait \$!
echo \$? > "\$1/status"
stty -g > "\$1/after"
exec sleep 600
EOF
chmod +x "$work/run.sh"

# A pane's folder, made before start when a test puts files into it.
pane_dir() { mkdir -p "$work/$1"; echo "$work/$1"; }

start() { # name columns rows
  mkdir -p "$work/$1"
  panes+=("$1")
  tmux_ new-session -d -s "$1" -x "$2" -y "$3" "$work/run.sh $work/$1"
}

# An interactive bash in the pane, with job control, as a player has, at its prompt "$ "; it
# keeps no history in the home folder.
start_shell() { # name columns rows
  panes+=("$1")
  tmux_ new-session -d -s "$1" -x "$2" -y "$3" "env -u DISPLAY -u WAYLAND_DISPLAY HISTFILE= PS1='$ ' bash --norc --noprofile -i"
}

screen_of() { tmux_ capture-pane -p -t "$1"; }

wait_for() { # pane pattern seconds
  local deadline=$((SECONDS + $3))
  until screen_of "$1" | grep -qE -- "$2"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "'$2' did not appear in pane $1"
    sleep 0.2
  done
}

# For a game whose output goes to a file, the pane's game.txt: waits until a line matches.
file_shows() { # pane pattern seconds
  local deadline=$((SECONDS + $3))
  until grep -qE -- "$2" "$work/$1/game.txt" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || { cat "$work/$1/game.txt"; fail "'$2' was not written to $1's file"; }
    sleep 0.2
  done
}

wait_for_file() { # path seconds
  local deadline=$((SECONDS + $2))
  until [ -s "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$1 was not written"
    sleep 0.1
  done
}

# Waits until a command succeeds; the test fails with the message when it has not in time.
wait_until() { # seconds message command...
  local deadline=$((SECONDS + $1)) message=$2
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$message"
    sleep 0.05
  done
}

# Whether the game in the pane has read every byte sent to it: its terminal holds none unread.
all_read() { # pane
  python3 - "$(tmux_ display -p -t "$1" '#{pane_tty}')" <<'PY'
import array, fcntl, os, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
unread = array.array("i", [0])
fcntl.ioctl(fd, termios.FIONREAD, unread)
sys.exit(0 if unread[0] == 0 else 1)
PY
}

# What the game writes to the pane from now on, appended to a file.
record_output() { # pane file
  tmux_ pipe-pane -o -t "$1" "cat >> '$2'"
}

pane_flags() { tmux_ display -p -t "$1" '#{alternate_on} #{cursor_flag}'; }
pane_keypad() { tmux_ display -p -t "$1" '#{keypad_flag}'; }

game_pid() { cat "$work/$1/pid"; }

# The signal (SIGTERM unless named) ends the game with 128 + its number, and leaves the pane
# as it was: the normal screen, the cursor shown, the same terminal mode, the game gone.
ends_restored() { # pane [signal]
  local signal=${2:-TERM}
  kill -s "$signal" "$(game_pid "$1")"
  ended_restored "$1" $((128 + $(kill -l "$signal"))) "after SIG$signal"
}

# The game has ended, or is about to, with this status and left the pane as it was.
ended_restored() { # pane status how
  wait_for_file "$work/$1/status" 10
  [ "$(cat "$work/$1/status")" = "$2" ] ||
    fail "$1 ended with status $(cat "$work/$1/status") $3, not $2"
  wait_for_file "$work/$1/after" 5
  [ "$(pane_flags "$1")" = "0 1" ] || fail "$1 is not back on the normal screen with the cursor shown: $(pane_flags "$1")"
  [ "$(pane_keypad "$1")" = 0 ] || fail "$1 is left in application keypad mode"
  cmp -s "$work/$1/before" "$work/$1/after" || fail "$1's terminal mode differs after the game"
  ! screen_of "$1" | grep -q '≡' || fail "$1 still shows the game"
}

# From the title's wait for a key: a blank leaves the title and another the instructions (both
# stand before the guess in the line), then the guess 50 is typed and seen answered. `shows`
# waits until the game shows a pattern: wait_for on the pane, or a test's own look at a file;
# the end of the prompt's line and the answer differ there and in another charset.
type_the_guess_50() { # pane shows prompt-line-end answer
  tmux_ send-keys -t "$1" Space
  "$2" "$1" "$instructions_heading" 10
  tmux_ send-keys -t "$1" Space
  tmux_ send-keys -t "$1" 5 0 Enter
  "$2" "$1" "^${guess_prompt% }   50$3" 10
  "$2" "$1" "$4" 10
}
answer_in_utf8="^($too_small|$too_large|$congratulation)"

# The guess on the pane's screen, all on the alternate screen.
guess_from_the_title() { # pane
  type_the_guess_50 "$1" wait_for ' *$' "$answer_in_utf8"
  [ "$(pane_flags "$1")" = "1 0" ] || fail "the game left the alternate screen"
}

# From the title's request for a key to the play-again question: the instructions, then five
# guesses of 0, which lose the round (the secret is never 0).
lose_a_round() { # pane
  tmux_ send-keys -t "$1" Space
  wait_for "$1" "$instructions_heading" 10
  tmux_ send-keys -t "$1" Space
  local guess
  for guess in 1 2 3 4 5; do
    wait_for "$1" "${guess_prompt% } *$" 10
    tmux_ send-keys -t "$1" 0 Enter
    [ "$guess" = 5 ] || wait_for "$1" "^$too_small" 10
  done
  wait_for "$1" "${play_again_prompt%% (*}" 30
}
