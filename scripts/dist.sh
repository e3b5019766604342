#!/usr/bin/env bash
# Builds the whole release from the current sources:
#   dist/windows-x86_64/sorvane.exe
#   dist/windows-x86/sorvane.exe
#   dist/sorvane-VERSION-x64.msi, dist/sorvane-VERSION-x86.msi       installers
#   dist/sorvane-VERSION-windows-x64.zip, ...-windows-x86.zip        portable
#   dist/sorvane-VERSION-page.html                                   the browser page
#   dist/sorvane_VERSION-1_amd64.deb, dist/sorvane_VERSION-1_i386.deb Debian packages
#   dist/SHA256SUMS                                                  over all of them
# The Windows executables are Release, statically linked and stripped. Each
# must import system DLLs only, and each is run under Wine on every golden
# transcript before it is kept. The Windows packages are made from them and
# the page, and are installed, used and uninstalled in a fresh Wine prefix
# before they are kept. The Debian packages are made from Release builds
# linked to the system's C++ runtime and the page, and are kept once
# tests/packaging/debian_package_test.py passes: lintian, their contents,
# every golden transcript on their programs, and apt and dpkg installing,
# upgrading and removing them on this machine (where sorvane must not be
# installed already).
# Needs root (scripts/install-cross.sh and scripts/install-dist.sh install
# the tools, and the Debian packages are installed for their test).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-cross.sh >/dev/null
scripts/install-dist.sh >/dev/null
. scripts/wine-env.sh
trap 'wine_stop || true' EXIT

# DLLs every Windows installation has; anything else would have to be shipped.
system_dll='^(kernel32|msvcrt|shell32|user32|advapi32|ntdll|api-ms-win-[a-z0-9-]+)\.dll$'

status=0
for target in "x86_64 windows-x86_64 mingw-x86_64 run-wine64.sh" "i686 windows-x86 mingw-i686 run-wine32.sh"; do
  read -r arch folder toolchain runner <<<"$target"
  build=build-dist-$folder
  echo "== $folder"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVANE_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$toolchain.cmake >/dev/null
  cmake --build "$build" -j2 --target sorvane
  mkdir -p "dist/$folder"
  exe=dist/$folder/sorvane.exe
  rm -f "$exe"
  "$arch-w64-mingw32-strip" -o "$exe" "$build/sorvane.exe"

  dlls=$("$arch-w64-mingw32-objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  echo "imports: $(echo $dlls)"
  if grep -viE "$system_dll" <<<"$dlls"; then
    echo "error: $exe needs the DLLs above, which Windows does not provide" >&2
    rm -f "$exe"
    status=1
    continue
  fi

  failed=0
  for case in tests/golden/*/; do
    out=$(python3 tests/golden/run_golden.py --exe "$exe" --emulator="$PWD/scripts/$runner" --platform windows \
      --source-dir "$PWD" "$case" 2>&1) || { printf '%s\n' "$out" >&2; failed=1; }
  done
  if [ "$failed" -ne 0 ]; then
    rm -f "$exe"
    status=1
    continue
  fi
  echo "ok $exe ($(stat -c %s "$exe") bytes, every golden transcript passes under Wine)"
done
[ "$status" -eq 0 ] || exit "$status"

version=$(sed -n 's/^project(sorvane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
rm -f dist/SHA256SUMS

echo "== page"
page=dist/sorvane-$version-page.html
rm -f "$page"
scripts/web.sh
cp dist/web/index.html "$page"
echo "ok $page ($(stat -c %s "$page") bytes)"

echo "== Windows packages"
packages=(dist/sorvane-$version-x64.msi dist/sorvane-$version-x86.msi
          dist/sorvane-$version-windows-x64.zip dist/sorvane-$version-windows-x86.zip)
rm -f "${packages[@]}"
scripts/package-windows.sh dist/windows-x86_64/sorvane.exe dist/windows-x86/sorvane.exe "$page" build-dist-packages
if ! python3 tests/packaging/windows_packages_test.py --packages build-dist-packages --page "$page" \
       --prefix "$WINEPREFIX-packages"; then
  echo "error: the packages failed their tests; none is kept" >&2
  exit 1
fi
for package in "${packages[@]}"; do
  cp "build-dist-packages/$(basename "$package")" "$package"
  echo "ok $package ($(stat -c %s "$package") bytes)"
done

echo "== Debian packages"
debs=(dist/sorvane_$version-1_amd64.deb dist/sorvane_$version-1_i386.deb)
rm -f "${debs[@]}"
rm -rf build-dist-debian
for target in "amd64 build-dist-linux-amd64" "i386 build-dist-linux-i386 cmake/toolchains/linux-i686.cmake"; do
  read -r arch build toolchain <<<"$target"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVANE_TESTS=OFF \
    ${toolchain:+-DCMAKE_TOOLCHAIN_FILE=$toolchain} >/dev/null
  cmake --build "$build" -j2 --target sorvane-debian
  scripts/build-deb.sh "$arch" "$build/packaging/debian/sorvane" "$page" \
    "build-dist-debian/sorvane_$version-1_$arch.deb"
done
if ! python3 tests/packaging/debian_package_test.py --packages build-dist-debian --page "$page"; then
  echo "error: the Debian packages failed their tests; none is kept" >&2
  exit 1
fi
for deb in "${debs[@]}"; do
  cp "build-dist-debian/$(basename "$deb")" "$deb"
  echo "ok $deb ($(stat -c %s "$deb") bytes)"
done

echo "== SHA256SUMS"
scripts/release-sums.sh dist
