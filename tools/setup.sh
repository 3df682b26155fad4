#!/usr/bin/env bash
# Installs the Debian packages that building, playing or testing the game needs, and only
# those that are missing. Usage: tools/setup.sh build|web|test|ci [BUILD-FOLDER...]
#   build: what building and playing need; web: that and what the browser's build needs; test:
#   both and what the tests need; ci: that and what CI's checks of the installation and of this
#   set-up need. The build folders named after the mode must be this user's to write in.
# Exits 0 when everything is there; 1, saying what to do instead, when packages are missing
# and this user cannot install them (not root, and no sudo that can ask or needs no password),
# when a build folder holds files this user cannot write, or when apt fails.
# On the screen: what is installed and how much, the download's progress, a line per phase and
# how to remove it all again; apt's own output goes to a log (build/setup.log).
set -euo pipefail
cd "$(dirname "$0")/.."

# One package, or a few of a kind, per line: append to these.
build_packages=(
  make cmake g++ pkg-config
  libsdl2-dev
  libncurses-dev
  console-data
  dpkg-dev file
)
test_packages=(
  zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xfonts-base x11-xkb-utils xdotool x11-apps openbox
  tmux
  desktop-file-utils man-db groff-base
  python3
  clang libclang-rt-14-dev clang-19
  clang-format-19
  pulseaudio pulseaudio-utils
  pipewire pipewire-pulse wireplumber
)
# The game in a browser: WebAssembly from Debian's clang 19 and its wasm32 libraries, and
# Binaryen's Asyncify for the build that browsers without JSPI play.
web_packages=(
  clang-19 lld-19 libc++-19-dev-wasm32 libclang-rt-19-dev-wasm32 wasi-libc
  binaryen
)
# Its tests drive both browsers with node's puppeteer-core, and WebKit's MiniBrowser through
# WebKitWebDriver; Firefox sounds only with a sound server, which the tests start with a sink
# that plays nowhere.
web_test_packages=(
  chromium firefox-esr
  webkit2gtk-driver
  nodejs
  pulseaudio
)
ci_packages=(
  lintian
  debootstrap
  appstream
)

mode=${1:-build}
shift || true
build_folders=("$@")
packages=("${build_packages[@]}")
case $mode in
build) ;;
web) packages+=("${web_packages[@]}") ;;
test) packages+=("${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}") ;;
ci) packages+=("${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}" "${ci_packages[@]}") ;;
*) echo "Usage: tools/setup.sh build|web|test|ci [BUILD-FOLDER...]" >&2; exit 2 ;;
esac
# npm comes with some builds of nodejs, and is a package of its own with Debian's.
if [ "$mode" = test ] || [ "$mode" = ci ]; then
  command -v npm >/dev/null || packages+=(npm)
fi

# A build folder that root (or another user) built in cannot be built in again by this user:
# said plainly, before cmake fails on its first file.
for folder in "${build_folders[@]}"; do
  [ -e "$folder" ] || continue
  unwritable=$(find "$folder" ! -writable -print -quit 2>/dev/null || echo "$folder")
  [ -z "$unwritable" ] && continue
  owner=$(stat -c %U "$unwritable")
  {
    if [ "$unwritable" = "$folder" ]; then
      echo "tools/setup.sh: you ($(id -un)) cannot write in the build folder $folder/:"
    else
      echo "tools/setup.sh: the build folder $folder/ holds files that you ($(id -un)) cannot write, $unwritable among them:"
    fi
    echo "they belong to $owner, who built here (a command run as $owner in this folder)."
    echo "Have $owner give them to you, or remove them (as root, either of):"
    echo "  chown -R $(id -un): $(realpath "$folder")"
    echo "  rm -rf $(realpath "$folder")"
    echo "and then run the command again."
  } >&2
  exit 1
done

# Each package once, however many of the lists name it.
missing=()
for package in $(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++'); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Nothing is tried that would fail halfway: a user who cannot install is told what to do.
cannot_install() {
  {
    echo "tools/setup.sh: $1, so the Debian packages this needs cannot be installed."
    echo "These are missing:"
    echo "  ${missing[*]}" | fold -s -w 96
    echo "Have root install them with this one command (root runs nothing else in this folder:"
    echo "what root builds here, you cannot build again):"
    echo "  apt-get install --no-install-recommends ${missing[*]}"
    echo "and then run your command again yourself."
  } >&2
  exit 1
}
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif ! command -v sudo >/dev/null; then
  cannot_install "you are not root and there is no sudo"
elif sudo -n true 2>/dev/null; then
  as_root=(sudo)
elif (: </dev/tty) 2>/dev/null; then
  echo "tools/setup.sh: installing needs root; sudo asks for your password."
  as_root=(sudo)
else
  cannot_install "you are not root, and sudo would ask for a password with no terminal to ask on"
fi

# apt's own output, all of it, for when something goes wrong; in the first build folder when
# this user can write there, else in a folder of its own.
log_folder=${build_folders[0]:-build}
if ! mkdir -p "$log_folder" 2>/dev/null || [ ! -w "$log_folder" ]; then
  log_folder=$(mktemp -d)
fi
log=$log_folder/setup.log
: >"$log"
apt_failed() { # what failed
  {
    echo
    echo "tools/setup.sh: $1 failed. The last lines of its output ($log):"
    tail -n 15 "$log" | sed 's/^/  /'
  } >&2
  exit 1
}

# apt reads nothing from standard input, which is left to what comes after the set-up; sudo
# passes no environment, so the front end is set under it.
as_root_env=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C)
apt=("${as_root_env[@]}" apt-get)
install=(install -y --no-install-recommends)
echo "tools/setup.sh: ${#missing[@]} Debian packages are missing: ${missing[*]}"
echo "tools/setup.sh: updating the package lists (apt's output: $log)"
"${apt[@]}" update </dev/null >>"$log" 2>&1 || apt_failed "apt-get update"
total=$("${apt[@]}" "${install[@]}" --simulate "${missing[@]}" </dev/null 2>>"$log" | grep -c '^Inst ' || true)
sizes=$("${apt[@]}" install --no-install-recommends --assume-no "${missing[@]}" </dev/null 2>&1 || true)
download=$(sed -n 's/^Need to get \(.*\) of archives\.$/\1/p' <<<"$sizes")
disk=$(sed -n 's/^After this operation, \(.*\) of additional disk space will be used\.$/\1/p' <<<"$sizes")
echo "tools/setup.sh: installing $total packages, the ${#missing[@]} above and what they need:" \
  "${download:-nothing} to download, ${disk:-no more} on disk."

# apt's progress comes as status lines on a descriptor of their own (dlstatus while it
# downloads, pmstatus while it unpacks and sets up); each phase is a line of percentages.
show_progress() {
  local kind _ percent phase="" step=0
  while IFS=: read -r kind _ percent _; do
    case $kind in dlstatus) kind=downloading ;; pmstatus) kind=installing ;; *) continue ;; esac
    if [ "$kind" != "$phase" ]; then
      [ -z "$phase" ] || echo
      phase=$kind step=0
      printf 'tools/setup.sh: %s:' "$phase"
    fi
    percent=${percent%%.*}
    while [ "$((step + 10))" -le "${percent:-0}" ] && [ "$step" -lt 100 ]; do
      step=$((step + 10))
      printf ' %d%%' "$step"
    done
  done
  [ -z "$phase" ] || echo
}
# Under sudo, which closes every other descriptor, the status lines come out on standard
# output and apt's own output on standard error, into the log.
"${as_root_env[@]}" sh -c 'exec "$@" -o APT::Status-Fd=3 3>&1 1>&2' sh \
  apt-get "${install[@]}" "${missing[@]}" </dev/null 2>>"$log" | show_progress ||
  apt_failed "apt-get install"
echo "tools/setup.sh: the Debian packages are installed. To remove them again, as root:"
echo "  apt-get remove --autoremove ${missing[*]}"
