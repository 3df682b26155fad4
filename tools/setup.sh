#!/usr/bin/env bash
# Installs the Debian packages that building, playing or testing the game needs, and only
# those that are missing. Usage: tools/setup.sh build|web|test
set -euo pipefail

build_packages=(cmake make g++ pkg-config libsdl2-dev console-data dpkg-dev file)
# The game in a browser: WebAssembly from Debian's clang 19 and its wasm32 libraries.
web_packages=(clang-19 lld-19 libc++-19-dev-wasm32 libclang-rt-19-dev-wasm32 wasi-libc)
# Its tests drive both browsers with node's puppeteer-core; Firefox sounds only with a sound
# server, which the tests start with a sink that plays nowhere.
web_test_packages=(chromium firefox-esr nodejs pulseaudio)
test_packages=(zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xfonts-base x11-xkb-utils xdotool x11-apps tmux desktop-file-utils man-db groff-base openbox python3 clang libclang-rt-14-dev)

packages=("${build_packages[@]}")
case "${1:-build}" in
  web) packages+=("${web_packages[@]}") ;;
  test)
    packages+=("${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}")
    # npm comes with some builds of nodejs and is a package of its own in Debian's.
    command -v npm >/dev/null || packages+=(npm)
    ;;
esac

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
