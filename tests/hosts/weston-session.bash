# Sourced by the tests in a Wayland compositor, after window-session.bash or tmux-session.bash
# (whose $work holds everything and is removed at the end): a private Weston, its socket in a
# runtime folder of its own, so that tests running in parallel never share one. The test ends it
# with end_weston before its session's own end.

weston_pid=
weston_runtime=
weston_socket=

# For a test: exit 77 (skipped) when Weston is not installed.
skip_without_weston() {
    command -v weston >/dev/null && return 0
    echo "skipped: weston is not installed"
    exit 77
}

# Weston with these options (the back end and its output), until its socket is there. Sets
# weston_runtime and weston_socket, which a Wayland client needs as XDG_RUNTIME_DIR and
# WAYLAND_DISPLAY.
start_weston() { # options...
    weston_runtime=$work/runtime
    weston_socket=molventarik-$$
    mkdir -p -m 700 "$weston_runtime"
    XDG_RUNTIME_DIR=$weston_runtime weston --socket="$weston_socket" --idle-time=0 "$@" >"$work/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 200); do
        [ -S "$weston_runtime/$weston_socket" ] && return 0
        kill -0 "$weston_pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "Weston did not start:"
    cat "$work/weston.log"
    return 1
}

# The X display of Weston's XWayland (started with --xwayland), as DISPLAY names it.
xwayland_display() {
    for _ in $(seq 200); do
        sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | grep . && return 0
        sleep 0.05
    done
    return 1
}

# Runs a command as a client of this Weston alone: no X display.
in_weston() { # command...
    env -u DISPLAY XDG_RUNTIME_DIR="$weston_runtime" WAYLAND_DISPLAY="$weston_socket" "$@"
}

end_weston() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    weston_pid=
}
