#!/usr/bin/env bash
# `sudo make install` in a clone of another user's that has no build: it must refuse (make's
# status 2), saying what to do instead, and leave nothing of root's in the clone.
# Usage: tests/install/root-without-build.sh   (as root; 77 otherwise)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: this needs root"; exit 77; }
source "$(dirname "$0")/../support/checks.sh" root-install
chmod 755 "$scratch"

# What make install reads before it builds, in a clone that belongs to nobody.
clone=$scratch/clone
mkdir -p "$clone"
cp -a "$top/Makefile" "$top/tools" "$clone/"
chown -R nobody: "$clone"
status=0
make --no-print-directory -C "$clone" install DESTDIR="$scratch/stage" >"$scratch/install.log" 2>&1 || status=$?
cat "$scratch/install.log"
[ "$status" -eq 2 ] || fail "make install ended with status $status, not 2"
grep -q "there is no build in build/, and root would make one in nobody's folder" "$scratch/install.log" &&
  grep -q "run 'make build' first" "$scratch/install.log" ||
  fail "make install did not say why it refused and what to do"
root_owned=$(find "$clone" ! -user nobody)
[ -z "$root_owned" ] || fail "make install left files of root's in the clone: $root_owned"
[ ! -e "$scratch/stage" ] || fail "make install installed something"
end_checks "root's make install in a clone with no build refuses and leaves nothing"
