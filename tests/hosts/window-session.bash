# Sourced by the window tests and the window measurement: a private X server, the game in a
# window on it, the window's screen read back as text cells, and the tests' checks.
#   $1 of the caller: the game binary. Needs Xvfb, xdotool, xwd and python3.

# UTF-8 whatever the caller's locale, as the screen's cells are read back in it; the game's words
# from its facts.
export LC_ALL=C.UTF-8
session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$session_dir/facts.bash"
game_binary=$(readlink -f "$1")
font_source=$(dirname "$game_binary")/generated/FontData.cpp
work=$(mktemp -d)
xvfb_pid=
wm_pid=
game_pid=
window=

window_tools_present() {
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xwd >/dev/null &&
        command -v python3 >/dev/null
}

# For a test: exit 77 (skipped) when an X tool is missing.
skip_without_window_tools() {
    window_tools_present && return 0
    echo "skipped: Xvfb, xdotool, xwd or python3 is not installed"
    exit 77
}

# A test's checks, each said as it passes or fails, the failures counted. A test may define
# show_failure to show what helps to read a failure, right after it.
failures=0
check() {
    local description=$1
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "FAILED: $description"
        failures=$((failures + 1))
        if declare -F show_failure >/dev/null; then show_failure; fi
    fi
}

# The end of a test: with a failure, the game's output (and its standard error, where the test
# kept that apart in game.err) and status 1; else the message.
end_checks() { # message
    if [ "$failures" -ne 0 ]; then
        echo "--- the game's output:"
        cat "$work/game.out"
        if [ -f "$work/game.err" ]; then
            echo "--- standard error:"
            cat "$work/game.err"
        fi
        exit 1
    fi
    echo "$1"
}

end_session() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap end_session EXIT

# An X server (1600 × 1200 unless xvfb_screen names another size; xvfb_dpi, when set, is the
# DPI it reports) on a display number it picks itself, so that tests running in parallel (and any other X server on the machine) never share
# one. Without -noreset the server resets whenever its last client leaves (the game ending, an
# xdotool query), and a game started while that reset is in progress, which takes a while on a
# loaded machine, finds no display there and falls back to another host.
start_xvfb() {
    local number
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1600x1200x24}" ${xvfb_dpi:+-dpi "$xvfb_dpi"} -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        if grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; then
            number=$(head -n 1 "$work/display")
            export DISPLAY=":$number"
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    echo "could not start Xvfb" >&2
    return 1
}

# Ends the X server, and its window manager, for a test that starts another.
stop_xvfb() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    wm_pid=
    xvfb_pid=
    rm -f "$work/wm-ready"
}

# A window manager, as a player's desktop has: fullscreen and closing go through it.
start_window_manager() {
    command -v openbox >/dev/null || return 1
    HOME=$work openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        [ -e "$work/wm-ready" ] && return 0
        sleep 0.05
    done
    return 1
}

# Starts the game with standard input from /dev/null (a keyboard, not a stream), or from the
# pipe $game_input names (opened for reading and writing, so that it never ends by itself).
start_game() {
    if [ -n "${game_input:-}" ]; then
        "$@" "$game_binary" <>"$game_input" >"$work/game.out" 2>&1 &
    else
        "$@" "$game_binary" </dev/null >"$work/game.out" 2>&1 &
    fi
    game_pid=$!
}

wait_for_window() {
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name '^Molventarik$' 2>/dev/null | head -1)
        if [ -n "$window" ]; then
            xdotool windowfocus --sync "$window" 2>/dev/null
            return 0
        fi
        sleep 0.05
    done
    echo "no window appeared" >&2
    return 1
}

# Reads the window into $work/cells: 25 text rows, "--", 25 colour rows.
read_screen() {
    xwd -id "$window" -silent >"$work/shot.xwd" &&
        python3 "$session_dir/screen_cells.py" "$font_source" "$work/shot.xwd" >"$work/cells"
}
text_row() { sed -n "${1}p" "$work/cells"; }
colour_row() { sed -n "$((${1} + 26))p" "$work/cells"; }

# Waits until some row of the screen matches the pattern (grep -E).
wait_for_screen() {
    local pattern=$1 attempts=${2:-100}
    for _ in $(seq "$attempts"); do
        read_screen && head -25 "$work/cells" | grep -qE "$pattern" && return 0
        sleep 0.1
    done
    return 1
}

# From the title's wait for a key through the instructions: a key in the window for each.
past_the_instructions() {
    xdotool key shift
    wait_for_screen "$instructions_heading" 50 || return 1
    xdotool key shift
}

# The window's size as the X server has it, and a wait until it has this size (the window
# system answers in its own time).
window_size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
size_becomes() { # size
    for _ in $(seq 60); do
        [ "$(window_size)" = "$1" ] && return 0
        sleep 0.05
    done
    echo "the window is $(window_size), not $1"
    return 1
}

# "x y width height" of a window on the screen, its border included.
outer_geometry() { # window
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } /Border width/ { b = $NF }
        END { print x - b, y - b, w + 2 * b, h + 2 * b }'
}

# The window's frame on the screen, "x y width height": the outermost window that the window
# manager put it into, or the window itself where there is none.
frame_geometry() {
    local id=$window tree
    for _ in $(seq 20); do
        tree=$(xwininfo -id "$id" -tree) || return 1
        grep -q 'Parent window id: .*(the root window)' <<<"$tree" && break
        id=$(sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    done
    outer_geometry "$id"
}

# Whether the window's frame lies within this area of the screen.
frame_within() { # x y width height
    local x y w h
    read -r x y w h < <(frame_geometry)
    [ "$x" -ge "$1" ] && [ "$y" -ge "$2" ] && [ $((x + w)) -le $(($1 + $3)) ] && [ $((y + h)) -le $(($2 + $4)) ]
}

# Waits until a command succeeds, trying it this many times a tenth of a second apart.
until_true() { # attempts command...
    local attempts=$1
    shift
    for _ in $(seq "$attempts"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Asks the window to close, as a window manager's close button does.
close_window() { python3 "$session_dir/close_window.py" "$window"; }

# Closing the window ends the game with status 0.
check_closing_ends_the_game() { # description
    close_window
    wait_for_exit 100
    local status=$?
    check "$1 (got $status)" [ "$status" -eq 0 ]
}

game_running() {
    local state
    state=$(awk '{print $3}' "/proc/$game_pid/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}

# Waits for the game to end; its exit status, or 124 when it is still running.
wait_for_exit() {
    for _ in $(seq "${1:-100}"); do
        if ! game_running; then
            local status=0
            wait "$game_pid" || status=$?
            game_pid=
            return "$status"
        fi
        sleep 0.05
    done
    return 124
}
