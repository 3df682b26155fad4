#!/usr/bin/env bash
# Installs the game as a player or a distribution would and checks the result: `make install`
# into a scratch DESTDIR must lay out exactly the files a Debian system expects, the manual
# page must format without a warning, the desktop entry must validate, and the package of
# `make package` must install with dpkg, answer --help and --version and play one game to its
# end from redirected input, and lintian must find nothing wrong with the package. `make
# uninstall` without the build that installed must remove nothing and say so.
# Usage: tests/install/check.sh   (from anywhere; BUILD and PACKAGE_BUILD as for make)
set -euo pipefail
cd "$(dirname "$0")/../.."
# lintian among them.
tools/setup.sh ci

build=${BUILD:-build}
package_build=${PACKAGE_BUILD:-$build-package}
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi

scratch=$(mktemp -d)
installed_package=no
cleanup() {
  rm -rf "$scratch"
  if [ "$installed_package" = yes ]; then
    "${as_root[@]}" dpkg -r molventarik >/dev/null || true
  fi
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
step() {
  echo "== $*"
}

icon_sizes=(16 32 48 64 128 256)
expected_files() {
  echo usr/games/molventarik
  echo usr/share/applications/molventarik.desktop
  echo usr/share/doc/molventarik/copyright
  echo usr/share/doc/molventarik/changelog.gz
  echo usr/share/man/man6/molventarik.6.gz
  for size in "${icon_sizes[@]}"; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/molventarik.png"
  done
  echo usr/share/icons/hicolor/scalable/apps/molventarik.svg
}

# Width and height from a PNG's header, as "W H".
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

step "make install into a scratch DESTDIR"
stage=$scratch/stage
make --no-print-directory install BUILD="$build" DESTDIR="$stage" PREFIX=/usr >"$scratch/install.log" 2>&1 \
  || { cat "$scratch/install.log" >&2; fail "make install"; exit 1; }
actual=$( (cd "$stage" && find . -type f -o -type l) | sed 's|^\./||' | sort)
if [ "$actual" != "$(expected_files | sort)" ]; then
  fail "installed files differ from the expected layout:"
  diff <(expected_files | sort) <(echo "$actual") >&2 || true
fi
[ -x "$stage/usr/games/molventarik" ] || fail "usr/games/molventarik is not executable"
for size in "${icon_sizes[@]}"; do
  icon=$stage/usr/share/icons/hicolor/${size}x${size}/apps/molventarik.png
  [ -f "$icon" ] && [ "$(png_size "$icon")" = "$size $size" ] \
    || fail "the ${size}x${size} icon is not a $size by $size PNG"
done

step "manual page"
page=$stage/usr/share/man/man6/molventarik.6.gz
if [ -f "$page" ]; then
  gzip -t "$page" || fail "the manual page is not gzip data"
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l warns: $warnings"
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns: $warnings"
  text=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
  for heading in NAME SYNOPSIS DESCRIPTION KEYS "EXIT STATUS" FILES; do
    grep -qx "$heading" <<<"$text" || fail "the manual page has no $heading section"
  done
  grep -q '^MOLVENTARIK(6)' <<<"$text" || fail "the manual page is not in section 6"
fi

step "desktop entry"
entry=$stage/usr/share/applications/molventarik.desktop
if [ -f "$entry" ]; then
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate reports: $report"
  for line in 'Type=Application' 'Exec=molventarik' 'Icon=molventarik' 'Terminal=false' \
              'Categories=Game;LogicGame;'; do
    grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
  done
  for key in Name Comment; do
    grep -q "^$key=" "$entry" && grep -q "^$key\[de\]=" "$entry" \
      || fail "the desktop entry lacks an English or a German $key"
  done
fi

step "licence and changelog"
docs=$stage/usr/share/doc/molventarik
# The text after the copyright line, paragraph by paragraph.
licence_text() { grep -v -e '^ *\.\?$' -e '^MIT License$' -e '^Copyright' | sed 's/^ *//'; }
cmp -s <(licence_text <LICENSE) \
  <(awk 'BEGIN { RS = "" } /^License: Expat\n/' "$docs/copyright" | tail -n +2 | licence_text) \
  || fail "the copyright file does not carry the licence of LICENSE"
zcat "$docs/changelog.gz" | dpkg-parsechangelog -l - -S Version | grep -qx "$(sed -n 's/^project(molventarik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
  || fail "the changelog's version is not the project's"

step "make uninstall without the build that installed"
status=0
make --no-print-directory uninstall BUILD="$scratch/no-build" DESTDIR="$stage" PREFIX=/usr >"$scratch/uninstall.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "make uninstall without a build ended with status 0"
grep -q "Nothing was removed" "$scratch/uninstall.log" || fail "make uninstall without a build did not say so: $(cat "$scratch/uninstall.log")"
[ -f "$stage/usr/games/molventarik" ] || fail "make uninstall without a build removed files"

step "make uninstall from the same DESTDIR"
make --no-print-directory uninstall BUILD="$build" DESTDIR="$stage" PREFIX=/usr >"$scratch/uninstall.log" 2>&1 \
  || { cat "$scratch/uninstall.log" >&2; fail "make uninstall"; }
left=$(cd "$stage" && find . -type f | sed 's|^\./||')
[ -z "$left" ] || fail "make uninstall left files behind: $left"

step "make package"
rm -f "$package_build"/molventarik_*.deb
make --no-print-directory package BUILD="$build" PACKAGE_BUILD="$package_build" >"$scratch/package.log" 2>&1 \
  || { cat "$scratch/package.log" >&2; fail "make package"; exit 1; }
debs=("$package_build"/molventarik_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "make package made no single .deb"; exit 1; }
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2-2\.0-0' <<<"$depends" || fail "the package does not depend on libsdl2-2.0-0: $depends"
grep -q 'libtinfo6' <<<"$depends" || fail "the package does not depend on libtinfo6: $depends"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package has no maintainer"

step "lintian"
# Errors and warnings both fail; info tags are printed and pass.
lintian --allow-root --info --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 \
  || fail "lintian: $(cat "$scratch/lintian.log")"
cat "$scratch/lintian.log"
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./||' | sort)
[ "$packaged" = "$(expected_files | sort)" ] || fail "the package's files differ from the installed layout"

step "dpkg -i"
if ! "${as_root[@]}" dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1; then
  # Its dependencies, from the archive, as apt would have fetched them.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -f -y -qq >>"$scratch/dpkg.log" 2>&1 || true
fi
if dpkg-query -W -f='${Status}' molventarik 2>/dev/null | grep -q "install ok installed"; then
  installed_package=yes
else
  cat "$scratch/dpkg.log" >&2
  fail "the package did not install"
  exit 1
fi
[ -x /usr/games/molventarik ] || fail "/usr/games/molventarik is not there after dpkg -i"
missing=$(ldd /usr/games/molventarik | grep 'not found' || true)
[ -z "$missing" ] || fail "the installed game lacks libraries: $missing"
for option in --help --version; do
  /usr/games/molventarik "$option" >"$scratch/option.out" </dev/null || fail "molventarik $option ended with status $?"
  [ -s "$scratch/option.out" ] || fail "molventarik $option printed nothing"
done

step "one game of the installed binary, from redirected input"
# Five guesses of 0 lose the round; 2 declines another game. No display, so it plays on the
# redirected streams.
status=0
printf '0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n' \
  | env -u DISPLAY -u WAYLAND_DISPLAY timeout 300 /usr/games/molventarik >"$scratch/game.out" 2>&1 \
  || status=$?
[ "$status" -eq 0 ] || fail "the installed game ended with status $status"
grep -q 'Die gesuchte Zahl war die' "$scratch/game.out" \
  || fail "the installed game did not print the loss; it printed: $(head -c 2000 "$scratch/game.out")"

if [ "$failures" -ne 0 ]; then
  echo "$failures install check(s) failed" >&2
  exit 1
fi
echo "The installation checks passed."
