#!/usr/bin/env bash
# The window host from the outside: the game in a real window on a private X server, typed at
# with real X key events, its screen read back cell by cell through the game's own font.
# Usage: window.sh GAME_BINARY. Exit 77 when the X tools are missing.
set -u
# Cells are counted in characters, and the screen holds ≡, ü and █.

source "$(dirname "$0")/window-session.bash" "$1"

skip_without_window_tools
if [ ! -f "$font_source" ]; then
    echo "no font source next to the binary: $font_source"
    exit 1
fi

show_screen() {
    echo "--- the screen:"
    cat "$work/cells"
    cp "$work/shot.xwd" "${TMPDIR:-/tmp}/window-test-failed.xwd" && echo "(screenshot kept as ${TMPDIR:-/tmp}/window-test-failed.xwd)"
}

# Whether the cells of a row from a column on show a text, or colours (one hex digit a cell).
cells_are() { local row; row=$(text_row "$1"); [ "${row:$2-1:${#3}}" = "$3" ]; }
colours_are() { local row; row=$(colour_row "$1"); [ "${row:$2-1:${#3}}" = "$3" ]; }
repeat() { printf "%${2}s" "" | sed "s/ /$1/g"; }

start_xvfb || exit 1
window_manager=yes
start_window_manager || window_manager=
start_game
check "a window titled Molventarik opens" wait_for_window || { cat "$work/game.out"; exit 1; }

prompt="$guess_prompt"
cursor_mark="█"

# The title screen: its text and colours once the tune is over, then
# Shift alone ends its wait for a key.
wait_for_screen "$title|$instructions_heading" 100
check "the title screen comes first" eval 'text_row 3 | grep -q "$title"'
check "the title screen invites a key after its tune" wait_for_screen "$press_a_key" 250
check "title: the frame of ≡ in brown on rows 1 and 23" \
    eval 'cells_are 1 1 "$(repeat ≡ 80)" && colours_are 1 1 "$(repeat 6 80)" &&
          cells_are 23 1 "$(repeat ≡ 80)" && colours_are 23 1 "$(repeat 6 80)"'
check "title: MOLVENTARIK in magenta, underlined with ≈ in brown" \
    eval 'cells_are 3 36 "$title" && colours_are 3 36 "$(repeat 5 11)" &&
          cells_are 4 33 "$(repeat ≈ 17)" && colours_are 4 33 "$(repeat 6 17)"'
check "title: the German lines in their colours" \
    eval 'cells_are 8 28 "Ein Spiel für Intelektuelle!" && colours_are 8 28 aaa &&
          cells_are 19 43 "...der Software mit dem FISCH!" && colours_are 19 43 eee &&
          cells_are 22 2 "$press_a_key" && colours_are 22 2 99999'
xdotool key shift
check "Shift alone ends the title's wait" wait_for_screen "$instructions_heading" 50

wait_for_screen "$instructions_heading" 1
check "instructions: the heading in light blue" \
    eval 'cells_are 1 1 "$(printf "%33s%-47s" "" "$instructions_heading")" &&
          colours_are 1 34 "$(repeat 9 15)"'
check "instructions: the boxed line in red and the German letters" \
    eval 'cells_are 8 9 "-Ihr kleiner Freund, der Computer, hilft Ihnen dabei!!!-" &&
          colours_are 8 9 4444 &&
          cells_are 14 1 "Das Omlix-Team wünscht Ihnen viel Spaß und viele vergnügliche Stunden"'

xdotool key shift
check "Shift alone ends the instructions' wait: the guess prompt in light green" \
    wait_for_screen "^$prompt" 50
check "the prompt is light green" colours_are 1 1 aaaaa

check "nothing typed ahead by the Shift presses: the line is empty" \
    cells_are 1 1 "$prompt$cursor_mark"

# A German keyboard, as a German player has: ü is a key of its own. (Typed on the default
# layout, xdotool would lend ü a spare key only for a moment, and a busy game could read
# the press after the loan is over.)
setxkbmap -layout de
xdotool key udiaeresis
check "a German character typed at the prompt is echoed" wait_for_screen "^${prompt}ü$cursor_mark" 30
setxkbmap -layout us

if [ -n "$window_manager" ]; then
    xdotool key alt+Return
    check "Alt+Enter switches to fullscreen" size_becomes 1600x1200
    # The game draws the picture anew at the new size in its own time; a window caught before
    # that does not read back.
    line_still_edited() {
        read_screen 2>/dev/null && cells_are 1 1 "${prompt}ü$cursor_mark" && cells_are 2 1 "$(printf "%80s" "")"
    }
    check "Alt+Enter does not reach the game: the line is still being edited" until_true 30 line_still_edited
    xdotool key alt+Return
    check "Alt+Enter again gives the window back its size" size_becomes 1280x960
else
    echo "not checked here: Alt+Enter (no window manager to make the window fullscreen)"
fi

xdotool key BackSpace
xdotool type '0'
xdotool key Return
check "the guess 0 is answered with $too_small" wait_for_screen "^$too_small" 30
check "the answer stands below the guess, and the prompt comes again" \
    eval 'cells_are 1 1 "${prompt}0" && cells_are 2 1 "$too_small" &&
          cells_are 3 1 "$prompt"'
[ "$failures" -eq 0 ] || show_screen

check_closing_ends_the_game "closing the window ends the game with status 0"

start_game
wait_for_window
kill -TERM "$game_pid"
wait_for_exit 100
status=$?
check "SIGTERM ends the game with status 143 (got $status)" [ "$status" -eq 143 ]

end_checks "all window checks passed"
