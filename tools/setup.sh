#!/usr/bin/env bash
# Installs the Debian packages that building, playing or testing the game needs, and only
# those that are missing. Usage: tools/setup.sh build|test
set -euo pipefail

build_packages=(cmake make g++ pkg-config libsdl2-dev console-data dpkg-dev file)
test_packages=(zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xfonts-base x11-xkb-utils xdotool x11-apps tmux desktop-file-utils man-db groff-base openbox python3 clang libclang-rt-14-dev pulseaudio pulseaudio-utils)

packages=("${build_packages[@]}")
if [ "${1:-build}" = test ]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing the Debian packages the game needs: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
else
  run=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
