#!/usr/bin/env bash
# Builds the web site and the WebAssembly tests with the cross toolchain, and installs the
# browser-driving tools from the lock file (from the npm registry, the first time: puppeteer-core
# and what it needs). Usage: build.sh SOURCE WEB_BUILD TOOLS
set -euo pipefail
source=$1 build=$2 tools=$3
cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/host/web/toolchain.cmake" -DMOLVENTARIK_TESTS=ON
cmake --build "$build" -j "$(nproc)"
mkdir -p "$tools"
if ! cmp -s "$source/tests/web/package-lock.json" "$tools/package-lock.json" || [ ! -d "$tools/node_modules" ]; then
    cp "$source/tests/web/package.json" "$source/tests/web/package-lock.json" "$tools/"
    # npm's cache in the tools' folder, not the home folder's ~/.npm.
    (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --no-update-notifier --cache "$tools/npm-cache")
fi
