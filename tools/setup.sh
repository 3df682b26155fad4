#!/usr/bin/env bash
# Installs the Debian packages that building, playing or testing the game needs, and only
# those that are missing. Usage: tools/setup.sh build|web|test|ci
#   build: what building and playing need; web: that and what the browser's build needs; test:
#   both and what the tests need; ci: that and what CI's checks of the installation and of this
#   set-up need.
# Exits 0 when everything is there; 1, saying what to do instead, when packages are missing
# and this user cannot install them (not root, and no sudo that can ask or needs no password).
set -euo pipefail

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
)
# The game in a browser: WebAssembly from Debian's clang 19 and its wasm32 libraries.
web_packages=(
  clang-19 lld-19 libc++-19-dev-wasm32 libclang-rt-19-dev-wasm32 wasi-libc
)
# Its tests drive both browsers with node's puppeteer-core; Firefox sounds only with a sound
# server, which the tests start with a sink that plays nowhere.
web_test_packages=(
  chromium firefox-esr
  nodejs
  pulseaudio
)
ci_packages=(
  lintian
  debootstrap
)

mode=${1:-build}
packages=("${build_packages[@]}")
case $mode in
build) ;;
web) packages+=("${web_packages[@]}") ;;
test) packages+=("${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}") ;;
ci) packages+=("${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}" "${ci_packages[@]}") ;;
*) echo "Usage: tools/setup.sh build|web|test|ci" >&2; exit 2 ;;
esac
# npm comes with some builds of nodejs, and is a package of its own with Debian's.
if [ "$mode" = test ] || [ "$mode" = ci ]; then
  command -v npm >/dev/null || packages+=(npm)
fi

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
    echo "Either run the same command again as root, or have them installed (as root):"
    echo "  apt-get install --no-install-recommends ${missing[*]}"
    echo "and then run the command again."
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

export DEBIAN_FRONTEND=noninteractive
echo "tools/setup.sh: ${#missing[@]} Debian packages are missing: ${missing[*]}"
echo "tools/setup.sh: updating the package lists (apt-get update)"
# apt reads nothing from standard input, which is left to what comes after the set-up.
"${as_root[@]}" apt-get update </dev/null
install=(apt-get install -y --no-install-recommends)
total=$("${as_root[@]}" "${install[@]}" --simulate "${missing[@]}" </dev/null | grep -c '^Inst ' || true)
echo "tools/setup.sh: installing $total packages: the ${#missing[@]} above and those they need."
echo "tools/setup.sh: apt says how much it downloads and how much disk it takes, then shows each step."
"${as_root[@]}" "${install[@]}" "${missing[@]}" </dev/null
echo "tools/setup.sh: the Debian packages are installed."
