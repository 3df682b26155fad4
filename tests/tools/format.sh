#!/usr/bin/env bash
# make format-check and make format where there is no git (a source archive, a bare system): in
# a copy of the project's C++ files with no git on the PATH, the check finds by name the files
# git tracks, passes on them, fails on one put out of style and names it; make format puts it
# back, and the check passes again. A copy with no C++ file fails the check: it checked nothing.
# Usage: tests/tools/format.sh   (from anywhere)
# Exits 77 where git is missing here too: it tells which files the project tracks.
set -euo pipefail
source "$(dirname "$0")/../support/checks.sh" format
command -v git >/dev/null && git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "SKIPPED: no git here to tell which files the project tracks"; exit 77; }

copy=$scratch/copy
mkdir -p "$copy/tools"
cp "$top/tools/format.sh" "$copy/tools/"
# The style files too, a folder's own among them.
git -C "$top" ls-files '.clang-format' '*/.clang-format' '.clang-format-ignore' | tar -C "$top" -cf - -T - | tar -C "$copy" -xf -
tracked=$(git -C "$top" ls-files '*.cpp' '*.h' '*.c')
printf '%s\n' "$tracked" | tar -C "$top" -cf - -T - | tar -C "$copy" -xf -

mkdir "$scratch/bin"
for entry in /usr/local/bin/* /usr/bin/* /bin/*; do
  name=${entry##*/}
  [ "$name" = git ] || [ -e "$scratch/bin/$name" ] || ln -s "$entry" "$scratch/bin/$name"
done
format() { PATH=$scratch/bin "$copy/tools/format.sh" "$@" >"$scratch/out" 2>&1; }

format check || fail "the check without git failed on the project's own files: $(cat "$scratch/out")"
grep -q "there is no git, so the C++ files are found by name" "$scratch/out" || fail "the check did not say that there is no git: $(cat "$scratch/out")"
grep -q ": $(wc -l <<<"$tracked") C++ files" "$scratch/out" || fail "the check did not find the $(wc -l <<<"$tracked") files git tracks: $(cat "$scratch/out")"

# A file that the check covers, put out of style: its braces on lines of their own.
victim=$(grep -vxF -f <(grep -v '^#' "$top/.clang-format-ignore") <<<"$tracked" | grep '\.cpp$' | head -n 1)
sed -i 's/^{$/  {/; s/) {$/)\n{/' "$copy/$victim"
cmp -s "$top/$victim" "$copy/$victim" && fail "could not put $victim out of style"
format check && fail "the check passed with $victim out of style"
grep -q "$victim" "$scratch/out" || fail "the check did not name $victim: $(head -n 5 "$scratch/out")"
format fix || fail "make format failed: $(cat "$scratch/out")"
cmp -s "$top/$victim" "$copy/$victim" || fail "make format did not put $victim back in style"
format check || fail "the check failed after make format: $(cat "$scratch/out")"

find "$copy" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -delete
format check && fail "the check passed with no C++ file to check"
grep -q "found no C++ file" "$scratch/out" || fail "the check with no file did not say so: $(cat "$scratch/out")"

end_checks "without git the format check finds the files by name and fails when it should"
