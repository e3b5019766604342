#!/usr/bin/env bash
# Runs a 64-bit Windows exe under Wine: run-wine64.sh prog.exe [args...]
# Used as CMAKE_CROSSCOMPILING_EMULATOR by cmake/toolchains/mingw-x86_64.cmake, so that
# ctest and gtest_discover_tests work in the cross build dirs.
# Creates the prefix on first use. If no wineserver runs for it (see
# scripts/wine-env.sh), starts one that exits ${SORVANE_WINE_LINGER:-30}
# seconds after the last Wine process, so nothing is left behind.
set -e
SORVANE_WINE_ENV_LIB=1 . "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/wine-env.sh"
wine_prefix_init
wine_server_start "${SORVANE_WINE_LINGER:-30}"
exec "$SORVANE_WINE64" "$@"
