# Sourced by the bash scripts that test the project from outside the game: the project's top
# folder, a scratch folder of the test's own, gone on every way out, and the test's failures,
# each said as it is found and counted.
#   source tests/support/checks.sh NAME    (NAME names the scratch folder)
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/molventarik-$1.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# The test's end: the message when nothing failed, and its status.
end_checks() { # message
  [ "$failed" -eq 0 ] && echo "$1"
  exit "$failed"
}
