#!/usr/bin/env bash
# `make dist`: what a release offers for download, in one folder, from the builds of `make
# package` and `make web`:
#   molventarik_VERSION_amd64.deb   the Debian package
#   molventarik-VERSION.html        the whole game in one page, to open from the disk
#   molventarik-VERSION-web.zip     the site, index.html at its top, as web game hosts take it
#   molventarik-VERSION.tar.gz      the source, as the last commit has it
#   SHA256SUMS                      the checksums of the four
# Usage: tools/dist.sh DIST PACKAGE_BUILD WEB_BUILD   (from anywhere)
set -euo pipefail
cd "$(dirname "$0")/.."
dist=$1 package_build=$2 web_build=$3
version=$(sed -n 's/^project(molventarik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "make dist: the source archive is made by git from the last commit, and this is no git clone (or there is no git)" >&2; exit 1; }

debs=("$package_build"/molventarik_"$version"_*.deb)
[ -f "${debs[0]}" ] || { echo "make dist: $package_build/ holds no molventarik_${version}_*.deb" >&2; exit 1; }
[ -f "$web_build/molventarik.html" ] && [ -f "$web_build/site/index.html" ] ||
  { echo "make dist: $web_build/ holds no site and one-file page" >&2; exit 1; }

rm -rf "$dist"
mkdir -p "$dist"
cp "${debs[@]}" "$dist/"
cp "$web_build/molventarik.html" "$dist/molventarik-$version.html"
# The zip's files in a fixed order with the last commit's time, so that the same site is the
# same bytes.
python3 - "$web_build/site" "$dist/molventarik-$version-web.zip" "$(git log -1 --format=%ct)" <<'PYTHON'
import os, sys, time, zipfile
site, archive, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
stamp = time.gmtime(epoch)[:6]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
    for folder, folders, files in sorted(os.walk(site)):
        folders.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            entry = zipfile.ZipInfo(os.path.relpath(path, site), stamp)
            entry.external_attr = 0o644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as file:
                out.writestr(entry, file.read())
PYTHON
git archive --format=tar.gz --prefix="molventarik-$version/" -o "$dist/molventarik-$version.tar.gz" HEAD
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "make dist: note: the source archive is the last commit, without the changes not committed yet"
(cd "$dist" && sha256sum -- *.deb *.html *.zip *.tar.gz >SHA256SUMS)
echo "make dist: in $dist/:"
(cd "$dist" && ls -l --time-style=+ -- * | awk '{ printf "  %-36s %9d bytes\n", $NF, $5 }')
