#!/bin/sh
# Every command the README and docs/DEVELOPING.md show in a code block is run by a test: a test
# script that runs it through `documented` (tests/support/documented.sh, which fails when the
# text is no longer the documentation's), or a line of .ci/run (after any variables it sets).
# Prints which test runs each, and fails on a command that none runs.
# Usage: tests/docs/commands.sh
set -u
cd "$(dirname "$0")/../.."
. tests/support/documented.sh
failed=0
for file in README.md docs/DEVELOPING.md; do
  documented_commands "$file" | sort -u >"${TMPDIR:-/tmp}/documented.$$"
  while IFS= read -r command; do
    by=$(grep -rlF --include='*.sh' -e "\"$command\"" -e "'$command'" $(grep -rlF --include='*.sh' documented.sh tests) | head -n 1)
    if [ -z "$by" ] && awk -v c="$command" '
        /^#/ { next }
        $0 == c || index($0, c " ") == 1 { found = 1 }
        { while ($0 ~ /^[A-Z_]+=[^ ]* /) sub(/^[A-Z_]+=[^ ]* /, "") }
        $0 == c || index($0, c " ") == 1 { found = 1 }
        END { exit !found }' .ci/run; then
      by=.ci/run
    fi
    case $command in
    # Markup to paste into a page (the game in a frame) is not a command.
    "<"*) continue ;;
    # What CI runs is run by CI.
    .ci/run) by="CI itself" ;;
    # Benchmarks measure; by the project's rule no test times anything, so none runs them.
    "make bench") by="(no test: the benchmarks are run by hand)" ;;
    esac
    if [ -n "$by" ]; then
      printf '%-20s %-60s %s\n' "$file" "$command" "$by"
    else
      echo "FAILED: no test runs the command $file shows: $command"
      failed=1
    fi
  done <"${TMPDIR:-/tmp}/documented.$$"
  rm -f "${TMPDIR:-/tmp}/documented.$$"
done
[ "$failed" -eq 0 ] && echo "every command the README and docs/DEVELOPING.md show is run by a test"
exit "$failed"
