#!/usr/bin/env bash
# Writes DIR/SHA256SUMS over every file of the release, laid out in DIR as
# scripts/dist.sh lays it out in dist/, then checks DIR against it with
# `sha256sum -c` as a user would:
#   scripts/release-sums.sh DIR
# Fails, writing nothing, when a file of the release is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "$#" -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$1
version=$(sed -n 's/^project(sorvane VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
files=(
  windows-x86_64/sorvane.exe
  windows-x86/sorvane.exe
  "sorvane-$version-x64.msi"
  "sorvane-$version-x86.msi"
  "sorvane-$version-windows-x64.zip"
  "sorvane-$version-windows-x86.zip"
  "sorvane-$version-page.html"
  "sorvane_${version}-1_amd64.deb"
  "sorvane_${version}-1_i386.deb"
)
cd "$dir"
rm -f SHA256SUMS
for file in "${files[@]}"; do
  [ -f "$file" ] || { echo "error: the release has no $dir/$file" >&2; exit 1; }
done
sha256sum "${files[@]}" >SHA256SUMS.new
mv SHA256SUMS.new SHA256SUMS
sha256sum --check --strict SHA256SUMS
