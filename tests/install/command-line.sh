#!/bin/sh
# --help and --version answer on standard output and end with status 0 before anything is shown;
# the manual page lists both; any other argument is ignored and the game plays.
# Usage: command-line.sh path/to/molventarik version
set -u
binary=$1
version=$2
manual=$(dirname "$0")/../../data/molventarik.6
. "$(dirname "$0")/../hosts/facts.bash"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

for option in --help --version; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$binary" "$option" </dev/null 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "$option ended with status $status"
  case $option in
  --help)
    for word in "Usage: molventarik" --help --version "--record FILE" "--replay FILE" "man 6 molventarik" "Report faults to" "@"; do
      case $out in *"$word"*) ;; *) fail "--help does not mention $word: $out" ;; esac
    done ;;
  --version)
    [ "$(printf '%s\n' "$out" | head -n 1)" = "molventarik $version" ] || fail "--version printed: $out"
    case $out in *"Licence: MIT"*) ;; *) fail "--version does not name the licence: $out" ;; esac ;;
  esac
  grep -q -- "^\.B[RI]* *\\\\-\\\\-${option#--}" "$manual" || fail "the manual page does not list $option"
done
for option in --record --replay; do
  grep -q -- "^\.B[RI]* *\\\\-\\\\-${option#--}" "$manual" || fail "the manual page does not list $option"
done

# The first of the two options decides; an unknown one before them changes nothing.
[ "$("$binary" --bogus --version --help </dev/null | head -n 1)" = "molventarik $version" ] || fail "--version after --bogus is not answered"

# Any other argument: five guesses of 0 lose, 2 ends the game.
out=$(printf '0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n' | env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$binary" --bogus -x 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "with other arguments the game ended with status $status"
case $out in *"${number_sought% }"*) ;; *) fail "with other arguments the game did not play: $out" ;; esac

[ "$failed" -eq 0 ] && echo "--help and --version answered; other arguments ignored"
exit "$failed"
