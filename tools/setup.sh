#!/usr/bin/env bash
# Installs the Debian packages that building, playing or testing the game needs, and only
# those that are missing. Usage: tools/setup.sh build|web|test|ci [BUILD-FOLDER...]
#   build: what building and playing need; web: that and what the browser's build needs; test:
#   both and what the tests need; ci: that and what CI's checks of the installation and of this
#   set-up need. The build folders named after the mode must be this user's to write in.
# Exits 0 when everything is there; 1, saying what to do instead, when packages are missing
# and this user cannot install them (not root, and no sudo that can ask or needs no password),
# when a build folder holds files this user cannot write, or when apt fails. On a system without
# apt it installs nothing: it names what the build needs by its usual names, and the cmake lines
# that build and start the game, and exits 1 when any of it is missing.
# On the screen: what is installed and how much, the download's progress, a line per phase and
# how to remove it all again; apt's own output goes to a log (build/setup.log).
set -euo pipefail
cd "$(dirname "$0")/.."

# One package, or a few of a kind, per line: append to these. CLANG in a name stands for the
# version of the clang that Debian's package clang brings (14 in Debian 12, 19 in Debian 13),
# as apt tells it.
build_packages=(
  make cmake g++ pkg-config
  libsdl2-dev libwayland-dev
  libpng-dev
  libncurses-dev
  console-data
  dpkg-dev file
)
test_packages=(
  zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xfonts-base x11-xkb-utils xdotool x11-apps openbox
  weston xwayland x11-xserver-utils
  xclip
  tmux
  desktop-file-utils man-db groff-base
  python3
  clang libclang-rt-CLANG-dev clang-19
  clang-format-19
  pulseaudio pulseaudio-utils
  pipewire pipewire-pulse wireplumber
  openssh-client openssh-server
)
# The game in a browser: WebAssembly from Debian's clang 19 and its wasm32 libraries, Binaryen's
# Asyncify for the build that browsers without JSPI play, and python3, which puts the site into
# one page (and into a zip for make dist).
web_packages=(
  clang-19 lld-19 libc++-19-dev-wasm32 libclang-rt-19-dev-wasm32 wasi-libc
  binaryen
  python3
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

# Without apt there is nothing this can install: what the build needs is named as most systems'
# package managers call it, with the lines that build and start the game once it is there.
build_lines="  cmake -S . -B build
  cmake --build build -j
  build/molventarik"
not_debian() {
  local lacking=()
  command -v make >/dev/null || lacking+=("make")
  command -v cmake >/dev/null || lacking+=("CMake (3.25 or later)")
  command -v c++ >/dev/null || command -v g++ >/dev/null || command -v clang++ >/dev/null ||
    lacking+=("a C++20 compiler (g++ or clang++)")
  if command -v pkg-config >/dev/null; then
    pkg-config --exists sdl2 || lacking+=("SDL2 with its development files")
    pkg-config --exists tinfo || lacking+=("ncurses with its development files (its tinfo library)")
  else
    lacking+=("pkg-config (or pkgconf)" "SDL2 with its development files" "ncurses with its development files (its tinfo library)")
  fi
  echo "tools/setup.sh: this sets up Debian (and systems with Debian's apt) only; here there is no apt, so it installs nothing."
  if [ ${#lacking[@]} -eq 0 ]; then
    echo "tools/setup.sh: the build's needs are there: make, CMake, a C++ compiler, pkg-config, SDL2 and ncurses."
    [ "$mode" = build ] ||
      echo "tools/setup.sh: what the $mode mode needs beyond them is not checked here; Debian's names for it are in tools/setup.sh."
    exit 0
  fi
  {
    echo "Install these with your system's package manager first:"
    printf '  %s\n' "${lacking[@]}"
    echo "(Fedora: gcc-c++ make cmake pkgconf SDL2-devel ncurses-devel; Arch: base-devel cmake sdl2 ncurses;"
    echo "openSUSE: gcc-c++ make cmake pkg-config libSDL2-devel ncurses-devel.) Then these lines, in this"
    echo "folder, build the game and start it:"
    echo "$build_lines"
  } >&2
  exit 1
}
command -v apt-get >/dev/null && command -v dpkg-query >/dev/null || not_debian

# npm comes with some builds of nodejs, and is a package of its own with Debian's.
if [ "$mode" = test ] || [ "$mode" = ci ]; then
  command -v npm >/dev/null || packages+=(npm)
fi

# A build folder that root (or another user) built in cannot be built in again by this user:
# said plainly, before cmake fails on its first file. A symbolic link is not asked: one that
# points nowhere (a running browser's profile lock) is never writable, whoever owns it.
for folder in "${build_folders[@]}"; do
  [ -e "$folder" ] || continue
  unwritable=$(find "$folder" ! -type l ! -writable -print -quit 2>/dev/null || echo "$folder")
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

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# The version of the clang that the package clang brings: the installed one's, else the one apt
# would install; nothing while apt's package lists do not know clang.
clang_version() {
  local depends
  if installed clang; then
    depends=$(dpkg-query -W -f='${Depends}' clang)
  else
    depends=$(apt-cache show --no-all-versions clang 2>/dev/null | sed -n 's/^Depends: //p' | head -n 1)
  fi
  sed -n 's/^clang-\([0-9][0-9]*\).*/\1/p' <<<"$depends"
}
# A name with CLANG in it as apt knows it; as it is, CLANG and all, while that is not known.
resolved() {
  case $1 in
  *CLANG*)
    local version
    version=$(clang_version)
    if [ -n "$version" ]; then echo "${1//CLANG/$version}"; else echo "$1"; fi ;;
  *) echo "$1" ;;
  esac
}

# Each package once, however many of the lists name it; one not resolved yet counts as missing.
missing=()
for package in $(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++'); do
  package=$(resolved "$package")
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Root's line updates the package lists first, as lists a few weeks old name versions the
# archive no longer has. A name that waits for the lists to tell clang's version asks them in the
# line itself, once they are updated.
# shellcheck disable=SC2016
clang_in_line='$(apt-cache show --no-all-versions clang | sed -n '"'s/^Depends: clang-\\([0-9]*\\).*/\\1/p'"')'
advice() {
  local names=("${missing[@]//CLANG/$clang_in_line}")
  echo "apt-get update && apt-get install --no-install-recommends ${names[*]}"
}

# Nothing is tried that would fail halfway: a user who cannot install is told what to do.
cannot_install() {
  {
    echo "tools/setup.sh: $1, so the Debian packages this needs cannot be installed."
    echo "These are missing:"
    echo "  ${missing[*]}" | fold -s -w 96
    echo "Have root install them with this one command (root runs nothing else in this folder:"
    echo "what root builds here, you cannot build again):"
    echo "  $(advice)"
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
# The lists known now, a name that waited for them is resolved; one still unknown fails here.
for i in "${!missing[@]}"; do
  missing[i]=$(resolved "${missing[i]}")
  case ${missing[i]} in
  *CLANG*)
    echo "${missing[i]}: apt's package lists know no clang to take its version from" >>"$log"
    apt_failed "resolving ${missing[i]}" ;;
  esac
done
# What apt would do, asked first: a package it cannot find fails here, before the summary.
plan=$("${apt[@]}" "${install[@]}" --simulate "${missing[@]}" </dev/null 2>>"$log") ||
  { printf '%s\n' "$plan" >>"$log"; apt_failed "apt-get install"; }
total=$(grep -c '^Inst ' <<<"$plan" || true)
sizes=$("${apt[@]}" install --no-install-recommends --assume-no "${missing[@]}" </dev/null 2>&1 || true)
download=$(sed -n 's/^Need to get \(.*\) of archives\.$/\1/p' <<<"$sizes")
disk=$(sed -n 's/^After this operation, \(.*\) of additional disk space will be used\.$/\1/p' <<<"$sizes")
# "Need to get 20 MB/180 MB": the rest is in apt's cache already.
case $download in
"0 B/"*) download="nothing (all ${download#*/} in apt's cache)" ;;
*/*) download="${download%%/*} (of ${download#*/}; the rest in apt's cache)" ;;
esac
echo "tools/setup.sh: installing $total packages, the ${#missing[@]} above and what they need:" \
  "${download:-nothing} to download, ${disk:-no more} on disk."

# apt's progress comes as status lines on a descriptor of their own (dlstatus while it
# downloads, pmstatus while it unpacks and sets up); each phase is a line of percentages. apt's
# last status line of a phase comes before the phase's last step, so a phase is shown whole
# (100 %) only when the next one begins, or when apt has ended well ("done", below).
show_progress() {
  local kind _ percent phase="" step=0
  up_to() {
    while [ "$((step + 10))" -le "${1:-0}" ] && [ "$step" -lt 100 ]; do
      step=$((step + 10))
      printf ' %d%%' "$step"
    done
  }
  while IFS=: read -r kind _ percent _; do
    case $kind in dlstatus) kind=downloading ;; pmstatus) kind=installing ;; done) up_to 100; continue ;; *) continue ;; esac
    if [ "$kind" != "$phase" ]; then
      if [ -n "$phase" ]; then up_to 100; echo; fi
      phase=$kind step=0
      printf 'tools/setup.sh: %s:' "$phase"
    fi
    percent=${percent%%.*}
    up_to "$percent"
  done
  [ -z "$phase" ] || echo
}
# Under sudo, which closes every other descriptor, the status lines come out on standard
# output and apt's own output on standard error, into the log.
"${as_root_env[@]}" sh -c '"$@" -o APT::Status-Fd=3 3>&1 1>&2 && echo done:' sh \
  apt-get "${install[@]}" "${missing[@]}" </dev/null 2>>"$log" | show_progress ||
  apt_failed "apt-get install"
echo "tools/setup.sh: the Debian packages are installed. To remove them again, as root:"
echo "  apt-get remove --autoremove ${missing[*]}"
