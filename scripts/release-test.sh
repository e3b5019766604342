#!/usr/bin/env bash
# Lays out in build-release/ the release that the steps of CI built, under
# the names scripts/dist.sh gives its files in dist/, then writes and checks
# its SHA256SUMS (scripts/release-sums.sh). From:
#   build-win64/sorvane.exe, build-win32/sorvane.exe   scripts/cross-test.sh
#   build-packages/: the MSIs and zips                  scripts/cross-test.sh
#   dist/web/index.html: the page                       scripts/web.sh
#   build-deb/: the Debian packages                     scripts/deb-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(sorvane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
rm -rf build-release
mkdir -p build-release/windows-x86_64 build-release/windows-x86
cp build-win64/sorvane.exe build-release/windows-x86_64/
cp build-win32/sorvane.exe build-release/windows-x86/
cp "build-packages/sorvane-$version-x64.msi" "build-packages/sorvane-$version-x86.msi" \
   "build-packages/sorvane-$version-windows-x64.zip" "build-packages/sorvane-$version-windows-x86.zip" \
   build-release/
cp dist/web/index.html "build-release/sorvane-$version-page.html"
cp "build-deb/sorvane_$version-1_amd64.deb" "build-deb/sorvane_$version-1_i386.deb" build-release/
scripts/release-sums.sh build-release
