#!/usr/bin/env bash
# Installs the game as a player or a distribution would and checks the result: `make install`
# into a scratch DESTDIR must lay out exactly the files a Debian system expects, the manual
# page must format without a warning, the desktop entry and the AppStream metainfo must
# validate, and the package of `make package` must be the same bytes when made twice, install
# with dpkg, answer --help and --version and play one game to its end from redirected input,
# and lintian must find nothing wrong with the package; `make dist` must offer the package, the
# page, the site and the source (tests/install/dist.sh). `make uninstall` must leave the folders
# as they were before the installation (with a custom PREFIX too, whose desktop entry names the
# installed path), and without the build that installed must remove nothing and say so.
# Usage: tests/install/check.sh   (from anywhere; BUILD and PACKAGE_BUILD as for make)
set -euo pipefail
cd "$(dirname "$0")/../.."
# lintian and appstreamcli among them.
tools/setup.sh ci
app_id=example.c_seed_250101f4.molventarik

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
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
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

# Every folder under a root, with what is in it, for comparing before and after.
folders_under() { (cd "$1" && find . -type d | sort | while IFS= read -r d; do echo "$d: $(ls -A "$d" | tr '\n' ' ')"; done); }

step "make install into a scratch DESTDIR"
stage=$scratch/stage
# A folder that was there and one that holds another program's file, neither the game's own:
# uninstalling must leave them.
mkdir -p "$stage/usr/games" "$stage/usr/share/applications"
echo "[Desktop Entry]" >"$stage/usr/share/applications/another.desktop"
folders_before=$(folders_under "$stage")
make --no-print-directory install BUILD="$build" DESTDIR="$stage" PREFIX=/usr >"$scratch/install.log" 2>&1 \
  || { cat "$scratch/install.log" >&2; fail "make install"; exit 1; }
actual=$( (cd "$stage" && find . -type f -o -type l) | sed 's|^\./||' | grep -v another.desktop | sort)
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
  for heading in ENVIRONMENT BUGS AUTHORS COPYRIGHT "SEE ALSO"; do
    grep -qx "$heading" <<<"$text" || fail "the manual page has no $heading section"
  done
  for variable in DISPLAY WAYLAND_DISPLAY TERM LC_ALL LANG SDL_AUDIODRIVER SSH_CONNECTION PULSE_SERVER; do
    sed -n '/^ENVIRONMENT$/,/^[A-Z]/p' <<<"$text" | grep -qw "$variable" || fail "the manual page's ENVIRONMENT does not name $variable"
  done
  # In the C locale man writes ASCII, where an umlaut loses its dots: the page spells out what
  # it cannot show, and its ß becomes ss.
  text_c=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
  ! LC_ALL=C grep -q '[^[:print:][:space:]]' <<<"$text_c" || fail "man in the C locale writes more than ASCII"
  grep -q 'Leider zu gross!' <<<"$text_c" || fail "man in the C locale does not write the sharp s as ss"
  ! zgrep -qE '\\(\(|\[):[aouAOU]' "$page" || fail "the manual page has an umlaut, which the C locale shows without its dots"
fi

step "desktop entry"
entry=$stage/usr/share/applications/$app_id.desktop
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

step "AppStream metainfo"
metainfo=$stage/usr/share/metainfo/$app_id.metainfo.xml
report=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
report=$(appstreamcli validate-tree --no-net "$stage" 2>&1) || fail "appstreamcli validate-tree: $report"
grep -qF "<release version=\"$(sed -n 's/^project(molventarik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)\"" "$metainfo" \
  || fail "the metainfo's latest release is not the project's version"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch the desktop entry"
for screenshot in $(sed -n 's|.*<image>.*/\(docs/[^<]*\)</image>|\1|p' "$metainfo"); do
  [ -f "$screenshot" ] || fail "the metainfo shows $screenshot, which is not in the repository"
done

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
# make's own status for a step that failed, as the README says.
[ "$status" -eq 2 ] || fail "make uninstall without a build ended with status $status, not 2"
grep -q "Nothing was removed" "$scratch/uninstall.log" || fail "make uninstall without a build did not say so: $(cat "$scratch/uninstall.log")"
[ -f "$stage/usr/games/molventarik" ] || fail "make uninstall without a build removed files"

step "make uninstall from the same DESTDIR"
make --no-print-directory uninstall BUILD="$build" DESTDIR="$stage" PREFIX=/usr >"$scratch/uninstall.log" 2>&1 \
  || { cat "$scratch/uninstall.log" >&2; fail "make uninstall"; }
folders_after=$(folders_under "$stage")
[ "$folders_after" = "$folders_before" ] || fail "make uninstall did not leave the folders as they were: $(diff <(echo "$folders_before") <(echo "$folders_after"))"

step "make install and uninstall with a custom PREFIX, into a DESTDIR that is not there yet"
prefix="/opt/molventarik test"
custom=$scratch/custom
make --no-print-directory install BUILD="$build" DESTDIR="$custom" PREFIX="$prefix" >"$scratch/install.log" 2>&1 \
  || { cat "$scratch/install.log" >&2; fail "make install PREFIX=$prefix"; }
entry=$custom$prefix/share/applications/$app_id.desktop
grep -qxF "Exec=\"$prefix/games/molventarik\"" "$entry" || fail "with PREFIX=$prefix the desktop entry says $(grep ^Exec= "$entry")"
report=$(desktop-file-validate "$entry" 2>&1) && [ -z "$report" ] || fail "desktop-file-validate with PREFIX=$prefix: $report"
[ -x "$custom$prefix/games/molventarik" ] || fail "with PREFIX=$prefix the game is not in games/"
make --no-print-directory uninstall BUILD="$build" DESTDIR="$custom" PREFIX="$prefix" >"$scratch/uninstall.log" 2>&1 \
  || { cat "$scratch/uninstall.log" >&2; fail "make uninstall PREFIX=$prefix"; }
[ ! -e "$custom" ] || fail "make uninstall with PREFIX=$prefix left: $(find "$custom")"

step "make package, twice: the same bytes"
tests/install/reproducible.sh "$package_build" "$scratch/package-again" || fail "the package is not reproducible"
debs=("$package_build"/molventarik_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "make package made no single .deb"; exit 1; }
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2-2\.0-0' <<<"$depends" || fail "the package does not depend on libsdl2-2.0-0: $depends"
grep -q 'libtinfo6' <<<"$depends" || fail "the package does not depend on libtinfo6: $depends"
grep -q 'libwayland-client0' <<<"$depends" || fail "the package does not depend on libwayland-client0: $depends"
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

step "the browser's build, served"
tests/install/web-run.sh || fail "make web and make web-run"

step "make dist: the downloads"
tests/install/dist.sh || fail "make dist"

if [ "$failures" -ne 0 ]; then
  echo "$failures install check(s) failed" >&2
  exit 1
fi
echo "The installation checks passed."
