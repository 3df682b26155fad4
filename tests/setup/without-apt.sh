#!/usr/bin/env bash
# ./run on a system without apt, as on Fedora or Arch (here a PATH without dpkg, apt and sudo):
# with the build's needs there, the set-up says that it installs nothing and lets the build go
# on; with cmake missing as well, ./run ends with status 1 before it makes anything, saying that
# it sets up Debian only, naming CMake, and giving the README's lines that build and start the
# game.
# Usage: tests/setup/without-apt.sh   (from anywhere)
set -euo pipefail
source "$(dirname "$0")/../support/checks.sh" without-apt
. "$top/tests/support/documented.sh"

# The two commands in a folder of their own, so that whatever they make is seen there.
clone=$scratch/clone
mkdir -p "$clone/tools"
cp "$top/run" "$clone/"
cp "$top/tools/setup.sh" "$clone/tools/"

# A folder of every command on this machine's PATH but apt's, dpkg's, sudo's and those named.
path_without() { # folder name...
  local folder=$1 entry name
  shift
  mkdir -p "$folder"
  for entry in /usr/local/bin/* /usr/bin/* /bin/* /usr/sbin/* /sbin/*; do
    name=${entry##*/}
    case " $* " in *" $name "*) continue ;; esac
    case $name in apt | apt-* | dpkg | dpkg-* | sudo) continue ;; esac
    [ -e "$folder/$name" ] || ln -s "$entry" "$folder/$name"
  done
}

path_without "$scratch/no-apt"
status=0
PATH=$scratch/no-apt "$clone/tools/setup.sh" build >"$scratch/setup.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the set-up without apt but with the build's needs ended with status $status: $(cat "$scratch/setup.log")"
grep -q "this sets up Debian .* only; here there is no apt, so it installs nothing" "$scratch/setup.log" ||
  fail "the set-up without apt did not say that it installs nothing: $(cat "$scratch/setup.log")"

path_without "$scratch/no-apt-no-cmake" cmake
status=0
PATH=$scratch/no-apt-no-cmake "$clone/run" </dev/null >"$scratch/run.log" 2>&1 || status=$?
cat "$scratch/run.log"
[ "$status" -eq 1 ] || fail "./run without apt and cmake ended with status $status, not 1"
grep -q "this sets up Debian .* only" "$scratch/run.log" || fail "./run did not say that it sets up Debian only"
grep -q "^  CMake (3.25 or later)$" "$scratch/run.log" || fail "./run did not name CMake among what to install"
! grep -q -e "Debian packages are missing" -e "No such file" -e "not found" "$scratch/run.log" ||
  fail "./run tried Debian's tools where there are none"
for line in "cmake -S . -B build" "cmake --build build -j" "build/molventarik"; do
  grep -qxF "  $(documented "$top/README.md" "$line")" "$scratch/run.log" || fail "./run did not give the README's line $line"
done
[ ! -e "$clone/build" ] || fail "./run without what the build needs made a build folder"

end_checks "without apt the set-up installs nothing, says so, and names the build's needs and lines"
