#!/usr/bin/env bash
# `make install` and `make uninstall`: the build's files into DESTDIR/PREFIX, and out again.
# The folders an installation makes (those that were not there before it) are recorded in the
# build folder, in install_folders.txt; uninstalling removes the files, then those of the
# recorded folders that are empty once the files are gone: never a folder that was there
# before the installation, nor one that holds anything else.
# Usage: tools/install.sh install|uninstall BUILD PREFIX [DESTDIR]
set -euo pipefail
export LC_ALL=C
action=$1 build=$2 prefix=$3 destdir=${4:-}
record=$build/install_folders.txt

if [ ! -f "$build/cmake_install.cmake" ]; then
  echo "make $action: there is no build in $build/ to tell which files make install puts in $destdir$prefix." >&2
  echo "Nothing was removed. Run 'make build' (or pass BUILD= the folder make install used), then make $action again." >&2
  exit 1
fi

# The files the installation puts there, each as its path under DESTDIR: the build's installation
# staged in a scratch folder says which.
installed_files() {
  local staging
  staging=$(mktemp -d)
  DESTDIR=$staging cmake --install "$build" --prefix "$prefix" >/dev/null
  (cd "$staging" && find . ! -type d -printf '/%P\n')
  rm -rf "$staging"
}
# Every folder above the files (on standard input), with DESTDIR.
folders_above() {
  local file folder
  while IFS= read -r file; do
    folder=$(dirname "$destdir$file")
    while [ "$folder" != / ] && [ "$folder" != . ]; do
      echo "$folder"
      folder=$(dirname "$folder")
    done
  done | sort -u
}

# Run as root (sudo make install) from a user's build, what an installation writes in the build
# folder (the manifest, the record, the desktop entry) goes back to that user, whose next build
# and installation must be able to replace it.
stamp=$(mktemp)
give_back() {
  if [ "$(id -u)" -eq 0 ] && [ "$(stat -c %u "$build")" -ne 0 ]; then
    find "$build" -maxdepth 1 -type f -newer "$stamp" -exec chown --reference="$build" {} +
  fi
  rm -f "$stamp"
}
trap give_back EXIT

files=$(installed_files)
case $action in
install)
  created=$(folders_above <<<"$files" | while IFS= read -r folder; do [ -e "$folder" ] || echo "$folder"; done)
  DESTDIR=$destdir cmake --install "$build" --prefix "$prefix"
  if [ -n "$created" ]; then
    { [ ! -f "$record" ] || cat "$record"; echo "$created"; } | sort -u >"$record.new"
    mv "$record.new" "$record"
  fi
  ;;
uninstall)
  while IFS= read -r file; do
    rm -fv "$destdir$file"
  done <<<"$files"
  [ -f "$record" ] || exit 0
  # Deepest first, so that a folder emptied by removing the one below it goes too.
  comm -12 <(folders_above <<<"$files") <(sort -u "$record") | sort -r | while IFS= read -r folder; do
    if [ -d "$folder" ] && [ -z "$(ls -A "$folder")" ]; then
      rmdir -v "$folder"
    fi
  done
  # What is gone is no longer recorded.
  while IFS= read -r folder; do [ ! -d "$folder" ] || echo "$folder"; done <"$record" >"$record.new"
  mv "$record.new" "$record"
  ;;
*)
  echo "Usage: tools/install.sh install|uninstall BUILD PREFIX [DESTDIR]" >&2
  exit 2
  ;;
esac
