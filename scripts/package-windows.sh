#!/usr/bin/env bash
# Makes sorvane's Windows packages from the two built executables:
#   scripts/package-windows.sh EXE_X64 EXE_X86 PAGE OUTPUT_DIR
# writes into OUTPUT_DIR, for the version in CMakeLists.txt:
#   sorvane-VERSION-x64.msi, sorvane-VERSION-x86.msi       installers
#   sorvane-VERSION-windows-x64.zip, ...-windows-x86.zip   portable: the
#       executable, README.md, examples/ and the browser page PAGE
#       (scripts/web.sh) as sorvane.html, in one folder of the same name
# The executables are stripped on the way. Needs wixl, msitools and zip
# (scripts/install-dist.sh) and the mingw-w64 binutils.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "$#" -ne 4 ]; then
  echo "usage: $0 EXE_X64 EXE_X86 PAGE OUTPUT_DIR" >&2
  exit 2
fi
exe_x64=$(readlink -f "$1") exe_x86=$(readlink -f "$2") page=$(readlink -f "$3") out=$(readlink -m "$4")

version=$(sed -n 's/^project(sorvane VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "error: no version in CMakeLists.txt's project()" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for target in "x64 x86_64 $exe_x64" "x86 i686 $exe_x86"; do
  read -r arch triple exe <<<"$target"
  name=sorvane-$version-windows-$arch
  stage=$work/$name
  mkdir -p "$stage"
  "$triple-w64-mingw32-strip" -o "$stage/sorvane.exe" "$exe"
  cp "$root/README.md" "$stage/"
  cp -r "$root/examples" "$stage/examples"
  cp "$page" "$stage/sorvane.html"

  "$root/scripts/build-msi.sh" "$arch" "$version" "$stage/sorvane.exe" "$page" "$out/sorvane-$version-$arch.msi"

  rm -f "$out/$name.zip"
  # -X: no Unix owners or extra timestamps, which Windows ignores anyway.
  (cd "$work" && zip -q -r -X "$out/$name.zip" "$name")
  echo "$out/$name.zip ($(stat -c %s "$out/$name.zip") bytes)"
done
