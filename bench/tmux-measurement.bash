# The start that the measurements in a tmux pane share: the game's binary, a folder of their
# own, a tmux server of their own, both gone when the measurement ends, and the game's words
# from its facts (MOLVENTARIK_FACTS, which bench/table.py names). A measurement that cannot run
# here says so and ends with status 0, since a missing tool is no failed figure.
# Usage: source bench/tmux-measurement.bash GAME_BINARY NAME   (NAME: what is measured)
export LC_ALL=C.UTF-8
source "$(dirname "${BASH_SOURCE[0]}")/../tests/hosts/facts.bash"

binary=$(realpath "$1")
if ! command -v tmux >/dev/null; then
    echo "$2: not measured, tmux is not installed"
    exit 0
fi
work=$(mktemp -d)
socket="molventarik-measure-${2// /-}-$$"
tmux_() { TERM=${TERM:-xterm} tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
