#!/usr/bin/env bash
# The README's commands as a newcomer meets them: in a minimal Debian 12 and a minimal Debian 13
# in turn (debootstrap --variant=minbase, from the archive this machine uses) holding nothing
# but the base system and a clone of this repository's last commit,
#   1. a user who is not root and has no sudo runs ./run: it must end with status 1, telling
#      root to run only the apt-get line it prints, which updates the package lists first;
#   2. root, with no locale set and no terminal, runs ./run where apt cannot install anything:
#      it must end with status 1 and show the end of apt's log; then, with the archive back, runs
#      ./run (its input plays one game to its end)
#      exactly as written: it must succeed, printing a line a phase, not apt's output;
#   3. root runs the line it was told to, and the user's ./run then builds in the user's clone
#      and plays; a build folder of root's in the clone is told plainly, with how to mend it,
#      and once mended the user's ./run plays again;
#   4. root makes the package twice (the same bytes), installs it with apt and removes it; runs
#      make install and make uninstall with the default PREFIX (the folders as they were) and a
#      custom one (the desktop entry's Exec starts the game with no PATH of its own);
#   5. root runs ./test, exactly as written: it must succeed;
#   6. the user, with no apt, dpkg or sudo on the PATH (as on another Linux system), builds with
#      the README's cmake lines for such systems and plays, and ./run there builds and plays;
#   7. with sudo installed, that user, whom sudo would ask for a password with no terminal to
#      ask on, must get the same kind of message for what is still missing.
# Prints the time of the main commands, the lines ./run printed, and the disk it took. Each
# bootstrapped system is kept in build-setup/SUITE/ for the next run; the packages apt downloads
# into either are kept in build-setup/archives/, which both share.
# Exits 0 when all holds, 1 when something fails, 77 (saying why) when this machine cannot
# bootstrap such a system: not root, no debootstrap, no archive, or no mounting. With several
# suites, 1 when any failed, 77 when all were skipped.
# Usage: tests/setup/check.sh [SUITE...]   (as root; bookworm and trixie unless named)
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/support/documented.sh"

# Each suite in a run of its own (a mount namespace and a root of its own), one after the other:
# the archive cache they share is apt's to lock.
[ $# -gt 0 ] || set -- bookworm trixie
if [ $# -gt 1 ]; then
  failed=() skipped=()
  for suite in "$@"; do
    status=0
    "$0" "$suite" || status=$?
    case $status in 0) ;; 77) skipped+=("$suite") ;; *) failed+=("$suite") ;; esac
  done
  [ ${#skipped[@]} -eq 0 ] || echo "SKIPPED: ${skipped[*]}" >&2
  [ ${#failed[@]} -eq 0 ] || { echo "FAILED: the set-up check in ${failed[*]}" >&2; exit 1; }
  [ ${#skipped[@]} -lt $# ] || exit 77
  echo "The set-up check passed in $*${skipped[*]:+, but for ${skipped[*]}}."
  exit 0
fi
suite=$1
cache=$top/build-setup
base=$cache/$suite/base
root=$cache/$suite/root
archives=$cache/archives
logs=$cache/$suite/logs
started=$SECONDS

skip() {
  echo "SKIPPED: the set-up check cannot run here: $*" >&2
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
step() {
  echo "== $*"
}
# The size of a root, without the packages apt downloaded into it (which stay in the cache).
megabytes() { du -smx --exclude="$1/var/cache/apt/archives" "$1" | cut -f1; }

[ "$(id -u)" -eq 0 ] || skip "it needs root (for debootstrap, chroot and mount)"

# Everything below in a mount namespace of its own, so that no mount outlives the check.
if [ -z "${MOLVENTARIK_SETUP_NAMESPACE:-}" ] && unshare --mount --propagation private true 2>/dev/null; then
  MOLVENTARIK_SETUP_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi

command -v debootstrap >/dev/null || "$top/tools/setup.sh" ci >/dev/null 2>&1 || true
command -v debootstrap >/dev/null || skip "debootstrap is not installed and cannot be"

# The archives this machine's apt uses for its own release and its other suites (updates,
# security), named for the suite to check: the same mirror serves both releases.
own=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$own" ] || skip "this machine's /etc/os-release names no release"
sources=$(apt-cache policy | awk -v own="$own" -v suite="$suite" '$3 ~ "^" own "(-[a-z]+)?/main$" {
  split($3, s, "/"); sub("^" own, suite, s[1]); print "deb", $2, s[1], "main" }' | sort -u)
mirror=$(awk -v suite="$suite" '$3 == suite { print $2; exit }' <<<"$sources")
[ -n "$mirror" ] || skip "this machine's apt has no $own archive to bootstrap $suite from"

mounts_under() { awk -v root="$1" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts | sort -r; }

# Whatever still runs in the root (a tmux server, an X server) ends before its mounts go.
end_processes_in_root() {
  local pid
  for pid in /proc/[0-9]*; do
    [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -KILL "${pid#/proc/}" 2>/dev/null || true
  done
}
unmount_root() {
  end_processes_in_root
  local mount
  for mount in $(mounts_under "$root"); do
    umount "$mount" 2>/dev/null || umount -l "$mount" || true
  done
}
remove_root() {
  unmount_root
  [ -z "$(mounts_under "$root")" ] || fail "cannot unmount what is mounted under $root"
  rm -rf --one-file-system "$root"
}
trap unmount_root EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mkdir -p "$cache" "$archives/partial" "$logs"
# What the check kept before it checked more than one release.
rm -rf --one-file-system "$cache/base" "$cache/logs"

# A base system bootstrapped once a week at most; later runs start from a copy of it.
if [ ! -f "$base/.bootstrapped" ] || [ -n "$(find "$base/.bootstrapped" -mtime +7)" ]; then
  step "debootstrap --variant=minbase $suite from $mirror"
  rm -rf --one-file-system "$base.new"
  bootstrap_started=$SECONDS
  debootstrap --variant=minbase "$suite" "$base.new" "$mirror" >"$logs/debootstrap.log" 2>&1 ||
    skip "debootstrap failed (see $logs/debootstrap.log): $(tail -n 3 "$logs/debootstrap.log")"
  rm -f "$base.new"/var/cache/apt/archives/*.deb
  touch "$base.new/.bootstrapped"
  rm -rf --one-file-system "$base"
  mv "$base.new" "$base"
  echo "bootstrapped in $((SECONDS - bootstrap_started)) s"
fi

step "a fresh root from the bootstrapped system"
remove_root
cp -a "$base" "$root"
rm "$root/.bootstrapped"
printf '%s\n' "$sources" >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The machine's own way out to the network goes along, as its name servers do: certificate
# authorities it adds to the system's (a proxy's, say), which the root's ca-certificates takes in
# when the set-up installs it, and npm's settings that point at them.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
[ ! -f /etc/npmrc ] || cp /etc/npmrc "$root/etc/npmrc"

mount -t proc proc "$root/proc" || skip "cannot mount /proc in the root"
mount -t sysfs sysfs "$root/sys" 2>/dev/null || mount --bind /sys "$root/sys" || skip "cannot mount /sys in the root"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
mount --bind "$archives" "$root/var/cache/apt/archives"

# The repository's last commit, as a clone for root and one for the user.
commit=$(git -C "$top" rev-parse HEAD)
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] ||
  echo "note: the check uses the last commit, $commit, not the changes not committed yet"
clone() { # directory in the root
  git clone --quiet --no-hardlinks "$top" "$root$1"
  git -C "$root$1" checkout --quiet --detach "$commit"
}
clone /root/molventarik
chroot "$root" useradd --create-home --shell /bin/bash player
clone /home/player/molventarik
chroot "$root" chown -R player:player /home/player/molventarik

# The environment of a login with no locale, no terminal and no display.
in_root() { # user directory command…
  local user=$1 directory=$2 home
  shift 2
  home=$([ "$user" = root ] && echo /root || echo "/home/$user")
  setsid --wait chroot --userspec="$user:$user" "$root" \
    env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/sh \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    sh -c 'cd "$1" && shift && exec "$@"' sh "$directory" "$@"
}

# A Debian user's login path, the games folders in it.
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

expect_advice() { # log, what it must say it is
  grep -q "$2" "$1" || fail "the message does not say $2: $(cat "$1")"
  grep -q "Have root install them with this one command" "$1" || fail "the message does not tell root what to run: $(cat "$1")"
  grep -q "^  apt-get update && apt-get install --no-install-recommends .*make" "$1" ||
    fail "the message does not update the package lists and name the packages: $(cat "$1")"
}

step "./run as a user who is not root and has no sudo"
status=0
in_root player /home/player/molventarik "$(documented README.md "./run")" </dev/null >"$logs/user-run.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "./run as a user without sudo ended with status $status, not 1: $(tail -n 20 "$logs/user-run.log")"
expect_advice "$logs/user-run.log" "you are not root and there is no sudo"
[ ! -e "$root/home/player/molventarik/build" ] || fail "./run without the packages made a build folder"
cat "$logs/user-run.log"
advice=$(sed -n 's/^  \(apt-get update && apt-get install --no-install-recommends .*\)$/\1/p' "$logs/user-run.log")

step "./run as root when apt cannot install: the end of apt's log, and status 1"
mv "$root/etc/apt/sources.list" "$root/etc/apt/sources.list.kept"
: >"$root/etc/apt/sources.list"
status=0
in_root root /root/molventarik ./run </dev/null >"$logs/run-apt-fails.log" 2>&1 || status=$?
mv "$root/etc/apt/sources.list.kept" "$root/etc/apt/sources.list"
cat "$logs/run-apt-fails.log"
[ "$status" -eq 1 ] || fail "./run when apt fails ended with status $status, not 1"
grep -q "apt-get install failed. The last lines of its output (build/setup.log):" "$logs/run-apt-fails.log" &&
  grep -q "Unable to locate package make" "$logs/run-apt-fails.log" ||
  fail "./run when apt fails did not show the end of apt's log"
rm -rf "$root/root/molventarik/build"

disk_before=$(megabytes "$root")

step "./run as root, with input that plays a game to its end"
printf '0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n' >"$root/tmp/game-input"
chmod a+r "$root/tmp/game-input"
run_started=$SECONDS
status=0
in_root root /root/molventarik timeout 3600 "$(documented README.md "./run")" <"$root/tmp/game-input" >"$logs/run.log" 2>&1 || status=$?
run_seconds=$((SECONDS - run_started))
disk_after_run=$(megabytes "$root")
[ "$status" -eq 0 ] || fail "./run ended with status $status: $(tail -n 40 "$logs/run.log")"
grep -q 'Die gesuchte Zahl war die' "$logs/run.log" || fail "./run did not play the game: $(tail -n 40 "$logs/run.log")"
for phase in "installing" "run: building the game" "run: starting the game" "To remove them again"; do
  grep -q "$phase" "$logs/run.log" || fail "./run did not say \"$phase\": $(head -n 30 "$logs/run.log")"
done
! grep -qE '^(Get|Unpacking|Setting up|Selecting) ' "$logs/run.log" || fail "./run showed apt's own output: $(head -n 30 "$logs/run.log")"
grep -q '^Setting up make' "$root/root/molventarik/build/setup.log" || fail "apt's output is not in build/setup.log"
# What the set-up and the build printed, before the game's first line.
run_lines=$(wc -l <"$logs/run.log")
set_up_lines=$(sed '/^run: starting the game$/q' "$logs/run.log" | wc -l)
sed '/^run: starting the game$/q' "$logs/run.log"

step "root runs the line it was told to, with no package lists; the user's ./run builds in the user's clone and plays"
# As on a machine whose lists are old, apt knows no package until the line updates them.
find "$root/var/lib/apt/lists" -maxdepth 1 -type f ! -name lock -delete
printf 'y\n' >"$root/tmp/yes"
in_root root / sh -c "$advice" <"$root/tmp/yes" >"$logs/advice.log" 2>&1 || fail "the advised line failed: $(tail -n 5 "$logs/advice.log")"
status=0
in_root player /home/player/molventarik timeout 600 ./run <"$root/tmp/game-input" >"$logs/user-run-again.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the user's ./run ended with status $status: $(tail -n 20 "$logs/user-run-again.log")"
grep -q 'Die gesuchte Zahl war die' "$logs/user-run-again.log" || fail "the user's ./run did not play: $(tail -n 20 "$logs/user-run-again.log")"

step "a build folder of root's in the user's clone"
chroot "$root" chown -R root:root /home/player/molventarik/build
status=0
in_root player /home/player/molventarik ./run <"$root/tmp/game-input" >"$logs/user-run-root-build.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "./run in a build folder of root's ended with status $status, not 1: $(tail -n 20 "$logs/user-run-root-build.log")"
cat "$logs/user-run-root-build.log"
mend=$(grep -m1 '^  chown -R player: ' "$logs/user-run-root-build.log" | sed 's/^  //') || true
[ -n "$mend" ] || fail "the message does not say how to mend the build folder"
in_root root / sh -c "$mend" || fail "the mend it names failed: $mend"
status=0
in_root player /home/player/molventarik timeout 600 ./run <"$root/tmp/game-input" >"$logs/user-run-mended.log" 2>&1 || status=$?
[ "$status" -eq 0 ] && grep -q 'Die gesuchte Zahl war die' "$logs/user-run-mended.log" ||
  fail "the user's ./run after the mend ended with status $status: $(tail -n 20 "$logs/user-run-mended.log")"

# The README's commands for the package and the installation, each as it is written (as root
# where it says sudo); apt's questions are answered yes.
as_documented() { # user directory command
  in_root "$1" "$2" sh -c "$(documented README.md "$3")" <"$root/tmp/yes" >>"$logs/documented.log" 2>&1 ||
    fail "$3 ended with status $? (as $1): $(tail -n 10 "$logs/documented.log")"
}
plays() { # user what command…: the command plays a game to its end
  local user=$1 what=$2 status=0
  shift 2
  in_root "$user" /tmp "$@" <"$root/tmp/game-input" >"$logs/plays.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] && grep -q 'Die gesuchte Zahl war die' "$logs/plays.log" ||
    fail "$what ended with status $status: $(tail -n 10 "$logs/plays.log")"
}
# Every folder under one (a clone of the repository there aside), with what is in it.
folders_under() { (cd "$root$1" 2>/dev/null && find . -path ./molventarik -prune -o -type d -print | sort | while IFS= read -r d; do echo "$d: $(ls -A "$d" | tr '\n' ' ')"; done) || true; }
same_folders() { # folder, as it was before
  local after
  after=$(folders_under "$1")
  [ "$after" = "$2" ] || fail "make uninstall did not leave $1 as it was: $(diff <(echo "$2") <(echo "$after"))"
}

step "the package: made (twice: the same bytes), installed with apt, played, removed"
package_started=$SECONDS
as_documented root /root/molventarik "make package"
in_root root /root/molventarik sh -c "$(documented docs/DEVELOPING.md "tests/install/reproducible.sh build-package build-package-again")" ||
  fail "make package is not reproducible"
as_documented root /root/molventarik "sudo apt install ./build-package/molventarik_1.0.0_amd64.deb"
plays player "the packaged game, started by name" env PATH="$user_path" molventarik
as_documented root / "sudo apt remove molventarik"
echo "made twice, installed and removed in $((SECONDS - package_started)) s"

step "make install and make uninstall into /usr/local, as root from the user's clone"
before=$(folders_under /usr/local)
as_documented root /home/player/molventarik "sudo make install"
plays player "the game make install installed, started by name" env PATH="$user_path" molventarik
as_documented root /home/player/molventarik "sudo make uninstall"
same_folders /usr/local "$before"

step "make install and make uninstall into the user's own folder"
before=$(folders_under /home/player)
as_documented player /home/player/molventarik 'make install PREFIX="$HOME/.local"'
entry=$(ls "$root"/home/player/.local/share/applications/*.desktop)
exec_line=$(sed -n 's/^Exec=//p' "$entry")
echo "Exec=$exec_line"
[ "$exec_line" = '"/home/player/.local/games/molventarik"' ] || fail "the desktop entry's Exec is $exec_line"
plays player "the desktop entry's Exec=$exec_line, with no games folder on the path" env PATH=/usr/bin:/bin sh -c "exec $exec_line"
as_documented player /home/player/molventarik 'make uninstall PREFIX="$HOME/.local"'
same_folders /home/player "$before"

step "./test as root"
test_started=$SECONDS
status=0
in_root root /root/molventarik timeout 3600 "$(documented README.md "./test")" </dev/null >"$logs/test.log" 2>&1 || status=$?
test_seconds=$((SECONDS - test_started))
disk_after_test=$(megabytes "$root")
# A test that fails is told at once, and fails the check at its end: the steps after it, which
# use what ./test installed and built, still run.
test_failure=
if [ "$status" -ne 0 ]; then
  test_failure="./test ended with status $status: $(grep -E 'FAILED|Failed|Error' "$logs/test.log" | tail -n 40)"
  echo "FAILED, and the check goes on: $test_failure" >&2
fi
grep -E '^tools/setup.sh: (installing|[0-9]+ Debian)|tests passed' "$logs/test.log" || true

step "building by hand, as docs/DEVELOPING.md shows"
by_hand() { # command
  in_root root /root/molventarik sh -c "$(documented docs/DEVELOPING.md "$1")" </dev/null >"$logs/by-hand.log" 2>&1 ||
    fail "$1 ended with status $?: $(tail -n 20 "$logs/by-hand.log")"
}
by_hand "tools/setup.sh test"
by_hand "cmake -S . -B build -DMOLVENTARIK_TESTS=ON"
by_hand "cmake --build build -j"
by_hand "(cd build && ctest -R '^app\.')"
by_hand "make check"
in_root root /root/molventarik sh -c "$(documented docs/DEVELOPING.md "build/molventarik")" <"$root/tmp/game-input" >"$logs/by-hand.log" 2>&1 ||
  fail "build/molventarik ended with status $?"

step "the README's lines for other systems and ./run, as the user with no apt, dpkg or sudo"
# Every command of the root's PATH but those, for a system that has the build's needs and no apt.
mkdir "$root/tmp/no-apt"
for entry in "$root"/usr/local/bin/* "$root"/usr/bin/* "$root"/usr/sbin/*; do
  name=${entry##*/}
  case $name in apt | apt-* | dpkg | dpkg-* | sudo) continue ;; esac
  [ -e "$root/tmp/no-apt/$name" ] || ln -s "${entry#"$root"}" "$root/tmp/no-apt/$name"
done
clone /home/player/other-system
chroot "$root" chown -R player:player /home/player/other-system
without_apt() { # what command…
  local what=$1 status=0
  shift
  in_root player /home/player/other-system env PATH=/tmp/no-apt "$@" <"$root/tmp/game-input" >"$logs/without-apt.log" 2>&1 ||
    status=$?
  [ "$status" -eq 0 ] || fail "$what without apt ended with status $status: $(tail -n 20 "$logs/without-apt.log")"
}
without_apt "cmake -S . -B build" sh -c "$(documented README.md "cmake -S . -B build")"
without_apt "cmake --build build -j" sh -c "$(documented README.md "cmake --build build -j")"
without_apt "build/molventarik" sh -c "$(documented README.md "build/molventarik")"
grep -q 'Die gesuchte Zahl war die' "$logs/without-apt.log" || fail "the game built without apt did not play: $(tail -n 20 "$logs/without-apt.log")"
without_apt "./run" ./run
grep -q "here there is no apt, so it installs nothing" "$logs/without-apt.log" &&
  grep -q 'Die gesuchte Zahl war die' "$logs/without-apt.log" || fail "./run without apt did not say so and play: $(tail -n 20 "$logs/without-apt.log")"

step "the set-up as a user whom sudo would ask for a password, with no terminal"
in_root root / env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >"$logs/sudo.log" 2>&1 ||
  fail "cannot install sudo in the root: $(tail -n 5 "$logs/sudo.log")"
status=0
in_root player /home/player/molventarik tools/setup.sh ci </dev/null >"$logs/user-sudo.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the set-up with a sudo that would ask ended with status $status, not 1: $(cat "$logs/user-sudo.log")"
grep -q "sudo would ask for a password with no terminal to ask on" "$logs/user-sudo.log" ||
  fail "the message does not say that sudo would ask: $(cat "$logs/user-sudo.log")"
cat "$logs/user-sudo.log"

step "root runs the line the user was told to, with no package lists; then nothing is missing"
advice=$(sed -n 's/^  \(apt-get update && apt-get install --no-install-recommends .*\)$/\1/p' "$logs/user-sudo.log")
[ -n "$advice" ] || fail "the message names no line for root"
find "$root/var/lib/apt/lists" -maxdepth 1 -type f ! -name lock -delete
in_root root / sh -c "$advice" <"$root/tmp/yes" >"$logs/advice-ci.log" 2>&1 || fail "the advised line failed: $(tail -n 5 "$logs/advice-ci.log")"
in_root player /home/player/molventarik tools/setup.sh ci </dev/null >"$logs/user-sudo.log" 2>&1 ||
  fail "the set-up still finds packages missing after root's line: $(cat "$logs/user-sudo.log")"

downloaded=$(du -sm "$archives" | cut -f1)
remove_started=$SECONDS
remove_root
echo "the root removed in $((SECONDS - remove_started)) s"
echo "./run printed $run_lines lines, $set_up_lines of them before the game's own"
echo "./run took $run_seconds s and $((disk_after_run - disk_before)) MB of disk; ./test took $test_seconds s and $((disk_after_test - disk_after_run)) MB more" \
  "(the base system $disk_before MB, $disk_after_test MB in all; $downloaded MB of packages in $archives, which the suites share)"
[ -z "$test_failure" ] || fail "$test_failure"
echo "The set-up check passed in $suite in $((SECONDS - started)) s."
