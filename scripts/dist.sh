#!/usr/bin/env bash
# Builds what ships for Windows from the current sources:
#   dist/windows-x86_64/sorvane.exe
#   dist/windows-x86/sorvane.exe
#   dist/sorvane-VERSION-x64.msi, dist/sorvane-VERSION-x86.msi       installers
#   dist/sorvane-VERSION-windows-x64.zip, ...-windows-x86.zip        portable
# The executables are Release, statically linked and stripped. Each must
# import system DLLs only, and each is run under Wine on every golden
# transcript before it is kept. The packages are made from them and are
# installed, used and uninstalled in a fresh Wine prefix before they are kept.
# Needs root the first time (scripts/install-cross.sh and
# scripts/install-dist.sh install the tools).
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

echo "== packages"
version=$(sed -n 's/^project(sorvane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
packages=(dist/sorvane-$version-x64.msi dist/sorvane-$version-x86.msi
          dist/sorvane-$version-windows-x64.zip dist/sorvane-$version-windows-x86.zip)
rm -f "${packages[@]}"
scripts/package-windows.sh dist/windows-x86_64/sorvane.exe dist/windows-x86/sorvane.exe build-dist-packages
if ! python3 tests/packaging/windows_packages_test.py --packages build-dist-packages \
       --prefix "$WINEPREFIX-packages"; then
  echo "error: the packages failed their tests; none is kept" >&2
  exit 1
fi
for package in "${packages[@]}"; do
  cp "build-dist-packages/$(basename "$package")" "$package"
  echo "ok $package ($(stat -c %s "$package") bytes)"
done
