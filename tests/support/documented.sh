# Sourced by the tests that run the commands the README and docs/DEVELOPING.md show.
#   documented FILE COMMAND
# prints COMMAND as it is to be run (a leading "sudo " left off: the tests run as root) when
# FILE shows it as a line of a code block (its trailing comment aside), and fails, saying so,
# when FILE does not: a test of a command keeps the documentation's text of it.
# tests/docs/commands.sh checks the other way: that every such line is run by a test.

# The lines of FILE's indented code blocks, without their comments.
documented_commands() {
  sed -n 's/^    \([^ ].*\)$/\1/p' "$1" | sed 's/[[:space:]][[:space:]]*#.*$//'
}

documented() {
  if ! documented_commands "$1" | grep -qxF -- "$2"; then
    echo "FAILED: $1 does not show the command: $2" >&2
    exit 1
  fi
  printf '%s\n' "${2#sudo }"
}
