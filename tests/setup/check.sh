#!/usr/bin/env bash
# The README's two commands as a newcomer meets them: in a minimal Debian 12 (debootstrap
# --variant=minbase, from the archive this machine uses) holding nothing but the base system
# and a clone of this repository's last commit,
#   1. a user who is not root and has no sudo runs ./run: it must end with status 1 and say
#      what to do;
#   2. root, with no locale set and no terminal, runs ./run (its input plays one game to its end)
#      and then ./test, exactly as written: both must succeed;
#   3. with sudo installed, that user, whom sudo would ask for a password with no terminal to
#      ask on, must get the same kind of message for what is still missing.
# Prints the wall time of each command and the disk it took. The bootstrapped system is kept in
# build-setup/ for the next run, and so are the packages apt downloads into it.
# Exits 0 when all holds, 1 when something fails, 77 (saying why) when this machine cannot
# bootstrap such a system: not root, no debootstrap, no archive, or no mounting.
# Usage: tests/setup/check.sh   (as root)
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
cache=$top/build-setup
base=$cache/base
root=$cache/root
archives=$cache/archives
logs=$cache/logs
suite=bookworm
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

# The archive this machine's apt uses for Debian 12, and its other suites (updates, security).
sources=$(apt-cache policy | awk -v suite="$suite" '$3 ~ "^" suite "(-[a-z]+)?/main$" { split($3, s, "/"); print "deb", $2, s[1], "main" }' | sort -u)
mirror=$(awk -v suite="$suite" '$3 == suite { print $2; exit }' <<<"$sources")
[ -n "$mirror" ] || skip "this machine's apt has no $suite archive to bootstrap from"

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

expect_advice() { # log, what it must say it is
  grep -q "$2" "$1" || fail "the message does not say $2: $(cat "$1")"
  grep -q "run the same command again as root" "$1" || fail "the message does not say to run it as root: $(cat "$1")"
  grep -q "apt-get install --no-install-recommends .*make" "$1" || fail "the message does not name the packages: $(cat "$1")"
}

step "./run as a user who is not root and has no sudo"
status=0
in_root player /home/player/molventarik ./run </dev/null >"$logs/user-run.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "./run as a user without sudo ended with status $status, not 1: $(tail -n 20 "$logs/user-run.log")"
expect_advice "$logs/user-run.log" "you are not root and there is no sudo"
cat "$logs/user-run.log"

disk_before=$(megabytes "$root")

step "./run as root, with input that plays a game to its end"
printf '0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n' >"$root/root/game-input"
run_started=$SECONDS
status=0
in_root root /root/molventarik timeout 3600 ./run <"$root/root/game-input" >"$logs/run.log" 2>&1 || status=$?
run_seconds=$((SECONDS - run_started))
disk_after_run=$(megabytes "$root")
[ "$status" -eq 0 ] || fail "./run ended with status $status: $(tail -n 40 "$logs/run.log")"
grep -q 'Die gesuchte Zahl war die' "$logs/run.log" || fail "./run did not play the game: $(tail -n 40 "$logs/run.log")"
grep -E '^tools/setup.sh: (installing|[0-9]+ Debian)|^Need to get|^After this operation' "$logs/run.log" || true

step "./test as root"
test_started=$SECONDS
status=0
in_root root /root/molventarik timeout 3600 ./test </dev/null >"$logs/test.log" 2>&1 || status=$?
test_seconds=$((SECONDS - test_started))
disk_after_test=$(megabytes "$root")
[ "$status" -eq 0 ] || fail "./test ended with status $status: $(grep -E 'FAILED|Failed|Error' "$logs/test.log" | tail -n 40)"
grep -E '^tools/setup.sh: (installing|[0-9]+ Debian)|^Need to get|^After this operation|tests passed' "$logs/test.log" || true

step "the set-up as a user whom sudo would ask for a password, with no terminal"
in_root root / env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >"$logs/sudo.log" 2>&1 ||
  fail "cannot install sudo in the root: $(tail -n 5 "$logs/sudo.log")"
status=0
in_root player /home/player/molventarik tools/setup.sh ci </dev/null >"$logs/user-sudo.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the set-up with a sudo that would ask ended with status $status, not 1: $(cat "$logs/user-sudo.log")"
grep -q "sudo would ask for a password with no terminal to ask on" "$logs/user-sudo.log" ||
  fail "the message does not say that sudo would ask: $(cat "$logs/user-sudo.log")"
cat "$logs/user-sudo.log"

downloaded=$(du -sm "$archives" | cut -f1)
remove_root
echo "./run took $run_seconds s and $((disk_after_run - disk_before)) MB of disk; ./test took $test_seconds s and $((disk_after_test - disk_after_run)) MB more" \
  "(the base system $disk_before MB, $disk_after_test MB in all; $downloaded MB of packages downloaded, kept in $archives)"
echo "The set-up check passed in $((SECONDS - started)) s."
