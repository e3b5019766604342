#!/usr/bin/env bash
# Makes the Debian packages from the programs and the page that the other
# steps of CI built, and tests them on this machine
# (tests/packaging/debian_package_test.py: lintian, their contents, every
# golden transcript on their programs, then apt install, use and purge, and
# upgrades):
#   build/ (scripts/test.sh)          amd64, target sorvane-debian
#   build-i686/ (scripts/cross-test.sh) i386, target sorvane-debian
#   dist/web/index.html (scripts/web.sh) the page
# Whatever of these is missing is built. The packages go to build-deb/.
# Needs root: it installs the tools, and the packages themselves.
#   scripts/deb-test.sh install   the tools alone
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
scripts/install-cross.sh >/dev/null
scripts/install-dist.sh >/dev/null
# What the test machine needs to see the packages as a desktop would: the
# manual pages, the MIME database and xdg-mime's reading of it, the desktop
# entries' validator and cache.
missing=()
for p in man-db shared-mime-info xdg-utils libfile-mimeinfo-perl desktop-file-utils; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -q
  apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi
[ "${1:-}" = install ] && exit 0

page=dist/web/index.html
[ -f "$page" ] || scripts/web.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
[ -f build-i686/CMakeCache.txt ] || cmake -S . -B build-i686 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-i686.cmake >/dev/null
cmake --build build -j2 --target sorvane-debian
cmake --build build-i686 -j2 --target sorvane-debian

version=$(sed -n 's/^project(sorvane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
rm -rf build-deb
scripts/build-deb.sh amd64 build/packaging/debian/sorvane "$page" "build-deb/sorvane_${version}-1_amd64.deb"
scripts/build-deb.sh i386 build-i686/packaging/debian/sorvane "$page" "build-deb/sorvane_${version}-1_i386.deb"

status=0
python3 tests/packaging/debian_package_test.py --packages build-deb --page "$page" || status=$?
echo "deb-test: $((SECONDS - started)) s in all"
exit "$status"
